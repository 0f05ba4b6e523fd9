#!/usr/bin/env bash
# Builds pelto for release and packs it into a Debian package:
#   scripts/package.sh [CMAKE_ARGS...]
# The .deb lands in the build folder, build-deb beside the sources unless
# PELTO_PACKAGE_BUILD_DIR says otherwise. Install it with
#   sudo apt install ./build-deb/pelto_*.deb
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${PELTO_PACKAGE_BUILD_DIR:-$top/build-deb}
"$top/scripts/setup.sh" "$build_dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "$@"
rm -f "$build_dir"/pelto_*.deb
(cd "$build_dir" && cpack -G DEB)
ls "$build_dir"/pelto_*.deb
