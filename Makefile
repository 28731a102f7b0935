# The commands of the README. Each sets the machine up first (scripts/bootstrap), so a fresh
# Debian 12 machine needs nothing else.
BUILD ?= build
FUZZ_BUILD ?= build-fuzz
JOBS ?= $(shell nproc)
ARGS ?=
FUZZ_SECONDS ?= 60
SMOKE_SECONDS ?= 4
ROBUST_EVENTS ?= 4000
ROBUST_SEEDS ?= 20240611 7 99
BENCH_REPETITIONS ?= 5

.PHONY: all run test build bench bootstrap configure clean fuzz fuzz-build

all: build

bootstrap:
	@scripts/bootstrap

configure: bootstrap
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Unit and widget tests, then every fuzz target for a few seconds as a smoke check, then the
# random-event tests of one document window and its screen window under the sanitizers,
# ROBUST_EVENTS events per seed.
test: build fuzz-build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@scripts/run-fuzzers $(FUZZ_BUILD) $(SMOKE_SECONDS)
	@for seed in $(ROBUST_SEEDS); do \
	  log=$(FUZZ_BUILD)/random_events.log; \
	  if ! QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=print_stacktrace=1 GLYPHORIX_RANDOM_SEED=$$seed \
	      GLYPHORIX_RANDOM_EVENTS=$(ROBUST_EVENTS) $(FUZZ_BUILD)/bin/random_events_tests >$$log 2>&1; \
	  then grep -v '^This plugin does not support' $$log | tail -n 60; \
	    echo "random events under ASan/UBSan: seed $$seed FAILED"; exit 1; fi; \
	  echo "random events under ASan/UBSan, seed $$seed: $$(grep -E 'events,' $$log | paste -sd ';' -)"; \
	done

run: build
	@if [ -x $(BUILD)/bin/glyphorix ]; then $(BUILD)/bin/glyphorix $(ARGS); \
	else $(BUILD)/bin/glyphorix-cli $(if $(ARGS),$(ARGS),--help); fi

# Every benchmark program, BENCH_REPETITIONS times; one table of medians and the targets.
bench: build
	@scripts/bench-report $(BUILD) $(BENCH_REPETITIONS)

# A clang build with AddressSanitizer and UBSan: libFuzzer targets for the input-reading layers
# and the random-event test of the view and shell layers.
fuzz-build: bootstrap
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DGLYPHORIX_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)

fuzz: fuzz-build
	@scripts/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
