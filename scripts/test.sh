#!/usr/bin/env bash
# Builds pelto and runs the whole test suite:
#   scripts/test.sh              the normal build
#   scripts/test.sh --sanitize   the same suite built with ASan and UBSan
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = "--sanitize" ]; then
  "$top/scripts/setup.sh" "$top/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DPELTO_SANITIZE=ON
  cd "$top/build-sanitize"
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
else
  "$top/scripts/setup.sh" "$top/build-tests" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
  cd "$top/build-tests"
fi
ctest --output-on-failure -j2
