# Quick start: `make run` builds and starts Letterkiln, `make test` builds and runs
# every test. Both first install any missing Debian package (scripts/bootstrap.sh).
# `make test` first checks that the C++ sources are laid out as .clang-format
# says (`make format` lays them out); after the suite it runs it again built
# with AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzz target
# briefly. `make fuzz` runs each fuzz target for FUZZ_SECONDS with FUZZ_WORKERS
# processes; the fuzz targets are this project built in $(FUZZ_BUILD) with
# clang and the core alone (LETTERKILN_FUZZ, LETTERKILN_CORE_ONLY: see
# fuzz/run.sh). `make deb` builds the Debian package,
# $(BUILD)/letterkiln_<version>_amd64.deb.
# `make windows` cross-builds for Windows in $(WINDOWS_BUILD): the libraries
# first, from Debian's sources, into a cache outside the clone
# (scripts/windows-deps.sh), then letterkiln-<version>-win64.zip and the
# installer letterkiln-<version>-win64-setup.exe. `make test-windows` runs the
# Windows build's tests under Wine (scripts/windows-test.sh).
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)
SAMPLE ?= examples/sample.fon
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_WORKERS ?= 1
WINDOWS_BUILD ?= build-windows
export LETTERKILN_WINDOWS_CACHE ?= $(HOME)/.cache/letterkiln-windows
# Leaks inside Qt's and fontconfig's own caches are not ours: fuzz/lsan.supp
# names them; every other leak fails the sanitizer run.
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/fuzz/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: all bootstrap build run test format check-format deb fuzz bench clean windows test-windows

all: build

bootstrap:
	@bash scripts/bootstrap.sh

build: bootstrap
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/letterkiln $(SAMPLE)

# The C++ sources as .clang-format lays them out (generated tables excepted).
SOURCES = $(shell find core controls app fontmaker cli tests bench fuzz \( -name '*.h' -o -name '*.cpp' \) -print)

check-format: bootstrap
	@clang-format --dry-run --Werror $(SOURCES)

format: bootstrap
	clang-format -i $(SOURCES)

test: check-format build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DLETTERKILN_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	$(SANITIZE_ENV) ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)
	@bash fuzz/run.sh $(FUZZ_BUILD) 20

deb: build
	cd $(BUILD) && cpack -G DEB

windows:
	@bash scripts/bootstrap.sh windows
	@bash scripts/windows-deps.sh
	@cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake >/dev/null
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	cd $(WINDOWS_BUILD) && cpack >/dev/null && ls letterkiln-*-win64.zip letterkiln-*-win64-setup.exe

test-windows: windows
	@bash scripts/windows-test.sh $(WINDOWS_BUILD) -j $(JOBS)

fuzz: bootstrap
	@bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_WORKERS)

bench: build
	@cmake --build $(BUILD) --target benchmarks
	bash bench/run.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(WINDOWS_BUILD)
