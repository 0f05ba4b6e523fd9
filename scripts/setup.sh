#!/usr/bin/env bash
# Installs what pelto needs to build, run and test on Debian, then builds it.
#   scripts/setup.sh BUILD_DIR [CMAKE_ARGS...]
set -euo pipefail
build_dir=${1:?usage: setup.sh BUILD_DIR [CMAKE_ARGS...]}
shift

top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install_packages.sh" cmake make g++ qt6-base-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins \
  fonts-noto-cjk xvfb x11vnc xauth ccache
cmake -S "$top" -B "$build_dir" "$@"
cmake --build "$build_dir" -j"$(nproc)"
