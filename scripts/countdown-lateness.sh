#!/usr/bin/env bash
# How late the quick countdown's message box comes: starts one program on a virtual X display,
# chooses a preset from its menu RUNS times in a row and prints, for each run, the box's lateness
# in milliseconds (negative: early), from the key that chose the preset to the box's window
# being mapped, less the preset's time (an upper bound: the key's sending counts in it); then the least, the median and the most. A measurement,
# not a test: it reports and never fails on a figure.
#
#   scripts/countdown-lateness.sh linux [PRESET [RUNS]]     the native build's program
#   scripts/countdown-lateness.sh windows [PRESET [RUNS]]   dorvinex.exe under Wine
#
# PRESET is a caption of the "Quick Timer" menu ("10 sec" unless given); RUNS 10 unless given.
# Both builds must be there (cmake --build --preset native, and --preset windows for Wine).
set -uo pipefail
# shellcheck disable=SC2034 # settings_file, menu_entries and clock are read by the sourced helpers
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:?linux or windows}
preset=${2:-10 sec}
runs=${3:-10}
case $preset in
  *sec) period_ms=$((${preset% sec} * 1000)) ;;
  *min) period_ms=$((${preset% min} * 60000)) ;;
  "1 hour") period_ms=3600000 ;;
  *) echo "no preset \"$preset\"" >&2 && exit 2 ;;
esac
native=$root/build/native
menu_entries=$native/tests/e2e/menu_entries
work=$(mktemp -d)
settings_file=$work/unused.ini
clock="" clock_pid="" watch_pid="" xvfb_pid=""

cleanup() {
  for pid in $watch_pid $clock_pid; do kill "$pid" 2>/dev/null; done
  [ "$kind" = windows ] && wineserver -k 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=../tests/e2e/common.sh
source "$root/tests/e2e/common.sh"
start_virtual_display || exit 1

# Presses the key, which a menu acts on as it goes down, and prints the milliseconds of the
# monotonic clock that map_watch stamps with just before xdotool starts and just after it has
# ended: the press reached the X server between the two.
press_between() { # key [window]
  python3 -c 'import subprocess, sys, time
before = int(time.monotonic() * 1000)
subprocess.run(["xdotool", "keydown"] + sys.argv[2:] + [sys.argv[1]], check=True)
print(before, int(time.monotonic() * 1000))' "$1" ${2:+--window "$2"}
  xdotool keyup "$1"
}

if [ "$kind" = linux ]; then
  # shellcheck source=../tests/e2e/x11_hand.sh
  source "$root/tests/e2e/x11_hand.sh"
  XDG_CONFIG_HOME=$work/config "$native/programs/linux/dorvinex" >"$work/clock.log" 2>&1 &
  clock_pid=$!
  wait_for find_clock || exit 1
else
  export WINEPREFIX=$root/build/windows/wineprefix WINEDEBUG=-all WINEARCH=win64
  export WINEDLLOVERRIDES="winebus.sys=d;mscoree=d;mshtml=d"
  [ -f "$WINEPREFIX/system.reg" ] || DISPLAY="" wineboot -i >/dev/null 2>&1
  wineserver -w
  wineserver -p || exit 1
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  cp "$root/build/windows/programs/windows/dorvinex.exe" "$work/"
  tray_window() { xdotool search --name "Wine System Tray" 2>/dev/null | head -1; }
  point() {
    xdotool mousemove "$1" "$2"
    xdotool mousemove_relative 1 0 mousemove_relative -- -1 0
  }
  ctrl_down() {
    xdotool keydown ctrl
    xdotool keydown --window "$(tray_window)" ctrl
  }
  ctrl_up() {
    xdotool keyup ctrl
    xdotool keyup --window "$(tray_window)" ctrl
  }
  find_clock() {
    clock=$(xwininfo -root -children 2>/dev/null |
      awk '/"dorvinex": \("dorvinex.exe"/ {print $1; found = 1; exit} END {exit !found}')
  }
  menu_window() {
    local w
    w=$(xwininfo -root -children 2>/dev/null |
      awk '/\(has no name\): \("dorvinex.exe"/ && $5 !~ /^1x1\+/ {print $1; exit}')
    [ -n "$w" ] && [ "$(map_state "$w")" = IsViewable ] && echo "$w"
  }
  point 600 600
  (cd "$work" && exec wine dorvinex.exe >/dev/null 2>&1) &
  clock_pid=$!
  wait_for 30 find_clock || exit 1
fi

"$native/tests/e2e/map_watch" "velmo torrik Timer" >"$work/maps" &
watch_pid=$!
quick=$(entry_place "Quick Timer") || exit 1
# The presets in the submenu's order; Right opens it on its first.
presets=("10 sec" "30 sec" "1 min" "3 min" "5 min" "10 min" "15 min" "30 min" "45 min" "1 hour")
downs=()
for ((i = 1; i < quick; i++)); do downs+=(Down); done
subdowns=()
for p in "${presets[@]}"; do
  [ "$p" = "$preset" ] && break
  subdowns+=(Down)
done
box() { xdotool search --onlyvisible --name '^velmo torrik Timer$' | head -1 | grep .; }

figures=()
for ((run = 1; run <= runs; run++)); do
  menu=$(menu_open 100 80) || {
    echo "run $run: no menu came up" >&2
    continue
  }
  # Wine may leave the X focus on another of its windows: its keys go to the menu itself.
  [ "$kind" = windows ] || menu=""
  sleep 0.3
  xdotool key --delay 50 ${menu:+--window "$menu"} Down "${downs[@]}" Right "${subdowns[@]}"
  sleep 0.3
  maps_before=$(grep -c '^map' "$work/maps")
  read -r before after < <(press_between Return "$menu")
  point 600 600
  wait_for $((period_ms / 1000 + 10)) sh -c "[ \$(grep -c '^map' '$work/maps') -gt $maps_before ]" || {
    echo "run $run: no box came up" >&2
    continue
  }
  mapped_at=$(grep '^map' "$work/maps" | tail -1 | cut -d' ' -f2)
  # Counted from before the press, so that the figure is never less than the lateness.
  late=$((mapped_at - before - period_ms))
  figures+=("$late")
  echo "run $run: $late ms (the press took up to $((after - before)) ms to send)"
  window=$(box) && xdotool key --window "$window" Return 2>/dev/null
  xdotool keyup Return
  wait_for not box
done

[ ${#figures[@]} -gt 0 ] || exit 1
sorted=$(printf '%s\n' "${figures[@]}" | sort -n)
echo "$kind \"$preset\" over ${#figures[@]} runs: least $(head -1 <<<"$sorted") ms," \
  "median $(sed -n "$(((${#figures[@]} + 1) / 2))p" <<<"$sorted") ms, most $(tail -1 <<<"$sorted") ms late"
