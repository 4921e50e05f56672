#!/usr/bin/env bash
# Builds the clock if needed and starts it on the user's X display. With no display at all it
# says so, runs the clock on a private virtual display, saves a screenshot of it and keeps
# running until Ctrl+C.
#
#   bash scripts/run.sh             the Linux program
#   bash scripts/run.sh --windows   dorvinex.exe under Wine
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
windows=0

case "${1:-}" in
  "" | --windows) ;;
  *)
    echo "usage: bash scripts/run.sh [--windows]" >&2
    exit 2
    ;;
esac

bash scripts/install-deps.sh

# shellcheck source=wine-fonts.sh
source "$root/scripts/wine-fonts.sh"

# The prefix for the Windows program, made once, with the program's Japanese fonts mapped to an
# installed one. Runs on the display the clock will use, as Wine's desktop process stays on the
# display of its first program.
prepare_wine_prefix() {
  [ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
  map_japanese_fonts
}

if [ "${1:-}" = "--windows" ]; then
  windows=1
  [ -f build/windows/CMakeCache.txt ] || cmake --preset windows >/dev/null
  cmake --build --preset windows --target dorvinex
  # The program keeps its settings beside itself: it runs from a folder of its own.
  folder=$PWD/build/windows/run
  mkdir -p "$folder"
  cp build/windows/programs/windows/dorvinex.exe "$folder/"
  export WINEPREFIX="${WINEPREFIX:-$PWD/build/windows/wineprefix}" WINEDEBUG=-all WINEARCH=win64
  export WINEDLLOVERRIDES="winebus.sys=d;mscoree=d;mshtml=d"
  command=(wine dorvinex.exe)
else
  [ -f build/native/CMakeCache.txt ] || cmake --preset native >/dev/null
  cmake --build --preset native --target dorvinex
  folder=$root
  command=("$root/build/native/programs/linux/dorvinex")
fi

cd "$folder"
if [ -n "${DISPLAY:-}" ]; then
  [ "$windows" = 1 ] && prepare_wine_prefix
  exec "${command[@]}"
fi

echo "run.sh: there is no display (DISPLAY is not set), so the clock cannot show on your screen."
shot_dir=$root/build/run
mkdir -p "$shot_dir"
xvfb_pid=""
clock_pid=""
# The clock goes before its display, and Wine's own programs with it, so that none of them
# finds its X connection broken.
stop() {
  if [ -n "$clock_pid" ]; then
    kill "$clock_pid" 2>/dev/null || true
    wait "$clock_pid" 2>/dev/null || true
  fi
  if [ "$windows" = 1 ]; then
    wineserver -k 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
trap stop EXIT
trap 'exit 0' INT TERM

# shellcheck source=../tests/e2e/virtual-display.sh
source "$root/tests/e2e/virtual-display.sh"
start_virtual_display || {
  echo "run.sh: the virtual display did not start." >&2
  exit 1
}
[ "$windows" = 1 ] && prepare_wine_prefix

"${command[@]}" &
clock_pid=$!
# Wait until the clock's window is on the screen, then for its first paint.
for _ in $(seq 300); do
  xdotool search --onlyvisible --name '^dorvinex$' >/dev/null 2>&1 && break
  kill -0 "$clock_pid" 2>/dev/null || {
    echo "run.sh: the clock ended at start-up." >&2
    exit 1
  }
  sleep 0.1
done
sleep 1
# A grab of the screen can fail while a window changes under it: it is tried again.
shot_taken=0
for _ in 1 2 3; do
  if import -window root "$shot_dir/screenshot.png" 2>/dev/null; then
    shot_taken=1
    break
  fi
  sleep 0.5
done
echo "run.sh: the clock is running on the virtual display $DISPLAY, not on a screen you can see."
if [ "$shot_taken" = 1 ]; then
  echo "run.sh: screenshot after start-up: $shot_dir/screenshot.png"
else
  echo "run.sh: the screenshot could not be taken." >&2
fi
echo "run.sh: press Ctrl+C to stop it."
wait "$clock_pid"
