# Ostrevine: set-up, build, run and test in one place.
#   make run [SCENE=Name] [ARGS="..."]   install what is missing, build, start the game
#   make test                            install what is missing, build, run every test
#   make bench                           build and run the benchmarks
#   make sanitize                        build in $(BUILD)-asan with ASan+UBSan and run the tests there
#   make install [PREFIX=/usr/local]     build and install (bin/, share/ostrevine, desktop entry, metainfo, icon)
#   make kill-trials [TRIALS=200]        two copies killed together, N times: no torn or empty file
#   make fuzz [FUZZ_SECONDS=30]          build the fuzz targets with clang and run them briefly
#   make fuzz-corpus                     fold new fuzzer finds into tests/fuzz/corpus/
#   make demo                            the whole game played by the autopilot in a window, in real time
#   make web                             the browser build: build-web/ostrevine.html (+ .js, .wasm, .data)
#   make web-serve [WEB_PORT=8080]       serves build-web on 127.0.0.1
#   make web-check                       headless Chromium: the page draws its first frame
BUILD ?= build
GENERATOR := Ninja
CMAKE_FLAGS ?=
# Stated every time, so a later run without CI=true turns -Werror off again.
WERROR := $(if $(filter true,$(CI)),ON,OFF)
ALL_CMAKE_FLAGS := -DOV_WERROR=$(WERROR) $(CMAKE_FLAGS)
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
TRIALS ?= 200

.PHONY: web web-serve web-check deps configure build run test bench demo fuzz fuzz-build fuzz-corpus clean sanitize install kill-trials

deps:
	@bash scripts/install-deps.sh

# Configures again whenever the flags differ from the last configure's (cmake
# alone would keep the first ones in its cache).
configure: deps
	@mkdir -p $(BUILD)
	@if [ ! -f $(BUILD)/build.ninja ] || [ "$$(cat $(BUILD)/.ov-cmake-flags 2>/dev/null)" != "$(ALL_CMAKE_FLAGS)" ]; then \
	  echo "cmake -S . -B $(BUILD) -G $(GENERATOR) $(ALL_CMAKE_FLAGS)"; \
	  cmake -S . -B $(BUILD) -G $(GENERATOR) $(ALL_CMAKE_FLAGS) && echo "$(ALL_CMAKE_FLAGS)" > $(BUILD)/.ov-cmake-flags; \
	fi

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/ostrevine $(if $(SCENE),--scene $(SCENE)) $(ARGS)

test: build
	bash scripts/run-tests.sh $(BUILD)

bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target benches
	@for b in $(BUILD)/bench_*; do echo "== $$b"; bash scripts/with-display.sh $$b --benchmark_min_time=0.2 || exit 1; done

# A fresh profile from the first start round three jobs (the loop test's
# script); on the current display, or a private Xvfb one when there is none.
demo: build
	bash scripts/with-display.sh ./$(BUILD)/test_loop_window --gtest_also_run_disabled_tests --gtest_filter='LoopDemo.*'

install: build
	cmake --install $(BUILD) --prefix "$(PREFIX)"

kill-trials: build
	bash scripts/kill-trials.sh $(BUILD)/ostrevine $(TRIALS)

# AddressSanitizer and UndefinedBehaviorSanitizer, in a build folder of their
# own; every test once (see scripts/sanitize.sh for what is kept out).
SANITIZE_BUILD := $(BUILD)-asan
sanitize: deps
	bash scripts/sanitize.sh $(SANITIZE_BUILD) $(JOBS)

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

# The libraries are built once into $(WEB_BUILD)/prefix and kept; the game
# is configured with emcmake into $(WEB_BUILD)/game, its page lands in $(WEB_BUILD).
WEB_BUILD ?= build-web
WEB_PORT ?= 8080
web:
	bash scripts/web-build.sh $(WEB_BUILD) $(JOBS)

web-serve: web
	@echo "Serving $(WEB_BUILD) at http://127.0.0.1:$(WEB_PORT)/ostrevine.html"
	cd $(WEB_BUILD) && python3 -m http.server --bind 127.0.0.1 $(WEB_PORT)

web-check: web
	bash scripts/web-check.sh $(WEB_BUILD)

clean:
	rm -rf $(BUILD) $(BUILD)-fuzz $(BUILD)-asan
