# Ostrevine: set-up, build, run and test in one place.
#   make run [SCENE=Name] [ARGS="..."]   install what is missing, build, start the game
#   make test                            install what is missing, build, run every test
#   make bench                           build and run the benchmarks
#   make fuzz [FUZZ_SECONDS=30]          build the fuzz targets with clang and run them briefly
#   make fuzz-corpus                     fold new fuzzer finds into tests/fuzz/corpus/
BUILD ?= build
GENERATOR := Ninja
CMAKE_FLAGS ?=
ifeq ($(CI),true)
CMAKE_FLAGS += -DOV_WERROR=ON
endif
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench fuzz fuzz-build fuzz-corpus clean

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G $(GENERATOR) $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/ostrevine $(if $(SCENE),--scene $(SCENE)) $(ARGS)

test: build
	bash scripts/run-tests.sh $(BUILD)

bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target benches
	@for b in $(BUILD)/bench_*; do echo "== $$b"; bash scripts/with-display.sh $$b --benchmark_min_time=0.2 || exit 1; done

FUZZ_BUILD := $(BUILD)-fuzz
FUZZ_SECONDS ?= 30

fuzz-build: deps
	bash scripts/install-deps.sh scripts/packages-fuzz.txt
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G $(GENERATOR) -DOV_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers

# New inputs go to $(FUZZ_BUILD)/corpus-<target>; the kept corpus is read too.
fuzz: fuzz-build
	@for f in $(FUZZ_BUILD)/fuzz_*; do [ -x "$$f" ] || continue; t=$$(basename $$f | sed 's/^fuzz_//'); \
	  echo "== $$f"; mkdir -p $(FUZZ_BUILD)/corpus-$$t tests/fuzz/corpus/$$t; \
	  $$f -max_total_time=$(FUZZ_SECONDS) $(FUZZ_BUILD)/corpus-$$t tests/fuzz/corpus/$$t || exit 1; done

# Folds what the fuzzer found into the kept regression corpus (smallest set
# with the same coverage).
fuzz-corpus: fuzz-build
	@for f in $(FUZZ_BUILD)/fuzz_*; do [ -x "$$f" ] || continue; t=$$(basename $$f | sed 's/^fuzz_//'); \
	  mkdir -p $(FUZZ_BUILD)/corpus-$$t tests/fuzz/corpus/$$t; \
	  $$f -merge=1 tests/fuzz/corpus/$$t $(FUZZ_BUILD)/corpus-$$t || exit 1; done

clean:
	rm -rf $(BUILD) $(BUILD)-fuzz
