#!/usr/bin/env bash
# Measures, in a headless GNOME Shell session, how the Linux program behaves under a pointer
# that the X server sees only over X windows. Over TRIES tries each (default 30), with the clock
# over a native terminal (GNOME Console) that reports every mouse press it gets:
#   clicks lost   the pointer comes onto the clock's place and moves on it as a hand does, then
#                 clicks, and again after the moves below: each click is meant for the terminal
#                 under the hidden clock, and is lost when the terminal does not report it
#   flash-backs   the pointer moves over the hidden clock's place for two seconds, a move every
#                 50 ms, then for three seconds, a move every 150 ms: each time the clock is
#                 mapped in that time, it has shown itself under a moving pointer
#   hide, return  milliseconds from the pointer's move onto the clock until it is hidden, and
#                 from its move away over the terminal right after until it is shown again
# Not a test: it only reports. Run as root it runs itself as an unprivileged user, as the
# end-to-end test does.
#
# usage: scripts/gnome-pointer.sh [TRIES]
#        gnome-pointer.sh TRIES dorvinex remote_desktop_input   (as that user)
set -uo pipefail
here=$(dirname "$0")
[ -f "$here/gnome_session.sh" ] || here=$here/../tests/e2e
# shellcheck source=../tests/e2e/common.sh
source "$here/common.sh"
# shellcheck source=../tests/e2e/gnome_session.sh
source "$here/gnome_session.sh"

if [ $# -le 1 ]; then
  cd "$(dirname "$0")/.." || exit 1
  cmake --build --preset native --target dorvinex remote_desktop_input >/dev/null ||
    exit 1
  tries=${1:-30}
  set -- build/native/programs/linux/dorvinex build/native/tests/e2e/remote_desktop_input
  if [ "$(id -u)" -eq 0 ]; then
    # The count goes with the copies, in a file of its own.
    count=$(mktemp)
    echo "$tries" >"$count"
    chmod 644 "$count"
    run_unprivileged scripts/gnome-pointer.sh "$count" "$@"
    rc=$?
    rm -f "$count"
    exit "$rc"
  fi
  set -- "$tries" "$@"
fi

tries=$1
[ -f "$tries" ] && tries=$(cat "$tries")
program=$(realpath "$2")
input_client=$(realpath "$3")
work=$(mktemp -d)
settings_file=$work/config/dorvinex/dorvinex.ini
clock_pid="" clock=""
cleanup() {
  [ -n "$clock_pid" ] && kill "$clock_pid" 2>/dev/null
  stop_gnome_session
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

start_gnome_session "$work" "$input_client" || exit 1
point() { say move "$1" "$2"; }

# The terminal asks for mouse reports (xterm's mode 1000) and writes every byte it gets: a
# press of the left button comes as ESC [ M and a space.
presses=$work/presses
kgx -- sh -c "stty raw -echo; printf '\\033[?1000h'; exec cat >'$presses'" >/dev/null 2>&1 &
wait_for 10 test -e "$presses" || exit 1
sleep 2
press_count() { grep -ao $'\e\\[M ' "$presses" | wc -l; }

write_settings <<'EOF'
[wx]
wx=400
[wy]
wy=300
EOF
"$program" >"$work/clock.log" 2>&1 &
clock_pid=$!
find_clock() {
  clock=$(xdotool search --classname '^dorvinex$' 2>/dev/null | head -1)
  [ -n "$clock" ] && mapped
}
wait_for find_clock || {
  echo "the clock did not start"
  exit 1
}

ms_until() {
  local started=${EPOCHREALTIME//[.,]/}
  until "$@" >/dev/null 2>&1; do
    ((${EPOCHREALTIME//[.,]/} - started > 3000000)) && return 1
    sleep 0.005
  done
  echo $(((${EPOCHREALTIME//[.,]/} - started) / 1000))
}
# Counts, while the file "watching" is there, each time the clock is mapped anew, into "shown".
watch_maps() {
  local last=IsUnMapped state shown=0
  while [ -e "$work/watching" ]; do
    state=$(map_state "$clock")
    [ "$state" = IsViewable ] && [ "$last" != IsViewable ] && shown=$((shown + 1))
    last=$state
  done
  echo "$shown" >"$work/shown"
}
# A hand's moves over the clock's place: STEPS moves EVERY seconds apart.
wander() { # steps every
  local step
  for ((step = 0; step < $1; step++)); do
    point $((430 + (step * 7) % 60)) $((315 + (step * 3) % 25))
    sleep "$2"
  done
}

# A click at the pointer's place: true when the terminal reported it. A lost click the clock,
# shown then, took is counted in on_clock.
click_reaches_terminal() {
  local before shown=0
  before=$(press_count)
  say click left
  mapped && shown=1
  sleep 0.3
  [ "$(press_count)" -gt "$before" ] && return 0
  on_clock=$((on_clock + shown))
  return 1
}

# The times the clock is mapped while the pointer wanders over its place.
flashes_while_wandering() { # steps every
  touch "$work/watching"
  watch_maps &
  wander "$1" "$2"
  rm -f "$work/watching"
  wait $!
  cat "$work/shown"
}

lost_soon=0 lost_later=0 on_clock=0 hides=() returns=()
flashes=(0 0) flash_tries=(0 0)
for ((try = 0; try < tries; try++)); do
  point 800 600
  wait_for 3 mapped
  sleep 0.4
  # Onto the place from the terminal beside it, and away at once.
  point 430 315
  hides+=("$(ms_until unmapped || echo -)")
  point 800 600
  returns+=("$(ms_until mapped || echo -)")
  sleep 0.4
  # Onto the place again; a few moves as a hand makes, and a click.
  point 430 315
  wander 5 0.03
  click_reaches_terminal || lost_soon=$((lost_soon + 1))
  # The pointer keeps moving there; the clock must stay hidden. Then a click again.
  rate=0
  for wandering in "40 0.05" "20 0.15"; do
    # shellcheck disable=SC2086 # steps and period
    shown=$(flashes_while_wandering $wandering)
    if [ "$shown" -gt 0 ]; then
      flash_tries[rate]=$((flash_tries[rate] + 1))
      flashes[rate]=$((flashes[rate] + shown))
    fi
    rate=$((rate + 1))
  done
  click_reaches_terminal || lost_later=$((lost_later + 1))
done

figures() { printf '%s\n' "$@" | grep -x '[0-9]*' | sort -n |
  awk '{ v[NR] = $1 } END { if (NR) printf "median %d, range %d-%d ms", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
echo "tries:        $tries"
echo "clicks lost:  $lost_soon of $tries soon after the pointer came, $lost_later of $tries after 5 s of moves (the last 150 ms apart); $on_clock of them on the clock, shown then"
echo "flash-backs:  ${flashes[0]} in ${flash_tries[0]} of $tries tries with a move every 50 ms (2 s each)"
echo "              ${flashes[1]} in ${flash_tries[1]} of $tries tries with a move every 150 ms (3 s each)"
echo "hide:         $(figures "${hides[@]}") (${#hides[@]} tries)"
echo "return:       $(figures "${returns[@]}")"
