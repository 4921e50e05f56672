#!/usr/bin/env bash
# Measures what the Linux program costs while idle, on a private virtual display, in one run
# with its yardsticks: `xclock -update 1`, a bare Xlib program that polls the pointer every
# 100 ms, and a bare Qt 6 window of the clock's size doing the same, once empty and once with
# the clock's two default lines of text on it. Reports CPU milliseconds per second, wakeups per
# second (context switches, all threads), resident memory (RSS) and proportional memory (PSS,
# each shared page counted in part) over the idle time with the pointer far away; the CPU and
# the wakeups again with the pointer moving elsewhere on the screen, each CPU figure also as a
# multiple of the bare pointer poll's; and the time from start to the first frame
# for the clock and for xclock, sampled by a small Xlib program every 5 ms, the median of five
# usual starts each (the clock finds the settings file a start before left). Not a test: it
# only reports.
#
# usage: scripts/idle-cost.sh [SECONDS]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

bash scripts/install-deps.sh
[ -f build/native/CMakeCache.txt ] || cmake --preset native >/dev/null
cmake --build --preset native --target dorvinex pointer_poll bare_qt_window first_frame >/dev/null
clock=build/native/programs/linux/dorvinex
poll=build/native/bench/qt/pointer_poll
bare=build/native/bench/qt/bare_qt_window
sampler=build/native/bench/qt/first_frame

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=../tests/e2e/virtual-display.sh
source tests/e2e/virtual-display.sh
start_virtual_display
pids+=("$xvfb_pid")
# The pointer far from every window, so that the clock stays shown.
xdotool mousemove 1000 700

# Starts a program and prints the milliseconds to its first frame, when the pixel at x, y
# shows the colour; the program's process id goes to the file.
first_frame() { # pid-file x y RRGGBB program...
  local file=$1 ms pid
  shift
  read -r ms pid < <("$sampler" "$@" 2>/dev/null)
  echo "$pid" >"$file"
  echo "$ms"
}

clock_start() { XDG_CONFIG_HOME=$work/config first_frame "$work/clock.pid" 73 65 F7A002 "$clock"; }
xclock_start() {
  first_frame "$work/xclock.pid" 402 52 FFFFFE \
    xclock -update 1 -geometry 100x100+400+50 -bg '#FFFFFE'
}
end_start() { # pid-file
  kill "$(cat "$1")" 2>/dev/null || true
  sleep 1
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# One start ahead leaves the settings file that every usual start finds; then five starts of
# each in turns, so that a change in the machine's load weighs on both alike. The last start
# of each stays for the idle measurement.
clock_start >/dev/null
end_start "$work/clock.pid"
[ -n "$(ls -A "$work/config" 2>/dev/null)" ] || echo "note: the clock left no settings file"
for i in 1 2 3 4 5; do
  clock_start >>"$work/clock_frames"
  xclock_start >>"$work/xclock_frames"
  if [ "$i" -lt 5 ]; then
    end_start "$work/clock.pid"
    end_start "$work/xclock.pid"
  fi
done
clock_pid=$(cat "$work/clock.pid")
pids+=("$clock_pid")
xclock_pid=$(cat "$work/xclock.pid")
pids+=("$xclock_pid")
clock_frame=$(median <"$work/clock_frames")
xclock_frame=$(median <"$work/xclock_frames")

"$poll" &
poll_pid=$!
pids+=("$poll_pid")
"$bare" >/dev/null 2>&1 &
bare_pid=$!
pids+=("$bare_pid")
"$bare" --text >/dev/null 2>&1 &
bare_text_pid=$!
pids+=("$bare_text_pid")
sleep 2

# CPU time in milliseconds and context switches, all threads: perf's software counters where
# perf runs, else /proc (10 ms resolution).
perf_works() { perf stat -e task-clock true >/dev/null 2>&1; }
rss_kb() { awk '/VmRSS/ { print $2 }' "/proc/$1/status"; }
pss_kb() { awk '/^Pss:/ { print $2 }' "/proc/$1/smaps_rollup"; }
proc_sample() { # pid: "cpu-ms switches"
  local ticks
  ticks=$(awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$1/stat")
  cat /proc/"$1"/task/*/status |
    awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" '/ctxt_switches/ { n += $2 }
      END { print t * 1000 / hz, n }'
}

# The pointer moving to and fro far from every window, 50 steps a second, until killed.
sweep_pointer() {
  while true; do
    for x in 600 650 700 750 800 850 900 850 800 750 700 650; do
      xdotool mousemove "$x" 600
      sleep 0.02
    done
  done
}

names=(dorvinex "xclock -update 1" "Xlib pointer poll" "bare Qt 6 window" "bare Qt 6 + text")
watched=("$clock_pid" "$xclock_pid" "$poll_pid" "$bare_pid" "$bare_text_pid")

# Samples every watched program for $seconds into $work/<name><i>: "cpu-ms switches".
measure_all() { # name
  local i perfs=()
  if perf_works; then
    for i in "${!watched[@]}"; do
      perf stat -x, -e task-clock,context-switches -p "${watched[i]}" -- sleep "$seconds" \
        2>"$work/perf$i" &
      perfs+=($!)
    done
    wait "${perfs[@]}"
    for i in "${!watched[@]}"; do
      awk -F, '$3 == "task-clock" { ms = $1 } $3 == "context-switches" { n = $1 }
        END { print ms, n }' "$work/perf$i" >"$work/$1$i"
    done
  else
    for i in "${!watched[@]}"; do proc_sample "${watched[i]}" >"$work/before$i"; done
    sleep "$seconds"
    for i in "${!watched[@]}"; do
      read -r ms0 n0 <"$work/before$i"
      read -r ms1 n1 < <(proc_sample "${watched[i]}")
      echo "$(awk -v a="$ms1" -v b="$ms0" 'BEGIN { print a - b }') $((n1 - n0))" >"$work/$1$i"
    done
  fi
}
source="/proc stat and status"
perf_works && source="perf stat task-clock, context-switches"

echo "idle for $seconds s on $DISPLAY ..."
measure_all sample
echo "the pointer moving elsewhere for $seconds s ..."
sweep_pointer &
sweep_pid=$!
measure_all moving
kill "$sweep_pid"
wait "$sweep_pid" 2>/dev/null || true

# The CPU time of each program as a multiple of the bare pointer poll's in the same run.
poll_index=2
report() { # sample-name with-memory
  local poll_ms
  read -r poll_ms _ <"$work/$1$poll_index"
  printf '%-20s %12s %10s %14s' program "CPU ms/s" "x poll" "wakeups/s"
  [ "$2" = yes ] && printf ' %9s %9s' "RSS MB" "PSS MB"
  printf '\n'
  for i in "${!watched[@]}"; do
    read -r ms count <"$work/$1$i"
    awk -v name="${names[i]}" -v ms="$ms" -v s="$seconds" -v c="$count" -v p="$poll_ms" \
      'BEGIN { printf "%-20s %12.3f %10.2f %14.1f", name, ms / s, (p > 0 ? ms / p : 0), c / s }'
    if [ "$2" = yes ]; then
      awk -v rss="$(rss_kb "${watched[i]}")" -v pss="$(pss_kb "${watched[i]}")" \
        'BEGIN { printf " %9.1f %9.1f", rss / 1024, pss / 1024 }'
    fi
    printf '\n'
  done
}
printf '\nat rest, the pointer far away:\n'
report sample yes
printf '\nthe pointer moving elsewhere on the screen:\n'
report moving no
printf '\nmeasured with %s over %s s each\n' "$source" "$seconds"
printf 'first frame, median of five usual starts: dorvinex %s ms, xclock %s ms\n' \
  "$clock_frame" "$xclock_frame"
printf '  (dorvinex: %sms; xclock: %sms)\n' "$(tr '\n' ' ' <"$work/clock_frames")" \
  "$(tr '\n' ' ' <"$work/xclock_frames")"
