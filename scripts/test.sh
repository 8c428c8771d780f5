#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer and runs them;
# then, with LYRVANE_TEST_RELEASE=1 (CI sets it), builds and runs them once more optimised,
# as the program itself is built, where other warnings and faults can show. The windows'
# controls are built too (Qt 6); their tests run offscreen, and a few under Xvfb.
# LYRVANE_RELEASE_DIR names the optimised build's folder (build-release by default; CI
# passes the program's own build, configured the same way, so it is compiled only once).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${LYRVANE_JOBS:-$(nproc)}"
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DLYRVANE_SANITIZE=ON -DLYRVANE_TESTS=ON \
  -DLYRVANE_GUI=ON >/dev/null
cmake --build build-test -j"$jobs"
# LYRVANE_TEST_BUILD_ONLY=1 stops here: CI builds the sanitized tests beside the main job.
if [ "${LYRVANE_TEST_BUILD_ONLY:-0}" = 1 ]; then
  exit 0
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# ctest over a build folder, then how many tests it skipped: the tests over the real
# dictionaries skip where those are not built (LYRVANE_REQUIRE_REAL_DATA=1 fails them).
run_tests() {
  local dir=$1 log status=0
  shift
  log=$(mktemp)
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" "$@" | tee "$log" || status=$?
  echo "$dir: $(grep -c '(Skipped)$' "$log") tests skipped"
  rm -f "$log"
  return "$status"
}
if [ "${LYRVANE_TEST_RELEASE:-0}" = 1 ]; then
  release="${LYRVANE_RELEASE_DIR:-build-release}"
  cmake -S . -B "$release" -DCMAKE_BUILD_TYPE=Release -DLYRVANE_TESTS=ON -DLYRVANE_BENCH=ON -DLYRVANE_GUI=ON \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
  cmake --build "$release" -j"$jobs"
  run_tests "$release" "$@"
fi
run_tests build-test "$@"
