#!/usr/bin/env bash
# Measures what the idle clock costs under Wine on a virtual display, against two bare Win32
# programs with a 100 ms timer: one whose timer does nothing and one whose timer asks for the
# pointer and the Ctrl key as the clock's tick must (the bare poll). Each program runs alone for
# the same time (60 s by default, or the first argument), at rest with the pointer far away
# after it moved there, and then with the pointer moving elsewhere on the screen. For each it reports CPU ms per second,
# the program's own and what Wine's processes spend beyond a baseline with no program running,
# wakeups a second (context switches of the program's threads, and of Wine's processes beyond
# the baseline), and at rest its peak working set; the ratios to the bare poll; and the time
# from the start to the first frame of the clock and of the bare poll, which shows a window of
# the clock's size in its face colour, each the median of five usual starts (the settings file a
# run before left, Wine's desktop up) sampled from outside (bench/qt/first_frame). Wine's
# processes are every process started with this script's prefix (wineserver, its services,
# explorer, the system tray), found by WINEPREFIX in their environment; the pointer is moved
# from outside that session. A measurement, not a test.
#
# The second argument says where the programs run: "bare" (the default) on the bare X display,
# where Wine sees the pointer only over its own windows, or "desktop" inside Wine's own
# desktop window covering the screen, as on Windows, where every motion is Wine's to see.
#
#   bash scripts/idle-cost-windows.sh [seconds] [bare|desktop]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-60}
where=${2:-bare}
case $where in
bare) launcher=(wine) ;;
desktop) launcher=(wine explorer "/desktop=shell,1024x768") ;;
*) echo "where: bare or desktop" >&2 && exit 2 ;;
esac

cmake --preset windows >/dev/null
cmake --build --preset windows --target dorvinex idle_probe >/dev/null
[ -f build/native/CMakeCache.txt ] || cmake --preset native >/dev/null
cmake --build --preset native --target first_frame >/dev/null
sampler=$root/build/native/bench/qt/first_frame

export WINEPREFIX="$root/build/windows/wineprefix" WINEDEBUG=-all WINEARCH=win64
# WORKAROUND: Wine 8.0: winebus.sys off: its device thread alone burns about 15 ms a second and
# would drown the rest.
export WINEDLLOVERRIDES="winebus.sys=d;mscoree=d;mshtml=d"
[ -f "$WINEPREFIX/system.reg" ] || DISPLAY= wineboot -i >/dev/null 2>&1
work=$(mktemp -d)
xvfb_pid=""
program_pid=""
launcher_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=../tests/e2e/virtual-display.sh
. tests/e2e/virtual-display.sh
start_virtual_display
wineserver -w
wineserver -p
wine cmd /c exit >/dev/null 2>&1
# Wine's desktop is up before the baseline, which counts it.
[ "$where" = bare ] || { "${launcher[@]}" cmd /c exit >/dev/null 2>&1 & sleep 3; }
# The pointer far from the clock, so that it stays shown and idle.
xdotool mousemove 900 700

hz=$(getconf CLK_TCK)
# CPU ticks (user + system) of one process.
ticks() { awk '{sub(/.*\) /, ""); print $12 + $13}' "/proc/$1/stat" 2>/dev/null || echo 0; }
# Context switches of all the threads of one process: each is a wakeup or a preemption.
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ {n += $2} END {print n + 0}'; }
# "pid ticks switches" for every process of this Wine session, that is every process started
# with this prefix.
snapshot() {
  local p
  for p in /proc/[0-9]*; do
    tr '\0' '\n' 2>/dev/null <"$p/environ" | grep -qx "WINEPREFIX=$WINEPREFIX" &&
      echo "${p#/proc/} $(ticks "${p#/proc/}") $(switches "${p#/proc/}")"
  done
}
# The ticks and the switches spent between two snapshots by the processes in both, all but
# one of them.
spent() {
  awk -v except="$3" 'NR == FNR {ticks[$1] = $2; switches[$1] = $3; next}
    ($1 in ticks) && $1 != except {t += $2 - ticks[$1]; s += $3 - switches[$1]}
    END {print t + 0, s + 0}' "$1" "$2"
}

# Runs for $seconds and prints: program ticks, Wine ticks, peak working set in kB, program
# context switches, Wine context switches.
measure() {
  local pid=$1 p0 p1 s0=0 s1=0 peak=0 wine wine_switches
  p0=$([ "$pid" = 0 ] && echo 0 || ticks "$pid")
  [ "$pid" = 0 ] || s0=$(switches "$pid")
  snapshot >"$work/before"
  sleep "$seconds"
  snapshot >"$work/after"
  p1=$([ "$pid" = 0 ] && echo 0 || ticks "$pid")
  [ "$pid" = 0 ] || s1=$(switches "$pid")
  [ "$pid" = 0 ] || peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  read -r wine wine_switches <<<"$(spent "$work/before" "$work/after" "$pid")"
  echo $((p1 - p0)) "$wine" "$peak" $((s1 - s0)) "$wine_switches"
}

# The pointer moving to and fro far from the clock's window, 50 steps a second, until killed;
# outside the Wine session, whose processes the snapshots count.
sweep_pointer() {
  # shellcheck disable=SC2016
  exec env -u WINEPREFIX bash -c 'while true; do
    for x in 600 650 700 750 800 850 900 850 800 750 700 650; do
      xdotool mousemove "$x" 600
      sleep 0.02
    done
  done'
}

# The process of the Windows program of that name in this Wine session: the one whose command
# starts with it, not a launcher that names it among its arguments. Wine writes a program's
# whole command line, spaces and all, over its first argument.
program_of() {
  local p first
  for p in /proc/[0-9]*; do
    tr '\0' '\n' 2>/dev/null <"$p/environ" | grep -qx "WINEPREFIX=$WINEPREFIX" || continue
    first=$(tr '\0' ' ' 2>/dev/null <"$p/cmdline" | awk '{print $1}')
    case $first in "$1" | *[\\/]"$1") echo "${p#/proc/}" && return ;; esac
  done
}
start() {
  (cd "$work" && exec "${launcher[@]}" "$@" >/dev/null 2>&1) &
  launcher_pid=$!
  # Settled: the program is up and its start-up is behind it.
  sleep 5
  program_pid=$(program_of "$1")
}
stop() {
  [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null || true
  wait "$launcher_pid" 2>/dev/null || true
  program_pid=""
  sleep 2
}

cp build/windows/programs/windows/dorvinex.exe build/windows/bench/win32/idle_probe.exe "$work/"

# The first frame: the face colour at a pixel of the face, from the start of the process. A
# usual start: the settings file the start before left stays.
first_frame_ms() {
  local ms
  read -r ms launcher_pid < <(cd "$work" && "$sampler" 75 66 F7A002 "${launcher[@]}" "$@" 2>/dev/null)
  program_pid=$(program_of "$1")
  stop
  echo "$ms"
}
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
echo "first frames, five starts each ..."
sleep 5
# One start ahead, which leaves the settings file that every usual start finds.
first_frame_ms dorvinex.exe >/dev/null
[ -f "$work/dorvinex.ini" ] || echo "note: the clock left no settings file"
# Taken in turns, so that a change in the machine's load weighs on both alike.
for _ in 1 2 3 4 5; do
  first_frame_ms idle_probe.exe poll >>"$work/poll_frames"
  first_frame_ms dorvinex.exe >>"$work/clock_frames"
done
poll_frame=$(median <"$work/poll_frames")
clock_frame=$(median <"$work/clock_frames")

echo "measuring ${seconds} s each ..."
# Wine's desktop and services settle after their start before the baseline is taken.
sleep 10
read -r _ base_wine _ _ base_switches <<<"$(measure 0)"
results=()
moving=()
for run in "idle_probe.exe timer" "idle_probe.exe poll" "dorvinex.exe"; do
  # shellcheck disable=SC2086
  start $run
  # As a user's hand would, the pointer moves a little far from the clock before it rests:
  # a host learns from such moves whether it may trust its reports of the pointer's motion.
  sweep_pointer &
  sweep_pid=$!
  sleep 2
  kill "$sweep_pid"
  wait "$sweep_pid" 2>/dev/null || true
  xdotool mousemove 900 700
  sleep 1
  read -r own wine peak count wine_count <<<"$(measure "$program_pid")"
  results+=("$run|$own|$wine|$peak|$count|$wine_count")
  sweep_pointer &
  sweep_pid=$!
  read -r own wine _ count wine_count <<<"$(measure "$program_pid")"
  kill "$sweep_pid"
  wait "$sweep_pid" 2>/dev/null || true
  xdotool mousemove 900 700
  moving+=("$run|$own|$wine||$count|$wine_count")
  stop
done

cost() { awk -v own="$1" -v wine="$2" -v base="$base_wine" -v s="$seconds" -v hz="$hz" \
  'BEGIN {printf "%.2f", (own + wine - base) * 1000 / hz / s}'; }
per_second() { awk -v v="$1" -v b="${2:-0}" -v s="$seconds" 'BEGIN {printf "%.1f", (v - b) / s}'; }
cpu_ms() { awk -v v="$1" -v b="${2:-0}" -v s="$seconds" -v hz="$hz" 'BEGIN {printf "%.2f", (v - b) * 1000 / hz / s}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "n/a"}'; }

printf '\nWine %s; baseline, Wine with no program: %s CPU ms/s, %s wakeups/s\n' "$where" \
  "$(cpu_ms "$base_wine")" "$(per_second "$base_switches")"
# One table: a row of program|own ticks|Wine ticks|peak kB|own switches|Wine switches for
# each program; fills total and wakeups for the ratios.
table() {
  local name own wine peak count wine_count
  printf '%-22s %10s %12s %11s %10s %15s %8s\n' program "own ms/s" "Wine's ms/s" "total ms/s" \
    "wakeups/s" "Wine's wakeups/s" "peak MB"
  for r in "$@"; do
    IFS='|' read -r name own wine peak count wine_count <<<"$r"
    total[$name]=$(cost "$own" "$wine")
    wakeups[$name]=$(per_second "$count")
    printf '%-22s %10s %12s %11s %10s %15s %8s\n' "$name" "$(cpu_ms "$own")" \
      "$(cpu_ms "$wine" "$base_wine")" "${total[$name]}" "${wakeups[$name]}" \
      "$(per_second "$wine_count" "$base_switches")" \
      "$([ -n "$peak" ] && awk -v p="$peak" 'BEGIN {printf "%.1f", p / 1024}')"
  done
  echo "bare poll / bare timer: $(ratio "${total[idle_probe.exe poll]}" "${total[idle_probe.exe timer]}")"
  echo "clock / bare poll:      $(ratio "${total[dorvinex.exe]}" "${total[idle_probe.exe poll]}")" \
    "CPU, ${wakeups[dorvinex.exe]} against ${wakeups[idle_probe.exe poll]} wakeups a second"
}
declare -A total wakeups
printf '\nat rest, the pointer far away:\n'
table "${results[@]}"
printf '\nthe pointer moving elsewhere on the screen (Wine'"'"'s share includes the X events):\n'
table "${moving[@]}"
echo
echo "first frame, median of five usual starts: bare poll ${poll_frame} ms, clock ${clock_frame} ms"
echo "  (bare poll: $(tr '\n' ' ' <"$work/poll_frames")ms; clock: $(tr '\n' ' ' <"$work/clock_frames")ms)"
echo "clock / bare poll:      $(ratio "$clock_frame" "$poll_frame")"
