#!/usr/bin/env bash
# Builds the clock if needed and starts it: on the user's X display, or, with no display at
# all, on a private virtual one, of which it saves a screenshot.
#
#   bash scripts/run.sh --windows   builds dorvinex.exe and runs it under Wine on this display
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

if [ "${1:-}" = "--windows" ]; then
  cmake --preset windows >/dev/null
  cmake --build --preset windows --target dorvinex
  # The program keeps its settings beside itself: it runs from a folder of its own.
  folder=build/windows/run
  mkdir -p "$folder"
  cp build/windows/programs/windows/dorvinex.exe "$folder/"
  export WINEPREFIX="${WINEPREFIX:-$PWD/build/windows/wineprefix}" WINEDEBUG=-all WINEARCH=win64
  export WINEDLLOVERRIDES="winebus.sys=d;mscoree=d;mshtml=d"
  cd "$folder"
  exec wine dorvinex.exe
fi

[ -f build/native/CMakeCache.txt ] || cmake --preset native >/dev/null
cmake --build --preset native --target dorvinex
program=$PWD/build/native/programs/linux/dorvinex

if [ -n "${DISPLAY:-}" ]; then
  exec "$program"
fi

echo "run.sh: there is no display (DISPLAY is not set), so the clock cannot show on your screen."
shot_dir=$PWD/build/run
mkdir -p "$shot_dir"
xvfb_pid=""
clock_pid=""
stop() {
  [ -n "$clock_pid" ] && kill "$clock_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap stop EXIT
trap 'exit 0' INT TERM

# The first free display number from 90 on.
number=90
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do
  number=$((number + 1))
done
Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$number"
for _ in $(seq 100); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
xdpyinfo >/dev/null 2>&1 || { echo "run.sh: the virtual display did not start." >&2; exit 1; }

"$program" &
clock_pid=$!
# Wait until the clock's window is on the screen, then for its first paint.
for _ in $(seq 100); do
  xdotool search --onlyvisible --name '^dorvinex$' >/dev/null 2>&1 && break
  kill -0 "$clock_pid" 2>/dev/null || { echo "run.sh: the clock ended at start-up." >&2; exit 1; }
  sleep 0.1
done
sleep 1
import -window root "$shot_dir/screenshot.png"
echo "run.sh: the clock is running on the virtual display $DISPLAY, not on a screen you can see."
echo "run.sh: screenshot after start-up: $shot_dir/screenshot.png"
echo "run.sh: press Ctrl+C to stop it."
wait "$clock_pid"
