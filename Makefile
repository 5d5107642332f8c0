# The two commands of the README: `make play` and `make test`.
JOBS ?= $(shell nproc)
PLAY_ARGS ?=
FUZZ_SECONDS ?= 10
# The level check's seed: the same seed gives the same table.
SEED ?= 1
ASAN_EXCLUDE ?=
# ON turns compiler warnings into errors; CI sets it (.ci/run).
REDLINE_WERROR ?= OFF

.PHONY: deps build play test bench levels asan fuzz screenshots clean

deps:
	@scripts/deps.sh

build: deps
	cmake --preset release -DREDLINE_WERROR=$(REDLINE_WERROR) >/dev/null
	cmake --build --preset release -j $(JOBS)

play: build
	./build/redline $(PLAY_ARGS)

test: build
	ctest --test-dir build --output-on-failure -j $(JOBS)

bench: build
	@for b in build/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

# Every task of every level driven headless by the autopilot with the stock car, as a table; fails unless
# each is won with a tenth of its time to spare.
levels: build
	./build/redline --level-check --seed $(SEED)

# ASAN_EXCLUDE: a ctest regular expression of tests to leave out (CI leaves out the slowest sweeps).
asan: deps
	cmake --preset asan -DREDLINE_WERROR=$(REDLINE_WERROR) >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS) $(if $(ASAN_EXCLUDE),-E '$(ASAN_EXCLUDE)')

# Every libFuzzer target for FUZZ_SECONDS each, JOBS at a time; prints the executions each reached.
fuzz: deps
	cmake --preset fuzz -DREDLINE_WERROR=$(REDLINE_WERROR) >/dev/null
	cmake --build --preset fuzz -j $(JOBS) --target fuzz_targets
	scripts/fuzz.sh $(FUZZ_SECONDS) $(JOBS)

# The gallery of docs/screenshots/, drawn by the game itself (under xvfb-run when there is no display).
screenshots: build
	JOBS=$(JOBS) scripts/screenshots.sh

clean:
	rm -rf build build-dev build-asan build-fuzz
