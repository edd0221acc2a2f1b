#!/usr/bin/env bash
# Installs what is missing, builds the game and its tests once with warnings as errors, runs the
# whole suite in parallel, then builds again with clang and runs the same suite under
# AddressSanitizer and UBSan, and each fuzz target of that build for 30 seconds, then the browser
# page's tests in headless chromium.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
"$root/scripts/install-deps.sh"

"$root/scripts/build.sh" "$root/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEFLECT_WERROR=ON
ctest --test-dir "$root/build-test" -j "$jobs" --output-on-failure --timeout 300

# One clang build carries both the sanitizers and the fuzz targets.
"$root/scripts/build.sh" "$root/build-asan" -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=Debug -DDEFLECT_WERROR=ON -DDEFLECT_SANITIZE=ON -DDEFLECT_FUZZ=ON \
  -DDEFLECT_BENCH=OFF
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir "$root/build-asan" -j "$jobs" --output-on-failure --timeout 600
"$root/scripts/fuzz.sh" "$root/build-asan" 30 2

"$root/scripts/run-web-tests.sh"
