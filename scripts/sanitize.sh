#!/usr/bin/env bash
# Builds the game and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer in a build folder of their own and runs the test
# suite there once. Any sanitizer report fails the test it happens in.
# Usage: sanitize.sh [BUILD_DIR=build-asan] [JOBS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build="${1:-build-asan}"
jobs="${2:-$(nproc)}"
flags=(-DOV_SANITIZE=address,undefined -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g"
       "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g" -DOV_WERROR=$([[ "${CI:-}" == true ]] && echo ON || echo OFF))
cmake -S "$here/.." -B "$build" -G Ninja "${flags[@]}"
cmake --build "$build" -j "$jobs"
asan="halt_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Leaks inside the system's OpenGL, X11 and SDL libraries are theirs.
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
status=0
# Everything that opens no window, with leak checking.
ASAN_OPTIONS="detect_leaks=1:$asan" bash "$here/with-display.sh" \
  ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 900 -LE window || status=1
# The window tests: the OpenGL driver leaks on its own, from code loaded and
# unloaded at run time that no suppression can name, so leaks are not
# checked there; every other AddressSanitizer and UBSan check is.
ASAN_OPTIONS="detect_leaks=0:$asan" bash "$here/with-display.sh" \
  ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 900 -L window || status=1
exit $status
