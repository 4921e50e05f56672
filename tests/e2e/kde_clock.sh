#!/usr/bin/env bash
# The Linux program in a KDE Plasma session end to end: a headless KWin with XWayland, its panel
# and tray (plasmashell), a native terminal (konsole) and an X terminal (xterm), and the real
# clock through XWayland, driven by KWin's fake pointer and keyboard as a person would: the
# focus moves by clicks on the terminals' title bars. Checked on screenshots of the compositor,
# the X server, what the terminals are typed and the settings file.
#
# usage: kde_clock.sh PATH/TO/dorvinex PATH/TO/kwin_input PATH/TO/kwin_shot PATH/TO/menu_entries
#
# Run as root (as CI does), it runs itself as an unprivileged user of its own.
# shellcheck disable=SC2317,SC2119 # conditions run through check and wait_for
set -uo pipefail

# shellcheck source=kde_session.sh
source "$(dirname "$0")/kde_session.sh"
as_test_user "$0" "$@"

program=$(realpath "$1")
input_client=$(realpath "$2")
kwin_shot=$(realpath "$3")
menu_entries=$(realpath "$4")
work=$(mktemp -d)
settings_file=$work/config/dorvinex/dorvinex.ini
input_pid="" clock_pid="" clock="" terminal_pids=()

cleanup() {
  for pid in $clock_pid $input_pid "${terminal_pids[@]}"; do
    kill "$pid" 2>/dev/null
  done
  stop_kde_session
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

# --- the session

width=1024 height=768
# KWin places the two terminals where the checks expect them: the konsole under the clock's
# stored place, the xterm partly under its right part.
mkdir -p "$work/config"
cat >"$work/config/kwinrulesrc" <<'EOF'
[General]
count=2
rules=native,x

[native]
Description=the native terminal
wmclass=konsole
wmclassmatch=2
position=0,0
positionrule=2
size=300,560
sizerule=2

[x]
Description=the X terminal
wmclass=xterm
wmclassmatch=2
position=280,140
positionrule=2
size=240,100
sizerule=2
EOF
started=$SECONDS
if ! start_kde_session "$width" "$height"; then
  fail "KWin starts headless with XWayland"
  finish
fi
echo "     KWin took $((SECONDS - started)) s to start"
check "the panel's tray is up" start_tray
echo "     the session took $((SECONDS - started)) s to start"

# One fake pointer and keyboard for the whole session, driven line by line.
coproc INPUT { "$input_client" 2>&1; }
input_pid=$INPUT_PID
say() { # a command of the input client; true once the compositor has taken it
  local answer
  echo "$*" >&"${INPUT[1]}" && read -r -t 5 answer <&"${INPUT[0]}" && [ "$answer" = ok ]
}
say move 500 400 || {
  fail "the fake pointer and keyboard are taken"
  finish
}

point() { say move "$1" "$2"; }
ctrl_down() { say keydown ctrl; }
ctrl_up() { say keyup ctrl; }
click_at() { point "$1" "$2" && say click left; }

# A screen pixel as the compositor shows it, as rrggbb.
pixel() { "$kwin_shot" "$1" "$2" 1 1 2>/dev/null | tail -c 3 | od -An -tx1 | tr -d ' \n'; }
pixel_is() { [ "$(pixel "$1" "$2")" = "$3" ]; }
screenshot() { # name: the whole screen, as a PPM in the test's folder
  "$kwin_shot" 0 0 "$width" "$height" >"$work/$1.ppm" 2>/dev/null
}

# The terminals write what they are typed into files. The focus moves between them by a click
# on a title bar, as a person moves it.
typed=$work/typed xtyped=$work/xtyped
QT_QPA_PLATFORM=wayland konsole --separate --nofork -e sh -c "cat >'$typed'" >/dev/null 2>&1 &
terminal_pids+=($!)
xterm -geometry 30x5 -e sh -c "cat >'$xtyped'" >/dev/null 2>&1 &
terminal_pids+=($!)
konsole_title=(150 12) xterm_title=(420 158)
focus_konsole() { click_at "${konsole_title[@]}"; }
focus_xterm() { click_at "${xterm_title[@]}"; }
typed_arrives() { wait_for 3 grep -q "$2" "$1"; }
typing_reaches() { # file word: typed into the session, arrives in that terminal
  say type "$2" && say key enter && typed_arrives "$1" "$2"
}
# The terminals are up once their windows show: typing after a click on each lands there.
sleep 2
focus_xterm
check "typing reaches the X terminal after a click on its title" wait_for 10 typing_reaches "$xtyped" one
focus_konsole
check "typing reaches the native terminal after a click on its title" wait_for 10 typing_reaches "$typed" one
background=$(pixel 210 160)
xterm_background=$(pixel 400 220)
screenshot terminals

stop_clock() { kill "$clock_pid" 2>/dev/null && wait "$clock_pid" 2>/dev/null; clock_pid=""; }
stop_clock
finish
