# Drives CMake; everything is built under build/.
FUZZ_TARGETS := session_fuzzer herd_file_fuzzer
FUZZ_SECONDS ?= 600
SOURCES := $(wildcard src/*/*.cpp src/*/*.h tests/unit/*.cpp tests/unit/*.h tests/support/*.h fuzz/*.cpp fuzz/*.h bench/*.cpp)

.PHONY: all build run deps test-deps test test-release test-debug lint fuzz fuzz-build fuzz-smoke \
	package bench golden clean

all: build

# What building the program needs, installed when missing; the test tools are never needed here.
deps:
	scripts/install-deps.sh run

# What the tests need, installed when missing.
test-deps:
	scripts/install-deps.sh test

build: deps
	cmake --preset default
	cmake --build --preset default

run: build
	./build/default/herd

# The test summaries come last, so that the run closes on them.
test: test-deps
	$(MAKE) lint fuzz-smoke test-release test-debug

test-release:
	cmake --workflow --preset test

test-debug:
	cmake --workflow --preset debug

# Formatting and static analysis of the program's own code (the Windows-only sources need the
# Windows headers, so only the cross build checks them).
lint: build test-deps
	clang-format --dry-run --Werror $(SOURCES)
	clang-tidy --quiet --extra-arg=-Wno-unknown-warning-option -p build/default \
	  $(filter-out %_windows.cpp,$(wildcard src/*/*.cpp))

fuzz-build: test-deps
	cmake --preset fuzz
	cmake --build --preset fuzz

# A short run of each fuzz target, part of the tests.
fuzz-smoke: fuzz-build
	for target in $(FUZZ_TARGETS); do fuzz/run.sh $$target 60 || exit 1; done

# Long fuzz runs: make fuzz FUZZ_SECONDS=3600
fuzz: fuzz-build
	for target in $(FUZZ_TARGETS); do fuzz/run.sh $$target $(FUZZ_SECONDS) || exit 1; done

bench: build test-deps
	cmake --build --preset default --target herd_bench stdin_copier
	bench/run.sh

package: build
	cd build/default && cpack

# Rewrites the expected transcript files from the current program; read the diff before committing.
golden: test-deps
	cmake --preset test
	cmake --build --preset test
	UPDATE_GOLDEN=1 ctest --preset test -R '^transcript\.' --output-on-failure

clean:
	rm -rf build
