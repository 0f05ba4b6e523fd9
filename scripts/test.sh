#!/usr/bin/env bash
# Builds pelto and runs the whole test suite:
#   scripts/test.sh [CMAKE_ARGS...]              the normal build
#   scripts/test.sh --sanitize [CMAKE_ARGS...]   the same suite built with ASan and UBSan
# CMAKE_ARGS go to the configure step (CI adds -DPELTO_WERROR=ON). The build
# folder is build-tests (build-sanitize) beside the sources unless
# PELTO_TEST_BUILD_DIR says otherwise.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = "--sanitize" ]; then
  shift
  build_dir=${PELTO_TEST_BUILD_DIR:-$top/build-sanitize}
  "$top/scripts/setup.sh" "$build_dir" -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DPELTO_SANITIZE=ON "$@"
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
else
  build_dir=${PELTO_TEST_BUILD_DIR:-$top/build-tests}
  "$top/scripts/setup.sh" "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON "$@"
fi
cd "$build_dir"
ctest --output-on-failure -j2
