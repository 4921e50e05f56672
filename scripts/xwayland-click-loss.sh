#!/usr/bin/env bash
# Measures how many clicks meant for a native Wayland window under the hidden clock's place
# reach it, with the Linux program running through XWayland in a headless sway. Each try: the
# pointer comes onto the clock, which hides; it wanders over the place above a native terminal
# for a while, as a hand does on its way to a target there, settles there one pixel at a time,
# slower and slower (60 to 220 ms apart), stops, and after a pause clicks. The terminal reports
# the clicks it gets (mouse reporting on); a click it does not get went to the clock, or to the
# program's pointer check. The pauses run from 0 to 500 ms. Then a slow hand sweeps the place,
# and the sweeps in which the clock came back under it are counted. Not a test: it only reports.
#
# usage: scripts/xwayland-click-loss.sh [TRIES [PROGRAM]]   (default 30, the native build)
#
# sway refuses to run as root: run as root, the script copies what it needs to a folder of an
# unprivileged user of its own and runs itself as that user.
# shellcheck disable=SC2034 # settings_file is the one common.sh writes
set -uo pipefail

if [ "$(id -u)" -eq 0 ] && [ -z "${CLICK_LOSS_STAGE:-}" ]; then
  cd "$(dirname "$0")/.." || exit 1
  bash scripts/install-deps.sh || exit 1
  [ -f build/native/CMakeCache.txt ] || cmake --preset native >/dev/null
  cmake --build --preset native --target dorvinex virtual_input >/dev/null || exit 1
  program=${2:-build/native/programs/linux/dorvinex}
  user=dorvinex-e2e
  id "$user" >/dev/null 2>&1 ||
    useradd --system --no-create-home --shell /usr/sbin/nologin "$user" || exit 1
  stage=$(mktemp -d)
  trap 'rm -rf "$stage"' EXIT
  cp "$program" build/native/tests/e2e/virtual_input "$0" tests/e2e/common.sh \
    tests/e2e/virtual-display.sh "$stage/" || exit 1
  chown -R "$user:" "$stage"
  chmod 755 "$stage"
  cd "$stage" || exit 1
  setpriv --reuid="$user" --regid="$(id -g "$user")" --init-groups \
    env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$stage" LANG=C.UTF-8 CLICK_LOSS_STAGE=1 \
    bash "$stage/$(basename "$0")" "${1:-30}" "$stage/$(basename "$program")"
  exit $?
fi

tries=${1:-30}
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${2:-$here/dorvinex}")
input_client=$here/virtual_input
work=$(mktemp -d)
settings_file=$work/config/dorvinex/dorvinex.ini
export XDG_RUNTIME_DIR=$work/run HOME=$work XDG_CONFIG_HOME=$work/config
mkdir -m 700 "$XDG_RUNTIME_DIR"
sway_pid="" input_pid="" clock_pid="" clock=""
cleanup() {
  for pid in $clock_pid $input_pid $sway_pid; do
    kill "$pid" 2>/dev/null
  done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# shellcheck source=../tests/e2e/common.sh disable=SC1091
source "$here/common.sh"

width=1024 height=768
cat >"$work/sway.config" <<EOF
xwayland enable
output HEADLESS-1 resolution ${width}x${height} position 0 0
default_border none
exec sh -c 'echo "\$DISPLAY" >"\$XDG_RUNTIME_DIR/x-display"'
EOF
WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  sway -c "$work/sway.config" >"$work/sway.log" 2>&1 &
sway_pid=$!
sway_ready() { [ -s "$XDG_RUNTIME_DIR/x-display" ] && ls "$XDG_RUNTIME_DIR"/wayland-* >/dev/null; }
wait_for 20 sway_ready || {
  echo "sway does not start" >&2
  exit 1
}
WAYLAND_DISPLAY=$(basename "$(ls "$XDG_RUNTIME_DIR"/wayland-? | head -1)")
DISPLAY=$(cat "$XDG_RUNTIME_DIR/x-display")
SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock)
export WAYLAND_DISPLAY DISPLAY SWAYSOCK

coproc INPUT { "$input_client" "$width" "$height" 2>&1; }
input_pid=$INPUT_PID
say() {
  local answer
  echo "$*" >&"${INPUT[1]}" && read -r -t 5 answer <&"${INPUT[0]}" && [ "$answer" = ok ]
}
point() { say move "$1" "$2"; }
point 500 550 || {
  echo "no virtual pointer" >&2
  exit 1
}

# The native terminal fills the screen and writes each press and release it is given, six
# bytes each, into a file.
clicks=$work/clicks
: >"$clicks"
foot sh -c "printf '\\033[?1000h'; stty raw -echo; exec cat >'$clicks'" >/dev/null 2>&1 &
foot_shown() { swaymsg -t get_tree | contains '"app_id": "foot"'; }
wait_for foot_shown
sleep 1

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
  echo "the clock does not start" >&2
  exit 1
}
clicks_seen() { stat -c %s "$clicks"; }
# A click's press and release reached the terminal.
arrived() { [ "$(clicks_seen)" -ge $(($1 + 12)) ]; }

pauses=(0 100 200 300 400 500)
declare -A lost_at tried_at
lost=0 shown_lost=0
for ((try = 0; try < tries; try++)); do
  pause=${pauses[try % ${#pauses[@]}]}
  point 500 550
  wait_for 3 mapped
  sleep 0.3
  # Onto the clock's face from outside, where XWayland sees the pointer.
  point 190 180
  point 240 175
  wait_for 2 unmapped
  # Over the place for about 0.6 s, 30 ms a step, to a target that differs from try to try;
  # there the hand settles, one pixel at a time, slower and slower, and clicks after a pause.
  for ((step = 0; step < 20; step++)); do
    x=$((230 + (step * 7 + try * 3) % 80)) y=$((165 + (step * 3 + try) % 30))
    point "$x" "$y"
    sleep 0.03
  done
  for gap in 0.06 0.10 0.14 0.18 0.22; do
    sleep "$gap"
    x=$((x + 1))
    point "$x" "$y"
  done
  stopped=${EPOCHREALTIME//[.,]/}
  sleep "$(printf '0.%03d' "$pause")"
  before=$(clicks_seen)
  was_shown=0
  mapped && was_shown=1
  say click left
  wait_for 1 arrived "$before"
  wait_for 3 mapped
  echo "try $try: pause $pause ms, shown at the click: $was_shown, back $(((${EPOCHREALTIME//[.,]/} - stopped) / 1000)) ms after the stop, clicks $(clicks_seen)"
  tried_at[$pause]=$((${tried_at[$pause]:-0} + 1))
  if ! arrived "$before"; then
    lost=$((lost + 1))
    lost_at[$pause]=$((${lost_at[$pause]:-0} + 1))
    [ "$was_shown" = 1 ] && shown_lost=$((shown_lost + 1))
  fi
done
echo "clicks lost: $lost of $tries ($shown_lost of them while the clock was shown under the pointer)"
for pause in "${pauses[@]}"; do
  echo "  after a ${pause} ms pause: ${lost_at[$pause]:-0} of ${tried_at[$pause]:-0} lost"
done

# A slow hand: 3 s over the hidden clock's place, a move every 60 ms and a look at the clock,
# which should stay hidden throughout. Counts the sweeps in which it came back under the pointer.
flashed=0 sweeps=$(((tries + 2) / 3))
for ((sweep = 0; sweep < sweeps; sweep++)); do
  point 500 550
  wait_for 3 mapped
  sleep 0.3
  point 190 180
  point 240 175
  wait_for 2 unmapped
  came_back=0
  for ((step = 0; step < 50; step++)); do
    point $((230 + (step * 5 + sweep * 7) % 80)) $((165 + (step * 2 + sweep) % 30))
    sleep 0.06
    mapped && came_back=1
  done
  flashed=$((flashed + came_back))
done
echo "a slow hand (a move every 60 ms for 3 s): the clock came back under it in $flashed of $sweeps sweeps"
