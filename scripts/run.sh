#!/usr/bin/env bash
# Builds and starts the clock.
#
#   bash scripts/run.sh --windows   builds dorvinex.exe and runs it under Wine on this display
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--windows" ]; then
  cmake --preset windows >/dev/null
  cmake --build --preset windows --target dorvinex
  # The program keeps its settings beside itself: it runs from a folder of its own.
  folder=build/windows/run
  mkdir -p "$folder"
  cp build/windows/src/host/win32/dorvinex.exe "$folder/"
  export WINEPREFIX="${WINEPREFIX:-$PWD/build/windows/wineprefix}" WINEDEBUG=-all WINEARCH=win64
  export WINEDLLOVERRIDES="winebus.sys=d;mscoree=d;mshtml=d"
  cd "$folder"
  exec wine dorvinex.exe
fi

echo "dorvinex: the Linux clock's window is not built yet; run the Windows program with" \
  "bash scripts/run.sh --windows" >&2
exit 1
