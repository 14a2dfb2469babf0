#!/usr/bin/env bash
# Builds the whole test suite, the window included, with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs it. Any sanitizer report ends the test
# that made it with a failure, so the run fails with it.
#
# usage: scripts/sanitize.sh [BUILD_DIR]     (default: build-asan)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-build-asan}
case "$build" in
  /*) ;;
  *) build=$here/$build ;;
esac

# The benchmarks are left out: their figures mean nothing under the
# sanitizers.
cmake -S "$here" -B "$build" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORIBAN10_SANITIZE=ON \
  -DKORIBAN10_BUILD_UI=ON \
  -DKORIBAN10_BUILD_TESTS=ON \
  -DKORIBAN10_BUILD_BENCH=OFF
cmake --build "$build" -j"$(nproc)"

# halt_on_error: the first report ends the process with a failure, so no
# report can scroll by in a test that still passes. Leaks are reported too:
# LeakSanitizer runs when each test program ends.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"
export QT_QPA_PLATFORM=offscreen

ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
