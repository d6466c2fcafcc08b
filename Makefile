# Drives CMake; everything is built under build/.
FUZZ_TARGETS := session_fuzzer herd_file_fuzzer
FUZZ_SECONDS ?= 600
SOURCES := $(wildcard src/*/*.cpp src/*/*.h tests/unit/*.cpp tests/unit/*.h tests/support/*.h fuzz/*.cpp fuzz/*.h bench/*.cpp)

.PHONY: all build run test test-default test-debug lint fuzz fuzz-build fuzz-smoke package bench golden clean

all: build

build:
	cmake --preset default
	cmake --build --preset default

run: build
	./build/default/herd

# The test summaries come last, so that the run closes on them.
test: lint fuzz-smoke test-default test-debug

test-default:
	cmake --workflow --preset default

test-debug:
	cmake --workflow --preset debug

# Formatting and static analysis of the program's own code.
lint: build
	clang-format --dry-run --Werror $(SOURCES)
	clang-tidy --quiet --extra-arg=-Wno-unknown-warning-option -p build/default $(wildcard src/*/*.cpp)

fuzz-build:
	cmake --preset fuzz
	cmake --build --preset fuzz

# A short run of each fuzz target, part of the tests.
fuzz-smoke: fuzz-build
	for target in $(FUZZ_TARGETS); do fuzz/run.sh $$target 60 || exit 1; done

# Long fuzz runs: make fuzz FUZZ_SECONDS=3600
fuzz: fuzz-build
	for target in $(FUZZ_TARGETS); do fuzz/run.sh $$target $(FUZZ_SECONDS) || exit 1; done

bench: build
	cmake --build --preset default --target herd_bench
	bench/run.sh

package: build
	cd build/default && cpack

# Rewrites the expected transcript files from the current program; read the diff before committing.
golden: build
	UPDATE_GOLDEN=1 ctest --preset default -R '^transcript\.' --output-on-failure

clean:
	rm -rf build
