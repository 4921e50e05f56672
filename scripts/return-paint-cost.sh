#!/usr/bin/env bash
# Measures what it costs the Linux program to come back after a hide: the images it uploads to
# the X server for its window, counted by a small library loaded into it (bench/qt/upload_log),
# over CYCLES hides under the pointer and returns, on a private virtual display. Four desktops:
# bare and under openbox, each alone and with Font Setting open under the clock's place; with
# xcompmgr installed, also under a compositing manager. After each return the face and the
# bezel are checked at one pixel each. Not a test: it only reports.
#
# usage: scripts/return-paint-cost.sh [CYCLES [PROGRAM]]   (default 20, the native build)
set -euo pipefail
cd "$(dirname "$0")/.."
cycles=${1:-20}

bash scripts/install-deps.sh
[ -f build/native/CMakeCache.txt ] || cmake --preset native >/dev/null
cmake --build --preset native --target dorvinex upload_log menu_entries >/dev/null
program=$(realpath "${2:-build/native/programs/linux/dorvinex}")
upload_log=$(realpath build/native/bench/qt/libupload_log.so)
menu_entries=$(realpath build/native/tests/e2e/menu_entries)

work=$(mktemp -d)
pids=()
stop_all() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  pids=()
}
trap 'stop_all; rm -rf "$work"' EXIT

set +e
# shellcheck source=../tests/e2e/common.sh
source tests/e2e/common.sh
# shellcheck source=../tests/e2e/x11_hand.sh
source tests/e2e/x11_hand.sh
choose_entry() { # menu n
  wait_for 2 xwininfo -id "$1"
  local keys=() n
  for ((n = 0; n < $2; n++)); do keys+=(Down); done
  xdotool key --delay 80 "${keys[@]}" Return
}
font_setting() { xdotool search --onlyvisible --name '^Font Setting$' | grep .; }

# The program's uploads have all come once none has come for half a second.
quiet() { # log
  local seen=-1 now
  while now=$(wc -l <"$1") && [ "$now" != "$seen" ]; do
    seen=$now
    sleep 0.5
  done
}

# One desktop: prints its line of the table.
measure() { # name openbox|bare compositing|none dialog|alone
  local name=$1 log=$work/uploads returns=0 painted=0 total=0
  : >"$work/sizes"
  start_virtual_display || { echo "$name: the virtual display does not start"; return; }
  pids+=("$xvfb_pid")
  if [ "$2" = openbox ]; then
    openbox --sm-disable >/dev/null 2>&1 &
    pids+=($!)
    wait_for sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
  fi
  if [ "$3" = compositing ]; then
    xcompmgr >/dev/null 2>&1 &
    pids+=($!)
  fi
  rm -rf "$work/config" "$log"
  xdotool mousemove 600 600
  UPLOAD_LOG=$log LD_PRELOAD=$upload_log XDG_CONFIG_HOME=$work/config "$program" \
    >/dev/null 2>&1 &
  pids=($! "${pids[@]}")
  clock=""
  if ! { wait_for find_clock && wait_for pixel_is 73 65 "#F7A002"; }; then
    echo "$name: the clock does not come up"
    stop_all
    return
  fi
  if [ "$4" = dialog ]; then
    # Opened from the menu beside the clock, then moved so that it lies under the clock's place.
    pointer_hides 100 80
    menu_pick 100 80 "Font Setting ..."
    wait_for font_setting && xdotool windowmove "$(font_setting)" 10 10
    xdotool mousemove 600 600
    wait_for mapped
  fi
  local id
  id=$(printf '0x%x' "$clock")
  # What the start and the dialog's opening still paint is not counted.
  quiet "$log"
  for ((c = 0; c < cycles; c++)); do
    pointer_hides 100 80
    local before
    before=$(wc -l <"$log")
    point 600 600
    wait_for mapped
    quiet "$log"
    tail -n +"$((before + 1))" "$log" | awk -v id="$id" '$2 == id { print $3 }' >>"$work/sizes"
    returns=$((returns + 1))
    pixel_is 73 65 "#F7A002" && pixel_is 59 80 "#4F4F4F" && painted=$((painted + 1))
  done
  total=$(wc -l <"$work/sizes")
  printf '%-34s %7d %8d %10s %8d   %s\n' "$name" "$returns" "$total" \
    "$(awk -v t="$total" -v r="$returns" 'BEGIN { printf "%.2f", t / r }')" "$painted" \
    "$(sort "$work/sizes" | uniq -c | awk '{ printf "%s x%d  ", $2, $1 }')"
  rm -f "$work/sizes"
  stop_all
}

echo "$cycles returns of $program on each desktop"
printf '\n%-34s %7s %8s %10s %8s   %s\n' desktop returns uploads "per return" painted \
  "upload sizes (WIDTHxHEIGHT+X+Y x count)"
measure "bare" bare none alone
measure "bare, Font Setting under it" bare none dialog
measure "openbox" openbox none alone
measure "openbox, Font Setting under it" openbox none dialog
if command -v xcompmgr >/dev/null; then
  measure "xcompmgr" bare compositing alone
  measure "xcompmgr, Font Setting under it" bare compositing dialog
  measure "openbox + xcompmgr, Font Setting" openbox compositing dialog
else
  echo "(xcompmgr is not installed: no compositing manager measured)"
fi
