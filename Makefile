# Drives CMake; everything is built under build/.
.PHONY: all build run test test-default test-debug golden clean

all: build

build:
	cmake --preset default
	cmake --build --preset default

run: build
	./build/default/herd

test: test-default test-debug

test-default:
	cmake --workflow --preset default

test-debug:
	cmake --workflow --preset debug

# Rewrites the expected transcript files from the current program; read the diff before committing.
golden: build
	UPDATE_GOLDEN=1 ctest --preset default -R '^transcript\.' --output-on-failure

clean:
	rm -rf build
