# Drives CMake; everything is built under build/.
FUZZ_TARGETS := session_fuzzer herd_file_fuzzer csv_import_fuzzer zip_fuzzer xml_fuzzer workbook_fuzzer
FUZZ_SECONDS ?= 600
# Where make install puts the program and its man page.
PREFIX ?= /usr/local
SOURCES := $(wildcard src/*/*.cpp src/*/*.h tests/unit/*/*.cpp tests/unit/*/*.h tests/support/*.h \
	tests/workbook/*.cpp fuzz/*.cpp fuzz/*.h bench/*.cpp)

MINGW_CXX := x86_64-w64-mingw32-g++-posix
WINDOWS_SOURCES := $(wildcard src/*/*_windows.cpp)

.PHONY: all build run install deps test-deps windows-deps package-deps test test-release \
	test-debug test-windows check check-deps windows windows-configure lint fuzz fuzz-build \
	fuzz-smoke package bench golden clean

all: build

# What building the program needs, installed when missing; the test tools are never needed here.
deps:
	scripts/install-deps.sh run

# What the tests need, installed when missing.
test-deps:
	scripts/install-deps.sh test

# What make check needs: the program's build dependencies and GoogleTest.
check-deps:
	scripts/install-deps.sh check

# What the Windows build needs (the cross compiler), installed when missing.
windows-deps:
	scripts/install-deps.sh windows

# What building the packages needs (the cross compiler, dpkg-shlibdeps, makensis).
package-deps:
	scripts/install-deps.sh package

build: deps
	cmake --preset default
	cmake --build --preset default

run: build
	./build/default/herd

# The program and its man page in PREFIX/bin and PREFIX/share/man/man1; make install
# PREFIX=$HOME/.local needs no root.
install: build
	cmake --install build/default --prefix "$(PREFIX)" --strip

windows-configure: windows-deps
	cmake --preset windows

# herd.exe for 64-bit Windows, statically linked: build/windows/herd.exe
windows: windows-configure
	cmake --build --preset windows

# The quick loop while working: one release build with the tests, then the unit and transcript
# tests alone (make test runs everything, on every build).
check: check-deps
	cmake --preset test
	cmake --build --preset test
	ctest --preset check

# The test summaries come last, so that the run closes on them.
test: test-deps
	$(MAKE) lint fuzz-smoke test-windows test-release test-debug

test-release:
	cmake --workflow --preset test

test-debug:
	cmake --workflow --preset debug

# Every transcript against herd.exe under Wine; the cross-system test also needs the Linux program.
test-windows: build test-deps
	cmake --workflow --preset windows

# The floors of ARCHITECTURE.md, formatting and static analysis of the program's own code.
lint: build windows-configure test-deps
	scripts/check-floors.sh
	clang-format --dry-run --Werror $(SOURCES)
	clang-tidy --quiet --extra-arg=-Wno-unknown-warning-option -p build/default \
		$(filter-out $(WINDOWS_SOURCES),$(wildcard src/*/*.cpp))
	clang-tidy --quiet --extra-arg=-Wno-unknown-warning-option -p build/windows \
		--extra-arg=--target=x86_64-w64-mingw32 \
		--extra-arg=-isystem$(shell $(MINGW_CXX) -print-file-name=include/c++) \
		--extra-arg=-isystem$(shell $(MINGW_CXX) -print-file-name=include/c++)/x86_64-w64-mingw32 \
		$(WINDOWS_SOURCES)

fuzz-build: test-deps
	cmake --preset fuzz
	cmake --build --preset fuzz

# A short run of each fuzz target, part of the tests.
fuzz-smoke: fuzz-build
	ctest --preset fuzz

# Long fuzz runs: make fuzz FUZZ_SECONDS=3600
fuzz: fuzz-build
	for target in $(FUZZ_TARGETS); do fuzz/run.sh $$target $(FUZZ_SECONDS) || exit 1; done

bench: build
	scripts/install-deps.sh bench
	cmake --build --preset default --target herd_bench stdin_copier workbook_tool
	bench/run.sh

# The Debian package in build/default; in build/windows, herd-VERSION-windows-x86_64.zip and
# the installer herd-VERSION-windows-x86_64-setup.exe.
package: package-deps build windows
	cd build/default && cpack
	cd build/windows && cpack

# Rewrites the expected transcript files from the current program; read the diff before committing.
golden: test-deps
	cmake --preset test
	cmake --build --preset test
	UPDATE_GOLDEN=1 ctest --preset test -R '^transcript\.' --output-on-failure

clean:
	rm -rf build
