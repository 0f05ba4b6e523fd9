#!/usr/bin/env bash
# Builds pelto and starts it, with an optional file to open:
#   scripts/run.sh [FILE]
# The build folder is build beside the sources unless PELTO_RUN_BUILD_DIR says
# otherwise. Without a display it starts a private one and a VNC server that
# listens on this machine only (127.0.0.1), guarded by a one-time password,
# and prints how to reach it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${PELTO_RUN_BUILD_DIR:-$top/build}
"$top/scripts/setup.sh" "$build_dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
pelto=("$build_dir/pelto")
[ $# -gt 0 ] && pelto+=(-- "$1")

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "${pelto[@]}"
fi

echo "No display found (DISPLAY is not set): starting a private one."
# The password and the server's log live in a folder only this user can read.
private=$(mktemp -d)
xvfb= vnc=
trap 'kill $xvfb $vnc 2>/dev/null || true; rm -rf "$private"' EXIT
for n in $(seq 90 199); do [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break; done
Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done

# Any local account can reach 127.0.0.1, so the server asks for a password
# made for this run: 8 characters (all that VNC uses), written with the shell's
# own printf so that it never shows in a process list.
password=$(tr -dc 'A-Za-z0-9' </dev/urandom | head -c 8 || true)
(umask 077 && printf '%s\n' "$password" >"$private/passwd")
port=$((5900 + n))
x11vnc -display ":$n" -localhost -rfbport "$port" -passwdfile "$private/passwd" \
  -forever -shared -quiet -o "$private/x11vnc.log" >/dev/null 2>&1 &
vnc=$!
echo "pelto is on display :$n. Connect a VNC viewer to 127.0.0.1:$port (this machine only;"
echo "from elsewhere, use an SSH tunnel: ssh -L $port:127.0.0.1:$port THIS_HOST)."
echo "VNC password for this run: $password"
DISPLAY=":$n" "${pelto[@]}"
