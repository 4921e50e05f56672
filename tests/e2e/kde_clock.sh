#!/usr/bin/env bash
# The Linux program in a KDE Plasma session end to end: a headless KWin with XWayland, its panel
# and tray (plasmashell), a native terminal (konsole) and an X terminal (xterm), and the real
# clock through XWayland, driven by KWin's fake pointer and keyboard as a person would: the
# focus moves by clicks on the terminals' title bars. Checked on screenshots of the compositor,
# the X server, what the terminals are typed and the settings file.
#
# usage: kde_clock.sh PATH/TO/dorvinex PATH/TO/kwin_input PATH/TO/kwin_shot PATH/TO/menu_entries \
#          PATH/TO/map_watch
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
map_watch=$(realpath "$5")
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
# A click on the title, then typing; tried again until the terminal's window is up.
click_and_type() { # title-x title-y file word
  click_at "$1" "$2" && typing_reaches "$3" "$4"
}
check "typing reaches the X terminal after a click on its title" \
  wait_for 20 click_and_type "${xterm_title[@]}" "$xtyped" one
check "typing reaches the native terminal after a click on its title" \
  wait_for 20 click_and_type "${konsole_title[@]}" "$typed" one
background=$(pixel 210 160)
under_clock_right=$(pixel 310 190)

# --- the clock from a stored place, over the native terminal and partly over the X terminal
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
check "the clock starts and shows its window" wait_for find_clock
check "at its stored place, not where KWin would put it" wait_for is_placed 135x61+200+150
check "the face shows over the native terminal" wait_for not pixel_is 223 165 "$background"
face=$(pixel 223 165)
face_right=$(pixel 310 190)
check "and over the X terminal" not test "$face_right" = "$under_clock_right"
check "the band outside the shape shows the native terminal" pixel_is 201 151 "$background"
check "the keyboard stays with the native terminal" typing_reaches "$typed" two
# The clock's right part lies over the X terminal's window, which a click on its title raises.
focus_xterm
check "it stays above the focused X terminal" for_a_second pixel_is 310 190 "$face_right"
check "which has the keyboard" typing_reaches "$xtyped" two
xterm_window=$(xdotool search --classname '^xterm$' | head -1)
check "and on top of the X stacking order" above "$clock" "$xterm_window"
focus_konsole
check "it stays above the focused native terminal" for_a_second pixel_is 223 165 "$face"
check "which has the keyboard" typing_reaches "$typed" three

# --- hiding, and coming back over the native terminal
hide_ms() { # x y: moves onto the clock there, prints how long it took to hide
  local started
  point "$1" "$2"
  started=${EPOCHREALTIME//[.,]/}
  wait_for 3 unmapped || return 1
  echo $(((${EPOCHREALTIME//[.,]/} - started) / 1000))
}
return_ms() { # x y: moves off the clock there, prints how long it took to come back
  local started
  point "$1" "$2"
  started=${EPOCHREALTIME//[.,]/}
  wait_for 3 mapped || return 1
  echo $(((${EPOCHREALTIME//[.,]/} - started) / 1000))
}
point 100 300
if hidden_ms=$(hide_ms 240 180); then
  pass "it hides under the pointer"
  echo "     hid $hidden_ms ms after the pointer came onto it"
else
  fail "it hides under the pointer"
fi
check "the native terminal shows in its place" wait_for 2 pixel_is 223 165 "$background"
if back_ms=$(return_ms 100 300); then
  pass "it comes back once the pointer has left over the native terminal"
  echo "     came back $back_ms ms after the pointer moved on"
else
  fail "it comes back once the pointer has left over the native terminal"
fi
check "the keyboard is still with the native terminal" typing_reaches "$typed" four

# While the pointer moves over the hidden clock's place above the native terminal, a move every
# 60 ms, as a slow hand moves it, the clock never flashes back.
point 240 180
wait_for 3 unmapped
"$map_watch" dorvinex >"$work/maps" &
watch_pid=$!
sleep 0.2
for ((step = 0; step < 40; step++)); do
  point $((215 + step * 11 % 100)) $((160 + step * 7 % 40))
  sleep 0.06
done
kill "$watch_pid"
wait "$watch_pid" 2>/dev/null
check "it stays hidden under a pointer moving slowly over its place" not grep -q '^map' "$work/maps"

# --- a plain press never moves it, also once it came back under a pointer at rest there
plain_press_stays() { # x y: rests there after the clock hid, then presses and drags
  local step
  point 100 300
  wait_for 3 mapped
  point "$1" "$2"
  wait_for 3 unmapped
  sleep 1.5
  mapped && echo "     the clock came back under the pointer at rest"
  say press left
  for ((step = 1; step <= 5; step++)); do
    point $(($1 + step * 10)) $(($2 + step * 8))
    sleep 0.03
  done
  say release left
  point 100 300
  wait_for 3 mapped && is_placed 135x61+200+150 && stored_place_is 200 150
}
check "a plain press on the clock's place never moves it" plain_press_stays 230 170
check "nor a second time" plain_press_stays 250 190
# KWin hands the next press to a clock that came back under the pointer at rest: a click
# there sends it away at once, so that the next one reaches the native terminal.
point 100 300
wait_for 3 mapped
point 240 185
wait_for 3 unmapped
wait_for 3 mapped
say click left
check "a click on the clock come back under the pointer at rest hides it" wait_for 1 unmapped
focus_konsole

# --- the menu, opened with Ctrl and the right button
menu_window() {
  local w
  for w in $(xwininfo -root -children | awk '/"dorvinex"/ && !/1x1/ { print $1 }'); do
    if [ "$((w))" != "$((clock))" ] && [ "$(map_state "$w")" = IsViewable ]; then
      echo "$w"
      return 0
    fi
  done
  return 1
}
close_menu() { say key escape && point 100 300 && say click left && wait_for 3 not menu_window; }
# Ctrl and the right button on the clock there, with the X terminal holding the keyboard so
# that XWayland sees Ctrl.
open_clock_menu() { # x y
  focus_xterm
  point 100 300
  wait_for 3 mapped
  ctrl_down
  point $(($1 - 1)) $(($2 - 1))
  point "$1" "$2"
  say click right
  ctrl_up
  wait_for 3 menu_window
}
check "Ctrl and the right button open the clock's menu" open_clock_menu 230 170
check "a click on the native terminal closes it" close_menu
# The X terminal under the clock's right part, focused again after the native one: a press
# there is the clock's, though the focus put the X terminal on top of the X order.
focus_konsole
check "on the part over the X terminal, focused again, they open the menu too" \
  open_clock_menu 315 195
close_menu

# --- a Ctrl drag, with the X terminal holding the keyboard so that XWayland sees Ctrl
# WORKAROUND: XWayland 22.1 hands X clients keys only while an X window has the keyboard.
focus_xterm
point 100 300
wait_for 3 mapped
ctrl_down
point 239 179
point 240 180
say press left
sleep 0.1
for ((step = 1; step <= 10; step++)); do
  point $((240 + step * 10)) $((180 + step * 10))
  sleep 0.03
done
say release left
ctrl_up
check "a Ctrl drag moves the window" wait_for is_placed 135x61+300+250
check "the press stores the place it was dragged to" wait_for stored_place_is 300 250
focus_konsole
point 100 300

# --- the tray: the icon in the panel, its menu as the panel draws it, its left press
# The icon's picture shares the clock's face colour: its place is where the panel shows that.
panel_top=$((height - 40))
tray_icon_place() { # the middle of the icon's face, as X Y
  "$kwin_shot" 0 "$panel_top" "$width" 40 2>/dev/null | tail -c $((width * 40 * 3)) |
    od -An -v -tx1 -w3 | tr -d ' ' | awk -v face="$face" -v w="$width" -v top="$panel_top" '
      $0 == face { x = (NR - 1) % w; y = int((NR - 1) / w)
        if (!n++) { l = r = x; t = b = y }
        if (x < l) l = x; if (x > r) r = x; if (y < t) t = y; if (y > b) b = y }
      END { if (!n) exit 1; print int((l + r) / 2), top + int((t + b) / 2) }'
}
# The area above the icon, where a menu opens, as a digest of its pixels.
above_icon() { "$kwin_shot" $((icon_x - 150)) $((panel_top - 300)) 300 300 2>/dev/null | md5sum; }
menu_above_icon() { [ "$(above_icon)" != "$plain_area" ]; }
if icon_place=$(wait_for 5 tray_icon_place && tray_icon_place); then
  pass "the tray icon shows in the panel"
  read -r icon_x icon_y <<<"$icon_place"
  sleep 3
  check "and stays there" wait_for 1 tray_icon_place
  plain_area=$(above_icon)
  point "$icon_x" "$icon_y"
  say click left
  check "a left press on the tray icon hides the clock" wait_for 3 unmapped
  say click left
  check "the next left press shows it again" wait_for 3 mapped
  # The panel draws the menu the item exports; its first entry is the clock menu's first.
  say click right
  check "a right press on the tray icon opens a menu above it" wait_for 3 menu_above_icon
  sleep 0.5
  unchecked_menu=$(above_icon)
  say key down
  say key enter
  check "its first entry, Resize mode, runs as in the clock's own menu" \
    wait_for 3 shape_is 134x60+0+0
  check "the menu is gone after the choice" wait_for 3 not menu_above_icon
  # Opened again, the menu shows the entry's new check mark.
  say click right
  wait_for 3 menu_above_icon
  sleep 0.5
  check "opened again, it shows Resize mode checked" not test "$(above_icon)" = "$unchecked_menu"
  say key escape
  check "Esc closes it" wait_for 3 not menu_above_icon
else
  fail "the tray icon shows in the panel"
fi
point 100 300
focus_konsole

point 100 300

# --- the size warning: a drag of the frame below the smallest width, the native terminal
# holding the keyboard
warning_boxes() { xdotool search --onlyvisible --name '^warning$' 2>/dev/null; }
one_warning_box() { [ "$(warning_boxes | wc -l)" -eq 1 ]; }
no_warning_box() { [ -z "$(warning_boxes)" ]; }
# The box shows on the screen as it draws itself: its middle's pixel on the compositor's
# screenshot is the one in its own window's contents.
box_shows() {
  local box w h l t
  box=$(warning_boxes | head -1) && [ -n "$box" ] || return 1
  IFS='x+' read -r w h l t <<<"$(placed "$box")"
  [ "$(pixel $((l + w / 2)) $((t + h / 2 + 10)))" = \
    "$(import -window "$box" -crop "1x1+$((w / 2))+$((h / 2 + 10))" -depth 8 txt:- 2>/dev/null |
      grep -o '#[0-9A-F]\{6\}' | sed -n 1p | tr -d '#' | tr 'A-F' 'a-f')" ]
}
read -r left top < <(placed | tr 'x+' '  ' | awk '{ print $3, $4 }')
point 100 300
wait_for 3 mapped
point $((left + 133)) $((top + 30))
say press left
for ((step = 1; step <= 6; step++)); do
  sleep 0.1
  point $((left + 133 - step * 20)) $((top + 30))
done
say release left
check "a drag below the smallest width gives one warning box" wait_for 3 one_warning_box
check "it shows above everything" wait_for 3 box_shows
say key enter
check "it takes the keyboard: Enter closes it" wait_for 3 no_warning_box
check "and the native terminal got no Enter" not grep -qx '' "$typed"
point 100 300

stop_clock() { kill "$clock_pid" 2>/dev/null && wait "$clock_pid" 2>/dev/null; clock_pid=""; }
stop_clock
finish
