#!/usr/bin/env bash
# Measures what the idle clock costs under Wine on a virtual display, against two bare Win32
# programs with a 100 ms timer: one whose timer does nothing and one whose timer asks for the
# pointer and the Ctrl key as the clock's tick must. Each program runs alone for the same time
# (60 s by default, or the first argument); its cost is its own CPU time plus what Wine's
# server and services spend beyond a baseline with no program running. Reports CPU ms per
# second, the ratios, each program's wakeups a second (its threads' context switches) and its
# peak working set, all at rest with the pointer far away, then the CPU again with the pointer
# moving elsewhere on the screen; and the time from the start to the first frame of the clock
# and of the bare poll, which shows a window of the clock's size in its face colour, each the
# median of five usual starts (the settings file a run before left, Wine's desktop up) sampled
# from outside (bench/qt/first_frame). A measurement, not a test.
#
#   bash scripts/idle-cost-windows.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-60}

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
# The pointer far from the clock, so that it stays shown and idle.
xdotool mousemove 900 700

hz=$(getconf CLK_TCK)
# CPU ticks (user + system) of one process.
ticks() { awk '{sub(/.*\) /, ""); print $12 + $13}' "/proc/$1/stat" 2>/dev/null || echo 0; }
# "pid ticks" for every process of this Wine session, that is every process started with
# this prefix.
snapshot() {
  local p
  for p in /proc/[0-9]*; do
    tr '\0' '\n' 2>/dev/null <"$p/environ" | grep -qx "WINEPREFIX=$WINEPREFIX" &&
      echo "${p#/proc/} $(ticks "${p#/proc/}")"
  done
}
# The ticks spent between two snapshots by the processes in both, all but one of them.
spent() {
  awk -v except="$3" 'NR == FNR {before[$1] = $2; next}
    ($1 in before) && $1 != except {sum += $2 - before[$1]} END {print sum + 0}' "$1" "$2"
}

# Context switches of all the threads of one process: each is a wakeup or a preemption.
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ {n += $2} END {print n + 0}'; }

# Runs for $seconds and prints: program ticks, Wine ticks, peak working set in kB, program
# context switches.
measure() {
  local pid=$1 p0 p1 s0=0 s1=0 peak=0
  p0=$([ "$pid" = 0 ] && echo 0 || ticks "$pid")
  [ "$pid" = 0 ] || s0=$(switches "$pid")
  snapshot >"$work/before"
  sleep "$seconds"
  snapshot >"$work/after"
  p1=$([ "$pid" = 0 ] && echo 0 || ticks "$pid")
  [ "$pid" = 0 ] || s1=$(switches "$pid")
  [ "$pid" = 0 ] || peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  echo $((p1 - p0)) "$(spent "$work/before" "$work/after" "$pid")" "$peak" $((s1 - s0))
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

start() {
  (cd "$work" && exec wine "$@" >/dev/null 2>&1) &
  program_pid=$!
  # Settled: the program is up and its start-up is behind it.
  sleep 5
}
stop() {
  kill "$program_pid" 2>/dev/null
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
  sleep 2
}

cp build/windows/programs/windows/dorvinex.exe build/windows/bench/win32/idle_probe.exe "$work/"

# The first frame: the face colour at a pixel of the face, from the start of the process. A
# usual start: the settings file the start before left stays.
first_frame_ms() {
  local ms
  read -r ms program_pid < <(cd "$work" && "$sampler" 75 66 F7A002 wine "$@" 2>/dev/null)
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
read -r _ base_wine _ _ <<<"$(measure 0)"
results=()
moving=()
for run in "idle_probe.exe timer" "idle_probe.exe poll" "dorvinex.exe"; do
  # shellcheck disable=SC2086
  start $run
  read -r own wine peak count <<<"$(measure "$program_pid")"
  results+=("$run|$own|$wine|$peak|$count")
  sweep_pointer &
  sweep_pid=$!
  read -r own wine _ _ <<<"$(measure "$program_pid")"
  kill "$sweep_pid"
  wait "$sweep_pid" 2>/dev/null || true
  xdotool mousemove 900 700
  moving+=("$run|$own|$wine")
  stop
done

cost() { awk -v own="$1" -v wine="$2" -v base="$base_wine" -v s="$seconds" -v hz="$hz" \
  'BEGIN {printf "%.2f", (own + wine - base) * 1000 / hz / s}'; }
printf '\nbaseline, Wine with no program: %.2f CPU ms/s\n\n' \
  "$(awk -v b="$base_wine" -v s="$seconds" -v hz="$hz" 'BEGIN {print b * 1000 / hz / s}')"
printf 'at rest, the pointer far away:\n'
printf '%-22s %12s %14s %12s %12s %10s\n' program "own ms/s" "Wine's ms/s" "total ms/s" \
  "wakeups/s" "peak MB"
declare -A total
for r in "${results[@]}"; do
  IFS='|' read -r name own wine peak count <<<"$r"
  t=$(cost "$own" "$wine")
  total[$name]=$t
  printf '%-22s %12.2f %14.2f %12s %12.1f %10.1f\n' "$name" \
    "$(awk -v v="$own" -v s="$seconds" -v hz="$hz" 'BEGIN {print v * 1000 / hz / s}')" \
    "$(awk -v v="$wine" -v b="$base_wine" -v s="$seconds" -v hz="$hz" 'BEGIN {print (v - b) * 1000 / hz / s}')" \
    "$t" "$(awk -v c="$count" -v s="$seconds" 'BEGIN {print c / s}')" \
    "$(awk -v p="$peak" 'BEGIN {print p / 1024}')"
done
printf '\nthe pointer moving elsewhere on the screen (Wine'"'"'s share includes the X events):\n'
printf '%-22s %12s %14s %12s\n' program "own ms/s" "Wine's ms/s" "total ms/s"
for r in "${moving[@]}"; do
  IFS='|' read -r name own wine <<<"$r"
  printf '%-22s %12.2f %14.2f %12s\n' "$name" \
    "$(awk -v v="$own" -v s="$seconds" -v hz="$hz" 'BEGIN {print v * 1000 / hz / s}')" \
    "$(awk -v v="$wine" -v b="$base_wine" -v s="$seconds" -v hz="$hz" 'BEGIN {print (v - b) * 1000 / hz / s}')" \
    "$(cost "$own" "$wine")"
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "n/a"}'; }
echo
echo "bare poll / bare timer: $(ratio "${total[idle_probe.exe poll]}" "${total[idle_probe.exe timer]}")"
echo "clock / bare poll:      $(ratio "${total[dorvinex.exe]}" "${total[idle_probe.exe poll]}")"
echo
echo "first frame, median of five usual starts: bare poll ${poll_frame} ms, clock ${clock_frame} ms"
echo "  (bare poll: $(tr '\n' ' ' <"$work/poll_frames")ms; clock: $(tr '\n' ' ' <"$work/clock_frames")ms)"
echo "clock / bare poll:      $(ratio "$clock_frame" "$poll_frame")"
