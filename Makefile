# The front door. CMake does the building; see CONTRIBUTING.md.

# The configured prefix, which src/libquarn/product.h sets.
PREFIX ?= $(shell sed -n 's/.* prefix = "\(.*\)";/\1/p' src/libquarn/product.h)
JOBS ?= $(shell nproc)

# With huge pages for its heap, clang takes little more than half the time in a virtual machine.
HUGE_PAGES = GLIBC_TUNABLES=glibc.malloc.hugetlb=1
BUILD = $(HUGE_PAGES) cmake --build

.PHONY: all demo test test-sanitized fuzz bench install lint check-format format setup clean
.NOTPARALLEL:

# Stages the whole relocatable installation in build/stage.
all: build/release/build.ninja
	$(BUILD) build/release -j $(JOBS) --target stage

demo: build/release/build.ninja
	$(BUILD) build/release -j $(JOBS) --target demo
	scripts/demo

test: build/release/build.ninja
	$(BUILD) build/release -j $(JOBS)
	ctest --test-dir build/release -j $(JOBS) --output-on-failure

test-sanitized: build/sanitized/build.ninja
	$(BUILD) build/sanitized -j $(JOBS)
	ctest --test-dir build/sanitized -j $(JOBS) --output-on-failure

# Each fuzzer runs for FUZZ_SECONDS, as many at a time as there are processors, from seeds made by the staged tools.
FUZZ_SECONDS ?= 600
fuzz: build/sanitized/build.ninja
	$(BUILD) build/sanitized -j $(JOBS)
	scripts/fuzz-seeds build/sanitized
	scripts/fuzz build/sanitized $(FUZZ_SECONDS)

# Builds what the benchmarks run, the staged installation with them, and times it all.
bench: build/release/build.ninja
	$(BUILD) build/release -j $(JOBS) --target bench-programs
	bench/run --jobs $(JOBS)

install: all
	cmake --install build/release --prefix "$(PREFIX)"

SOURCES = find $(wildcard src tests fuzz bench standins runtime) -path '*/samples' -prune -o \( -name '*.cc' -o -name '*.c' -o -name '*.h' \) -print0

lint: check-format build/release/build.ninja
	$(HUGE_PAGES) run-clang-tidy-19 -quiet -j $(JOBS) -p build/release '$(CURDIR)/src/'

check-format: setup
	$(SOURCES) | xargs -0 -P $(JOBS) -n 50 clang-format-19 --dry-run --Werror

format: setup
	$(SOURCES) | xargs -0 -P $(JOBS) -n 50 clang-format-19 -i

setup:
	@scripts/setup

build/%/build.ninja: | setup
	cmake --preset $* -DOSTREL_RUNTIME_JOBS=$(JOBS)

clean:
	rm -rf build
