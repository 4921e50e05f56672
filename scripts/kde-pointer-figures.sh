#!/usr/bin/env bash
# Measures, in a headless KDE Plasma session (KWin with XWayland), how the Linux program gets out
# of the pointer's way over a native window: over TRIES tries, the time it takes to hide once the
# pointer comes onto its place and to come back once the pointer has left, the clicks meant for
# the native terminal under its hidden place that never reach it, and the times it flashes back
# while the pointer moves over its place with moves 40 to 80 ms apart. A lost click is made once
# more, and whether that one arrives is counted too. The terminal (konsole) reports each press
# to the program in it, which writes them to a file. Not a test: it only reports.
#
# usage: scripts/kde-pointer-figures.sh [TRIES]   (default 30, the native build)
set -uo pipefail

if [ $# -le 1 ]; then
  cd "$(dirname "$0")/.." || exit 1
  [ -f build/native/CMakeCache.txt ] || cmake --preset native >/dev/null || exit 1
  cmake --build --preset native --target dorvinex kwin_input map_watch >/dev/null || exit 1
  exec bash scripts/kde-pointer-figures.sh "${1:-30}" build/native/programs/linux/dorvinex \
    build/native/tests/e2e/kwin_input build/native/tests/e2e/map_watch
fi

# The session's helpers lie beside this script once it runs as the test's user.
helpers=$(dirname "$0")
[ -f "$helpers/kde_session.sh" ] || helpers=$helpers/../tests/e2e
# shellcheck source=../tests/e2e/kde_session.sh
source "$helpers/kde_session.sh"
as_test_user "$0" "$@"

tries=$1
program=$(realpath "$2")
input_client=$(realpath "$3")
map_watch=$(realpath "$4")
work=$(mktemp -d)
settings_file=$work/config/dorvinex/dorvinex.ini
clock_pid="" input_pid="" terminal_pid=""
cleanup() {
  for pid in $clock_pid $input_pid $terminal_pid; do kill "$pid" 2>/dev/null; done
  stop_kde_session
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
# shellcheck source=../tests/e2e/common.sh
source "$helpers/common.sh"

mkdir -p "$work/config"
cat >"$work/config/kwinrulesrc" <<'EOF'
[General]
count=1
rules=native

[native]
Description=the native terminal
wmclass=konsole
wmclassmatch=2
position=0,0
positionrule=2
size=600,560
sizerule=2
EOF
start_kde_session 1024 768 || exit 1
coproc INPUT { "$input_client" 2>&1; }
input_pid=$INPUT_PID
say() {
  local answer
  echo "$*" >&"${INPUT[1]}" && read -r -t 5 answer <&"${INPUT[0]}" && [ "$answer" = ok ]
}
point() { say move "$1" "$2"; }

# The terminal asks konsole for a report of each button press and release (six bytes each)
# and writes them to a file.
clicks=$work/clicks
QT_QPA_PLATFORM=wayland konsole --separate --nofork -e sh -c \
  "stty raw -echo; printf '\\033[?1000h'; cat >'$clicks'" >/dev/null 2>&1 &
terminal_pid=$!
reported() { stat -c %s "$clicks" 2>/dev/null || echo 0; }
reported_beyond() { [ "$(reported)" -ge "$1" ]; }
terminal_reports() { point 100 400 && say click left && [ "$(reported)" -gt 0 ]; }
wait_for 20 terminal_reports || {
  echo "the terminal reports no clicks" >&2
  exit 1
}

write_settings <<'EOF'
[wx]
wx=200
[wy]
wy=150
EOF
"$program" >"$work/clock.log" 2>&1 &
clock_pid=$!
find_clock() {
  clock=$(xdotool search --classname '^dorvinex$' 2>/dev/null | head -1)
  [ -n "$clock" ] && mapped
}
wait_for find_clock || {
  echo "the clock does not show" >&2
  exit 1
}

now_us() { echo "${EPOCHREALTIME//[.,]/}"; }
# Looks at the clock's window as fast as the X server answers, for up to 3 s; prints the
# milliseconds until it is in that state.
ms_until() { # IsViewable|IsUnMapped
  local start deadline
  start=$(now_us) deadline=$((start + 3000000))
  until [ "$(map_state "$clock")" = "$1" ]; do
    (($(now_us) > deadline)) && return 1
  done
  echo $((($(now_us) - start) / 1000))
}

hides=() returns=() lost=0 lost_shown=0 lost_again=0 flashes=0 flash_ms=0 moves=0
intervals=(40 50 60 80)
for ((try = 1; try <= tries; try++)); do
  point 100 400
  wait_for 3 mapped
  sleep 0.3
  x=$((215 + try * 13 % 100)) y=$((160 + try * 7 % 40))
  point "$x" "$y"
  if ms=$(ms_until IsUnMapped); then hides+=("$ms"); fi

  # A click on the terminal under the hidden clock's place, soon or a moment after it hid.
  sleep "0.$((try * 37 % 10))"
  before=$(reported)
  mapped && shown_at_click=1 || shown_at_click=0
  say click left
  if ! wait_for 0.3 reported_beyond $((before + 12)); then
    lost=$((lost + 1))
    lost_shown=$((lost_shown + shown_at_click))
    # The click once more, as a person does soon when the first did nothing.
    before=$(reported)
    say click left
    wait_for 1 reported_beyond $((before + 12)) || lost_again=$((lost_again + 1))
  fi

  # Moves over the hidden clock's place, a step every 40 to 80 ms, for about 2 s.
  interval=${intervals[try % ${#intervals[@]}]}
  "$map_watch" dorvinex >"$work/maps" &
  watch=$!
  sleep 0.2
  for ((step = 0; step < 2000 / interval; step++)); do
    point $((215 + (step * 11 + try) % 100)) $((160 + (step * 5 + try) % 40))
    sleep "0.0$((interval / 10))"
    moves=$((moves + 1))
  done
  kill "$watch"
  wait "$watch" 2>/dev/null
  read -r n up < <(awk '$1 == "map" { n++; shown = $2 } $1 == "unmap" && shown { up += $2 - shown; shown = 0 }
    END { print n + 0, up + 0 }' "$work/maps")
  flashes=$((flashes + n)) flash_ms=$((flash_ms + up))

  point 100 400
  if ms=$(ms_until IsViewable); then returns+=("$ms"); fi
done

spread() { # values...: min / median / max
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END {
    if (NR) printf "%d / %d / %d ms (of %d)", v[1], v[int((NR + 1) / 2)], v[NR], NR }'
}
echo "tries: $tries"
echo "hide once the pointer is on its place (min / median / max): $(spread "${hides[@]}")"
echo "return once the pointer has left over konsole: $(spread "${returns[@]}")"
echo "clicks on konsole under the hidden place lost: $lost of $tries ($lost_shown with the clock shown)"
echo "of those, lost again when made once more: $lost_again"
echo "flash-backs under a moving pointer: $flashes in $moves moves, shown $flash_ms ms in all"
