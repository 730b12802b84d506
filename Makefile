# Ostrevine: set-up, build, run and test in one place.
#   make run [SCENE=Name] [ARGS="..."]   install what is missing, build, start the game
#   make test                            install what is missing, build, run every test
#   make bench                           build and run the benchmarks
#   make fuzz                            build the fuzz targets with clang and run them briefly
BUILD ?= build
GENERATOR := Ninja
CMAKE_FLAGS ?=
ifeq ($(CI),true)
CMAKE_FLAGS += -DOV_WERROR=ON
endif
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench fuzz clean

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

fuzz: deps
	bash scripts/install-deps.sh scripts/packages-fuzz.txt
	CC=clang CXX=clang++ cmake -S . -B $(BUILD)-fuzz -G $(GENERATOR) -DOV_FUZZ=ON
	cmake --build $(BUILD)-fuzz -j $(JOBS)
	@for f in $(BUILD)-fuzz/fuzz_*; do echo "== $$f"; mkdir -p $(BUILD)-fuzz/corpus-$$(basename $$f); \
	  $$f -max_total_time=$${FUZZ_SECONDS:-30} $(BUILD)-fuzz/corpus-$$(basename $$f) tests/fuzz/corpus/$$(basename $$f | sed 's/^fuzz_//') || exit 1; done

clean:
	rm -rf $(BUILD) $(BUILD)-fuzz
