# The commands of the README. Each sets the machine up first (scripts/bootstrap), so a fresh
# Debian 12 machine needs nothing else.
BUILD ?= build
FUZZ_BUILD ?= build-fuzz
JOBS ?= $(shell nproc)
ARGS ?=
FUZZ_SECONDS ?= 60
SMOKE_SECONDS ?= 4
BENCH_REPETITIONS ?= 5

.PHONY: all run test build bench bootstrap configure clean fuzz fuzz-build

all: build

bootstrap:
	@scripts/bootstrap

configure: bootstrap
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Unit and widget tests, then every fuzz target for a few seconds as a smoke check.
test: build fuzz-build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@scripts/run-fuzzers $(FUZZ_BUILD) $(SMOKE_SECONDS)

run: build
	@if [ -x $(BUILD)/bin/glyphorix ]; then $(BUILD)/bin/glyphorix $(ARGS); \
	else $(BUILD)/bin/glyphorix-cli $(if $(ARGS),$(ARGS),--help); fi

# Every benchmark program, BENCH_REPETITIONS times; one table of medians and the targets.
bench: build
	@scripts/bench-report $(BUILD) $(BENCH_REPETITIONS)

# A clang build of the input-reading layers with libFuzzer, AddressSanitizer and UBSan.
fuzz-build: bootstrap
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DGLYPHORIX_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)

fuzz: fuzz-build
	@scripts/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
