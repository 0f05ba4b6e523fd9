#!/usr/bin/env bash
# Builds pelto and starts it, with an optional file to open:
#   scripts/run.sh [FILE]
# Without a display it starts a private one and a VNC server that listens on
# this machine only (127.0.0.1), and prints how to reach it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" "$top/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
pelto=("$top/build/pelto")
[ $# -gt 0 ] && pelto+=(-- "$1")

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "${pelto[@]}"
fi

echo "No display found (DISPLAY is not set): starting a private one."
for n in $(seq 90 199); do [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break; done
Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb ${vnc:-} 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
port=$((5900 + n))
x11vnc -display ":$n" -localhost -rfbport "$port" -forever -shared -quiet -bg -o /tmp/pelto-x11vnc.log >/dev/null 2>&1 || true
vnc=$(pgrep -f "x11vnc -display :$n" | head -n1 || true)
echo "pelto is on display :$n. Connect a VNC viewer to 127.0.0.1:$port (this machine only;"
echo "from elsewhere, use an SSH tunnel: ssh -L $port:127.0.0.1:$port THIS_HOST)."
DISPLAY=":$n" "${pelto[@]}"
