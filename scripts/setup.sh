#!/usr/bin/env bash
# Installs what pelto needs to build, run and test on Debian, then builds it.
#   scripts/setup.sh BUILD_DIR [CMAKE_ARGS...]
set -euo pipefail
build_dir=${1:?usage: setup.sh BUILD_DIR [CMAKE_ARGS...]}
shift

packages=(cmake make g++ qt6-base-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins
          fonts-noto-cjk xvfb x11vnc xauth ccache)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" = 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

top=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$top" -B "$build_dir" "$@"
cmake --build "$build_dir" -j"$(nproc)"
