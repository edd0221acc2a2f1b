#!/usr/bin/env bash
# Installs what is missing, builds the game and its tests once with warnings as errors, runs the
# whole suite in parallel, then the same suite under AddressSanitizer and UBSan, then the browser
# page's tests in headless chromium.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
"$root/scripts/install-deps.sh"

"$root/scripts/build.sh" "$root/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEFLECT_WERROR=ON
ctest --test-dir "$root/build-test" -j "$jobs" --output-on-failure --timeout 300

"$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DDEFLECT_WERROR=ON \
  -DDEFLECT_SANITIZE=ON -DDEFLECT_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build-asan" -j "$jobs" --output-on-failure --timeout 600

"$root/scripts/run-web-tests.sh"
