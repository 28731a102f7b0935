# The commands of the README. Each sets the machine up first (scripts/bootstrap), so a fresh
# Debian 12 machine needs nothing else.
BUILD ?= build
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: all run test build bench bootstrap configure clean

all: build

bootstrap:
	@scripts/bootstrap

configure: bootstrap
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

run: build
	@if [ -x $(BUILD)/bin/glyphorix ]; then $(BUILD)/bin/glyphorix $(ARGS); \
	else $(BUILD)/bin/glyphorix-cli $(if $(ARGS),$(ARGS),--help); fi

bench: build
	@set -e; for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD)
