#!/usr/bin/env bash
# The Linux program in a GNOME Shell session end to end: a headless gnome-shell with XWayland,
# a native terminal (GNOME Console) and an X terminal (xterm), the tray's extension, and the
# real clock through XWayland, driven by the pointer and keys of mutter's remote desktop as a
# person would, checked on the shell's screenshots, its own list of windows, the X server and
# the settings file.
#
# usage: gnome_clock.sh PATH/TO/dorvinex PATH/TO/remote_desktop_input PATH/TO/menu_entries
#
# gnome-shell runs as an unprivileged user: run as root (as CI does), the test runs itself as
# one (see run_unprivileged).
# shellcheck disable=SC2317,SC2119 # conditions run through check and wait_for
set -uo pipefail

# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
# shellcheck source=gnome_session.sh
source "$(dirname "$0")/gnome_session.sh"

if [ "$(id -u)" -eq 0 ]; then
  run_unprivileged "$0" "$@"
  exit $?
fi

program=$(realpath "$1")
input_client=$(realpath "$2")
menu_entries=$(realpath "$3")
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

if ! start_gnome_session "$work" "$input_client" tray; then
  fail "gnome-shell starts headless with XWayland, PipeWire and the remote desktop"
  finish
fi

point() { say move "$1" "$2"; }
ctrl_down() { say keydown ctrl; }
ctrl_up() { say keyup ctrl; }

# The shell's windows from the bottom of its stacking order to the top, one a line, with tabs
# between: class, x, y, width, height, whether it has the keyboard, title.
shell_windows() {
  shell_eval 'global.get_window_actors().filter(a => a.visible).map(a => {
    let w = a.meta_window, r = w.get_frame_rect();
    return [w.get_wm_class(), r.x, r.y, r.width, r.height, w.has_focus(), w.get_title()].join("\t");
  }).join("\n")' | sed 's/\\n/\n/g; s/\\t/\t/g; s/\\"/"/g'
}
# The place of the shell's window of that class, as X Y WIDTH HEIGHT.
frame_of() { shell_windows | awk -F '\t' -v c="$1" '$1 == c { print $2, $3, $4, $5; exit }' | grep .; }
# The top window of the shell's stacking order has that title.
on_top_is() { [ "$(shell_windows | tail -1 | cut -f 7)" = "$1" ]; }
focused_is() { [ "$(shell_windows | awk -F '\t' '$6 == "true" { print $1 }')" = "$1" ]; }
# The window with that title has the keyboard.
titled_focused() { shell_windows | awk -F '\t' -v t="$1" '$7 == t && $6 == "true"' | contains .; }
# The first window lies above the second in the shell's stacking order.
stacked_above() { # class class
  shell_windows | awk -F '\t' -v a="$1" -v b="$2" '$1 == a { ia = NR } $1 == b { ib = NR }
    END { exit !(ia && ib && ia > ib) }'
}
# A press of the left button at that place, as a person gives a window the keyboard.
click_at() { point "$1" "$2" && say click left; }

# --- the terminals: the native one writes what it is typed into a file
typed=$work/typed
kgx -- sh -c "cat >'$typed'" >/dev/null 2>&1 &
check "the native terminal opens" wait_for test -e "$typed"
wait_for frame_of org.gnome.Console
read -r console_x console_y console_w _ <<<"$(frame_of org.gnome.Console)"
# Its title bar, where a press gives it the keyboard.
console_title="$((console_x + console_w / 2 + 60)) $((console_y + 20))"
typed_arrives() { wait_for 3 grep -q "$1" "$typed"; }
typing_reaches_console() { say type "$1" && say key enter && typed_arrives "$1"; }
# Its shell takes a moment after the window shows: a person types once it answers.
check "typing reaches the native terminal" wait_for 10 typing_reaches_console one

# The X terminal lies partly under the clock's place, to its lower left, and beside the
# native terminal, where a press can reach it.
xterm -geometry 30x5+150+215 >/dev/null 2>&1 &
check "the X terminal opens" wait_for frame_of XTerm
# A place in its body, clear of the clock, where a press gives it the keyboard.
xterm_body() {
  local x y w h
  read -r x y w h <<<"$(frame_of XTerm)" && echo "$((x + 20)) $((y + h - 15))"
}
# shellcheck disable=SC2086 # the place is two words
click_at $console_title
check "a press on its title bar gives the native terminal the keyboard" \
  wait_for focused_is org.gnome.Console
background=$(pixel 320 280)
# Where the clock's face will lie over the X terminal.
xterm_colour=$(pixel 320 232)

# --- the clock from a stored place
write_settings <<'EOF'
[wx]
wx=300
[wy]
wy=180
EOF
"$program" >"$work/clock.log" 2>&1 &
clock_pid=$!
find_clock() {
  clock=$(xdotool search --classname '^dorvinex$' 2>/dev/null | head -1)
  [ -n "$clock" ] && mapped
}
check "the clock starts and shows its window" wait_for find_clock
check "at its stored place" wait_for is_placed 135x61+300+180
check "the face shows over the native terminal" wait_for not pixel_is 323 195 "$background"
face=$(pixel 323 195)
check "and over the X terminal" not pixel_is 320 232 "$xterm_colour"
check "the band outside the shape shows the terminal, not black" pixel_is 301 181 "$background"
check "it stays above the native terminal" stacked_above dorvinex org.gnome.Console
check "and above the X terminal" stacked_above dorvinex XTerm
check "the keyboard stays with the native terminal" typing_reaches_console two

# --- hiding under the pointer and coming back, with the latencies
# Milliseconds until the condition holds, polled every 5 ms, up to 3 s; fails past that.
ms_until() {
  local started=${EPOCHREALTIME//[.,]/} now
  until "$@" >/dev/null 2>&1; do
    now=${EPOCHREALTIME//[.,]/}
    ((now - started > 3000000)) && return 1
    sleep 0.005
  done
  echo $(((${EPOCHREALTIME//[.,]/} - started) / 1000))
}
# The pointer leaves at once after the hide, before the clock's check of a pointer it no longer
# sees can run.
hide_ms=() back_ms=()
for ((try = 0; try < 3; try++)); do
  point 600 500
  wait_for 3 mapped
  sleep 0.3
  point $((330 + try * 5)) 210
  hide_ms+=("$(ms_until unmapped)")
  point 600 500
  back_ms+=("$(ms_until mapped)")
done
echo "     hid in ${hide_ms[*]} ms, came back in ${back_ms[*]} ms"
every_below() { # limit values...
  local limit=$1 value
  shift
  for value; do [[ $value =~ ^[0-9]+$ ]] && ((value < limit)) || return 1; done
}
check "it hides under the pointer each time" every_below 1000 "${hide_ms[@]}"
check "and comes back once the pointer has left over the native terminal" \
  every_below 1500 "${back_ms[@]}"
check "the keyboard is still with the native terminal" typing_reaches_console three

# --- a plain press never moves it, also when it came back under a resting pointer: the pointer
# goes onto its place over the native terminal and rests; whatever lies under it then takes a
# press and a drag
plain_drag() { # x y
  point "$1" "$2"
  sleep 1.5
  check "the clock came back under the pointer resting at $1 $2" mapped
  say press left
  for ((step = 1; step <= 6; step++)); do
    point $(($1 + step * 10)) $(($2 + step * 8))
    sleep 0.03
  done
  say release left
  point 600 500
  wait_for 3 mapped
}
for place in "340 215" "400 200"; do
  # shellcheck disable=SC2086 # the place is two words
  plain_drag $place
  check "a plain drag from $place leaves it where it was" is_placed 135x61+300+180
  check "and its stored place too" stored_place_is 300 180
done
# shellcheck disable=SC2086
click_at $console_title

# --- a Ctrl drag, with the X terminal holding the keyboard so that XWayland sees Ctrl
# Presses on the shown clock at X Y with Ctrl held; the pointer comes onto it from beside.
ctrl_press() { # x y button
  point $(($1 - 1)) $(($2 - 1))
  ctrl_down
  wait_for 3 mapped
  point "$1" "$2"
  say press "$3"
}
# shellcheck disable=SC2046 # the place is two words
click_at $(xterm_body)
check "a press on the X terminal gives it the keyboard" wait_for focused_is XTerm
ctrl_press 330 200 left
sleep 0.1
for ((step = 1; step <= 10; step++)); do
  point $((330 - step * 8)) $((200 + step * 5))
  sleep 0.03
done
say release left
ctrl_up
check "a Ctrl drag moves the window" wait_for is_placed 135x61+220+230
check "the press stores the place it was dragged to" wait_for stored_place_is 220 230
# The pointer leaves the clock, under which it would hide, at the release.
point 600 500
check "it stays above the X terminal it now covers" wait_for 3 pixel_is 243 245 "$face"

# --- the menu: Ctrl and the right button on the clock, over the X terminal that was focused
# again after the native one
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
# shellcheck disable=SC2086
click_at $console_title
wait_for focused_is org.gnome.Console
# shellcheck disable=SC2046 # the place is two words
click_at $(xterm_body)
wait_for focused_is XTerm
check "the clock stays above the X terminal focused again in the X stacking order too" \
  wait_for 2 above "$clock" "$(xdotool search --class '^XTerm$' | head -1)"
open_clock_menu() { # x y: on the clock, over the X terminal
  ctrl_press "$1" "$2" right
  say release right
  ctrl_up
}
open_clock_menu 300 260
check "Ctrl and the right button there open the clock's menu, not the X terminal's" \
  wait_for 3 menu_window
say key escape
check "Escape closes it" wait_for 3 not menu_window
check "the menu kept the clock's place" is_placed 135x61+220+230

# Chooses the entry with that caption in the open menu: the pointer onto the menu's top entry,
# which lights it, then Down to the entry and Enter.
pick_in_open_menu() { # caption
  local menu place menu_left menu_top n
  place=$(entry_place "$1") && menu=$(wait_for 3 menu_window && menu_window) || return 1
  read -r menu_left menu_top < <(xwininfo -id "$menu" | awk '/Absolute upper-left X/ { x = $NF }
    /Absolute upper-left Y/ { y = $NF } END { print x, y }')
  point $((menu_left + 30)) $((menu_top + 12))
  point $((menu_left + 31)) $((menu_top + 12))
  for ((n = 1; n < place; n++)); do say key down || return 1; done
  say key enter
}

# --- Resize mode: a drag below the smallest size gives a
# warning box that comes up above everything and takes the keyboard
open_clock_menu 300 260
pick_in_open_menu "Resize mode"
check "Resize mode shows the whole window" wait_for 3 shape_is 134x60+0+0
# shellcheck disable=SC2086
click_at $console_title
wait_for focused_is org.gnome.Console
warning_boxes() { xdotool search --onlyvisible --name '^warning$' 2>/dev/null | wc -l; }
no_warning_box() { [ "$(warning_boxes)" -eq 0 ]; }
# Presses the frame at X Y, moves by DX DY every 0.1 s for STEPS steps, and releases at the
# last place.
frame_drag() { # x y dx dy steps
  local x=$1 y=$2 i
  # A release over the body hides the clock; a person goes for the next edge once it is back.
  point 600 500
  wait_for 3 for_a_second mapped
  point $((x - 1)) "$y"
  point "$x" "$y"
  say press left
  for ((i = 1; i <= $5; i++)); do
    sleep 0.1
    x=$((x + $3)) y=$((y + $4))
    point "$x" "$y"
  done
  say release left
}
no_warning_box || fail "no warning box inside the limits"

# The right edge inwards, below the smallest width.
before=$(wc -c <"$typed")
read -r left top < <(placed | tr 'x+' '  ' | awk '{ print $3, $4 }')
frame_drag $((left + 132)) $((top + 30)) -30 0 4
warning_up() { shell_windows | cut -f 7 | contains -x warning; }
check "a drag below the smallest width gives a warning box" wait_for 3 warning_up
# Above every window but the clock itself, which stays on top of all.
box_above_all() {
  shell_windows | awk -F '\t' '$7 == "warning" { box = NR } $7 != "dorvinex" && $4 > 1 { top = NR }
    END { exit !(box && box == top) }'
}
check "the box comes up above every other window" wait_for 2 box_above_all
check "the box has the keyboard" wait_for 2 titled_focused warning
say key enter
check "Enter closes it" wait_for 3 no_warning_box
check "Enter went to the box, not to the native terminal" test "$(wc -c <"$typed")" = "$before"
check "the window falls back to the smallest size" wait_for 3 is_placed "40x61+$left+$top"

# --- the tray: the icon stays in the top bar, and its menu, which the shell draws from the
# clock's, shows the clock's entries and marks and runs their commands. (The shell's extension
# opens the menu at a left press too, and activates the item at a double press.)
indicators='Object.entries(Main.panel.statusArea).filter(([k, v]) =>
  k.toLowerCase().includes("appindicator") && v.visible).map(([k, v]) => v)'
# The middle of an actor on the screen, as X Y.
middle='a => { let [x, y] = a.get_transformed_position(), [w, h] = a.get_transformed_size();
  return Math.round(x + w / 2) + " " + Math.round(y + h / 2); }'
tray_button() { shell_eval "$indicators.map($middle).join(\";\")" | grep -x '[0-9]* [0-9]*'; }
tray_menu_open() { [ "$(shell_eval "$indicators.some(v => v.menu.isOpen)")" = true ]; }
# The entry of the open menu with that caption: its place, or whether it shows a check mark.
tray_entries() { # caption
  echo "$indicators.flatMap(v => v.menu._getMenuItems()).filter(i => i.label &&
    i.label.text === \"$1\")"
}
tray_entry() { shell_eval "$(tray_entries "$1").map($middle).join(\";\")" | grep -x '[0-9]* [0-9]*'; }
tray_entry_checked() {
  [ "$(shell_eval "$(tray_entries "$1").some(i => i._ornament === imports.ui.popupMenu.Ornament.CHECK)")" = true ]
}
if wait_for 5 tray_button; then
  sleep 2
  check "the tray icon stays in the top bar" wait_for 1 tray_button
  read -r icon_x icon_y <<<"$(tray_button)"
  point "$icon_x" "$icon_y"
  say click right
  check "a right press on the tray icon opens its menu" wait_for 3 tray_menu_open
  check "the menu holds the clock's entries" wait_for 2 tray_entry "Font Setting ..."
  check "with the check mark of Resize mode, which is on" tray_entry_checked "Resize mode"
  shape_before=$(xwininfo -id "$clock" -shape | awk '/Window shape extents/ { print $4 }')
  # shellcheck disable=SC2046 # the place is two words
  click_at $(tray_entry "Resize mode")
  check "choosing Resize mode there leaves Resize mode" wait_for 3 not shape_is "$shape_before"
  check "and the menu closes" wait_for 3 not tray_menu_open
  point "$icon_x" "$icon_y"
  say click right
  wait_for 3 tray_menu_open
  check "the mark is gone when the menu opens again" not tray_entry_checked "Resize mode"
  say key escape
  check "Escape closes the tray's menu" wait_for 3 not tray_menu_open
else
  fail "the tray icon shows in the top bar"
fi

stop_clock() {
  kill "$clock_pid" 2>/dev/null && wait "$clock_pid" 2>/dev/null
  clock_pid=""
}
stop_clock
finish
