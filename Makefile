# Thin wrapper over CMake. `make` builds, `make test` installs what is missing, builds and runs
# every test, `make test-sanitize` does the same in a second tree with the address and
# undefined-behaviour sanitizers, `make bench` runs the benchmarks, `make fuzz` runs the fuzzers.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
SANITIZE_BUILD_DIR ?= build-asan
# ON or OFF sets TARV_WERROR (warnings are errors) for the build; empty keeps the tree's setting.
WERROR ?=

.PHONY: all deps configure build test test-sanitize bench fuzz run format clean

all: build

deps:
	@scripts/install-deps

configure:
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
		$(if $(WERROR),-DTARV_WERROR=$(WERROR)) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Development and CI build with warnings as errors.
test: deps
	@$(MAKE) --no-print-directory build WERROR=ON
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Every test built with ASan and UBSan and run with leak checking; a leak, a memory fault or
# undefined behaviour fails the test it happens in. Only the Qt libraries' own leaks are
# suppressed (tests/sanitize/lsan.supp).
test-sanitize: export ASAN_OPTIONS = detect_leaks=1:check_initialization_order=1:strict_init_order=1
test-sanitize: export LSAN_OPTIONS = suppressions=$(CURDIR)/tests/sanitize/lsan.supp:print_suppressions=0
test-sanitize: export UBSAN_OPTIONS = print_stacktrace=1:halt_on_error=1
test-sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD_DIR) -C tests/sanitize/SanitizeBuild.cmake -DTARV_WERROR=ON \
		>/dev/null
	@cmake --build $(SANITIZE_BUILD_DIR) -j $(JOBS)
	@cd $(SANITIZE_BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench:
	@scripts/install-deps --bench
	@$(MAKE) --no-print-directory build
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target benchmarks
	@for b in $(BUILD_DIR)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done; true
	@bench/hexpack_vs_objcopy.sh $(BUILD_DIR)/bin/HEXPACK
	@bench/startup_vs_bare.sh $(BUILD_DIR)

# The fuzz targets, built with clang and the sanitizers in their own tree, each run for
# FUZZ_SECONDS seconds on a scratch copy of its corpus; fails when a fuzzer finds something.
fuzz:
	@scripts/install-deps --fuzz
	@cmake -S . -B $(FUZZ_BUILD_DIR) -C tests/fuzz/FuzzBuild.cmake >/dev/null
	@cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS) --target fuzzers
	@tests/fuzz/run-fuzzers.sh $(FUZZ_BUILD_DIR) $(FUZZ_SECONDS)

# Installs what is missing, builds and starts the Designer from build/bin with the sample
# project. It needs a desktop session: without a display it says so in one line and stops before
# doing anything (make's own error status, 2).
run:
	$(if $(DISPLAY)$(WAYLAND_DISPLAY),,$(error make run needs a display: neither DISPLAY nor \
		WAYLAND_DISPLAY is set; run it in a desktop session))
	@scripts/install-deps --run
	@$(MAKE) --no-print-directory build WERROR=OFF
	@exec $(BUILD_DIR)/bin/Designer "$(abspath $(BUILD_DIR))/bin/fifo/fifo.tvp"

format:
	@git ls-files '*.cpp' '*.h' '*.c' ':!tests/fuzz/corpus' | xargs clang-format -i

clean:
	@rm -rf $(BUILD_DIR) $(SANITIZE_BUILD_DIR)
