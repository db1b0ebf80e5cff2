#!/usr/bin/env bash
# Builds everything and runs every test: the optimised build's tests, then the same tests under
# AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer, then short fuzz runs when
# clang is present. Installs missing Debian packages first.
#
# Both test runs include the short monkey soak (soak_tests) and the save-file faults (faults_tests);
# a sanitizer report fails the test that caused it (see the README's "Reliability" section).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
./scripts/install-deps.sh

jobs=${QUILLO_JOBS:-$(nproc)}
export CTEST_PARALLEL_LEVEL=$jobs

echo "== format"
./scripts/check-format.sh

echo "== release build and tests"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

echo "== release done after $((SECONDS / 60)) min $((SECONDS % 60)) s; sanitizer build and tests"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

if [ -x scripts/fuzz.sh ] && command -v clang++-14 >/dev/null 2>&1; then
  echo "== short fuzz runs"
  QUILLO_JOBS=$jobs scripts/fuzz.sh --short
fi
echo "== all tests passed in $((SECONDS / 60)) min $((SECONDS % 60)) s"
