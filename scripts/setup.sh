#!/usr/bin/env bash
# Installs what pelto needs to build, run, test and package on Debian, then builds it.
#   scripts/setup.sh BUILD_DIR [CMAKE_ARGS...]
set -euo pipefail
build_dir=${1:?usage: setup.sh BUILD_DIR [CMAKE_ARGS...]}
shift

top=$(cd "$(dirname "$0")/.." && pwd)
# qt6-translations-l10n: Qt's own dialogs in Japanese. desktop-file-utils,
# appstream, dpkg-dev and file: checking the installed files and building the
# .deb (dpkg-shlibdeps reads the executable's libraries). libtidy-dev and
# pkg-config: the HTML check pane.
"$top/scripts/install_packages.sh" cmake make g++ qt6-base-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins \
  libtidy-dev pkg-config qt6-translations-l10n fonts-noto-cjk xvfb x11vnc xauth ccache libxcb-damage0-dev \
  desktop-file-utils appstream dpkg-dev file
cmake -S "$top" -B "$build_dir" "$@"
cmake --build "$build_dir" -j"$(nproc)"
