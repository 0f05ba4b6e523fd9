#!/usr/bin/env bash
# Builds pelto and runs the whole test suite:
#   scripts/test.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" "$top/build-tests" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
cd "$top/build-tests"
ctest --output-on-failure -j2
