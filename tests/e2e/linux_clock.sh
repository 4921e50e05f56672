#!/usr/bin/env bash
# The Linux program end to end: starts the real binary on private virtual X displays and drives
# it from outside as a person would (pointer, keys, tray, clipboard), checking what the screen
# and the settings file show. Every wait polls for its condition with a time limit.
#
# usage: linux_clock.sh PATH/TO/dorvinex PATH/TO/clipboard_keeper PATH/TO/menu_entries \
#   PATH/TO/selection_holder
# shellcheck disable=SC2317,SC2119 # conditions run through check and wait_for
set -uo pipefail

program=$(realpath "$1")
keeper=$(realpath "$2")
menu_entries=$(realpath "$3")
selection_holder=$(realpath "$4")
work=$(mktemp -d)
settings_file=$work/config/dorvinex/dorvinex.ini
display_pid=""
wm_pid=""
tray_pid=""
keeper_pid=""
holder_pid=""
clock_pid=""
clock=""

cleanup() {
  for pid in $clock_pid $holder_pid $keeper_pid $tray_pid $wm_pid $display_pid; do
    kill "$pid" 2>/dev/null
  done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

start_display() {
  start_virtual_display || {
    fail "the virtual display starts"
    finish
  }
  display_pid=$xvfb_pid
}

stop_display() {
  stop_clock
  for pid in $keeper_pid $tray_pid $wm_pid $display_pid; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  keeper_pid="" tray_pid="" wm_pid="" display_pid=""
}

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | contains "window id"; }
focus_on() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
tray_running() { xwininfo -root -tree | contains '"panel"'; }

start_openbox() {
  openbox --sm-disable >/dev/null 2>&1 &
  wm_pid=$!
  wait_for wm_running
}

start_tray() {
  trayer --edge bottom --align right --widthtype pixel --width 100 --heighttype pixel \
    --height 24 --SetDockType false --SetPartialStrut false >/dev/null 2>&1 &
  tray_pid=$!
  wait_for tray_running
}

# The clock with its settings in $work/config (written beforehand, or none).
# Arguments are NAME=VALUE settings of the clock's environment.
start_clock() {
  env "$@" XDG_CONFIG_HOME="$work/config" "$program" >"$work/clock.log" 2>&1 &
  clock_pid=$!
  clock=""
  wait_for find_clock
}


stop_clock() {
  [ -n "$clock_pid" ] && kill "$clock_pid" 2>/dev/null && wait "$clock_pid" 2>/dev/null
  clock_pid=""
}

# shellcheck source=x11_hand.sh
source "$(dirname "$0")/x11_hand.sh"

# An entry of the menu is highlighted: the menu has the keyboard.
menu_highlights() {
  import -window "$1" -crop "1x400+3+0" -depth 8 txt:- 2>/dev/null | contains '#308CC6'
}

# The first Down is taken once the menu holds the keyboard.
choose_entry() { # menu n
  local keys=()
  for ((n = 0; n < 50; n++)); do
    xdotool key Down
    wait_for 1 menu_highlights "$1" && break
  done
  for ((n = 1; n < $2; n++)); do keys+=(Down); done
  xdotool key --delay 50 "${keys[@]}" Return
}

# Clicks "exit" with the left button, at the bottom of the menu, where its last entry is.
menu_exit() { # x y
  local menu place
  last_entry_is exit || {
    echo '     ("exit" is not the last entry of the menu)' >&2
    return 1
  }
  menu=$(menu_open "$1" "$2") || return 1
  place=$(xwininfo -id "$menu" | awk '/Absolute upper-left X/ { x = $NF }
    /Absolute upper-left Y/ { y = $NF } /Height:/ { h = $NF } END { print x + 30, y + h - 10 }')
  xdotool mousemove $place
  wait_for menu_highlights "$menu"
  xdotool click 1
}

# --- the command line, which needs no display: the status, then the first line on standard
# output and on standard error
version=$(sed -n 's/^project(dorvinex VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
answers() { # arguments...
  env -u DISPLAY XDG_CONFIG_HOME="$work/config" "$program" "$@" >"$work/out" 2>"$work/err"
  echo "$? $(head -1 "$work/out")|$(head -1 "$work/err")"
}
usage="usage: dorvinex [-h | --help | -v | --version]"
while IFS=';' read -r args expected; do
  # shellcheck disable=SC2086 # the arguments split as a shell splits them
  check "dorvinex $args: $expected" test "$(answers $args)" = "$expected"
done <<EOF
--help;0 $usage|
-h;0 $usage|
--version;0 dorvinex $version|
-v;0 dorvinex $version|
--bogus;2 |dorvinex: unknown option: --bogus
-x;2 |dorvinex: unknown option: -x
--help --version;2 |dorvinex: --help takes no further argument: --version
-v -h;2 |dorvinex: -v takes no further argument: -h
-display :0;2 |dorvinex: unknown option: -display
EOF
answers --bogus >/dev/null
check "a refused argument is followed by the usage" test "$(sed -n 2p "$work/err")" = "$usage"
answers --help >/dev/null
check "the usage says where the settings live" contains -F "$work/config/dorvinex/dorvinex.ini" "$work/out"

# --- a clock with no settings file, and a clipboard manager running
start_display
"$keeper" &
keeper_pid=$!
clear_settings
start_clock
check "starts and shows its window" test -n "$clock"
check "place and size with no settings: 135x61 at 50,50" wait_for is_placed 135x61+50+50
check "the shape is the body, 127x53 at 4,4" shape_is 127x53+4+4
check "face pixel in the face colour" wait_for pixel_is $((54 + 19)) $((54 + 11)) "#F7A002"
check "lower face pixel in the face colour" pixel_is $((54 + 19)) $((54 + 42)) "#F7A002"
check "bezel pixel of the default body colour" pixel_is $((54 + 5)) $((54 + 26)) "#4F4F4F"
check "outside the shape the desktop shows" pixel_is 51 51 "#000000"
hints=$(xprop -id "$clock")
check "above other windows" grep -q _NET_WM_STATE_ABOVE <<<"$hints"
check "out of the task bar" grep -q _NET_WM_STATE_SKIP_TASKBAR <<<"$hints"
check "never takes the focus" grep -q "accepts input or input focus: False" <<<"$hints"
check "no window manager decoration asked for" grep -q "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x2, 0x1, 0x0" <<<"$hints"
check "start-up writes the size" wait_for has_setting sx sx 126

# Hiding: the hide rectangle is 50 < x < 180, 50 < y < 106; its edges count as outside.
check "hides under the pointer just inside the left edge" pointer_hides 51 80
check "shows on the left edge" pointer_shows 50 80
check "hides just inside the right edge" pointer_hides 179 80
check "shows on the right edge" pointer_shows 180 80
check "hides just inside the top edge" pointer_hides 100 51
check "shows on the top edge" pointer_shows 100 50
check "hides just inside the bottom edge" pointer_hides 100 105
check "shows on the bottom edge" pointer_shows 100 106
pointer_hides 100 80
ctrl_shows() { xdotool keydown ctrl && wait_for mapped; }
ctrl_released_hides() { xdotool keyup ctrl && wait_for unmapped; }
check "Ctrl brings it back under the pointer" ctrl_shows
check "releasing Ctrl hides it again" ctrl_released_hides

# After a long rest, the pointer away and nothing moving, the first move of the hand onto the
# clock hides it as fast as ever, and the move off brings it back. The hand moves the pointer
# as a mouse does, through the X test device, in steps (unaccelerated, so they add up); the
# minute does not turn meanwhile, so that only the move can be what the clock answers.
hand_to() { # x y
  local place x y step
  place=$(xdotool getmouselocation --shell)
  x=$(sed -n 's/^X=//p' <<<"$place")
  y=$(sed -n 's/^Y=//p' <<<"$place")
  for step in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove_relative -- $((($1 - x) * step / 10 - ($1 - x) * (step - 1) / 10)) \
      $((($2 - y) * step / 10 - ($2 - y) * (step - 1) / 10))
    sleep 0.02
  done
}
xset m 1 1
xdotool mousemove 600 600
wait_for mapped
wait_for 15 sh -c '[ "$(date +%S)" -lt 50 ]'
sleep 5
hand_to 100 80
check "after a rest the first move onto the clock hides it" wait_for 2 unmapped
sleep 5
hand_to 600 600
check "and the move off after a rest brings it back" wait_for 2 mapped

# Time Stamp puts the time on the clipboard.
xdotool mousemove 600 600
printf 'none' | xclip -selection clipboard >/dev/null 2>&1
stamp_ok() {
  xclip -o -selection clipboard 2>/dev/null |
    grep -Eq "^$(date +%y/%m/%d)\(.\) +(am|pm) [0-9]{1,2}:[0-9]{2}$"
}
menu_pick 100 80 "Time Stamp"
check "Time Stamp puts both lines on the clipboard" wait_for stamp_ok

# A Ctrl drag with no window manager carries the window and stores its new place. Ctrl is
# released early, over the old place: the drag still goes on to its end.
left_is() { xwininfo -id "$clock" | contains "Absolute upper-left X:  $1\$"; }
xdotool mousemove 100 80 keydown ctrl
wait_for mapped
xdotool mousedown 1
for step in 1 2 3 4 5 6 7 8 9 10; do
  xdotool mousemove $((100 + step * 20)) $((80 + step * 12))
  [ "$step" -eq 1 ] && xdotool keyup ctrl
  sleep 0.03
done
wait_for left_is 250
xdotool mouseup 1
check "a Ctrl drag moves the window" wait_for is_placed 135x61+250+170
check "the drag stores the new place" wait_for stored_place_is 250 170

# Another client moving the window is a move by the system: the hide rectangle goes with it.
xdotool mousemove 600 600
wait_for mapped
xdotool windowmove "$clock" 400 300
check "a window moved by another client is where it put it" wait_for is_placed 135x61+400+300
check "it hides under the pointer at its new place" pointer_hides 450 330
check "and no longer at its old one" pointer_shows 300 200
xdotool windowmove "$clock" 250 170
check "moved back, it hides at the old place again" wait_for pointer_hides 300 200

# Resize mode: the whole window shows, its frame drawn by the program,
# and the right frame edge, outside the hide rectangle, sizes the window without Ctrl.
xdotool mousemove 600 600
menu_pick 300 200 "Resize mode"
check "Resize mode shows the whole window" wait_for shape_is 134x60+0+0
xdotool mousemove 382 200
wait_for mapped
xdotool mousedown 1
for step in 1 2 3 4; do
  xdotool mousemove $((382 + step * 10)) 200
  sleep 0.03
done
wait_for is_placed 175x61+250+170
xdotool mouseup 1
check "dragging the sizing frame widens the window" wait_for is_placed 175x61+250+170
check "the new body size is stored" wait_for has_setting sx sx 166

# Exit from the menu writes nothing.
xdotool mousemove 600 600
before=$(settings_digest)
menu_pick 300 200 exit
check "exit ends the program" wait_for ended
wait "$clock_pid"
check "with exit status 0" test $? -eq 0
check "exit writes nothing" test "$(settings_digest)" = "$before"
check "the time stamp outlives the program, kept by the clipboard manager" wait_for stamp_ok
stop_display

# --- a clock from a written settings file, under a window manager, with a tray
start_display
start_openbox
start_tray
write_settings <<'EOF'
[wx]
wx=300
[wy]
wy=200
[sx]
sx=150
[sy]
sy=60
[Body color]
red  =200
green=0
blue =0
[Back color]
red=0
green=0
blue=255
EOF
start_clock
check "place and size from the settings: 159x69 at 300,200" wait_for is_placed 159x69+300+200
check "the shape follows the stored size" shape_is 151x61+4+4
check "face pixel in the stored face colour" wait_for pixel_is $((304 + 22)) $((204 + 12)) "#0000FF"
check "bezel pixel tinted with the stored body colour" pixel_is $((304 + 5)) $((204 + 30)) "#C80000"

# The docked tray icon: the program's window inside trayer's panel, as "X Y" of its centre.
tray_icon() {
  xwininfo -root -tree | awk '/"panel"/ { panel = 1 } panel && /"dorvinex"/ && !done {
    split($NF, at, "+"); print at[2] + 11, at[3] + 11; done = 1 }' | grep .
}
check "the tray icon docks" wait_for tray_icon
read -r tray_x tray_y < <(tray_icon)
tray_hides() { xdotool mousemove "$tray_x" "$tray_y" click 1 && wait_for unmapped; }
tray_shows() { xdotool mousemove "$tray_x" "$tray_y" click 1 && wait_for mapped; }
check "a left press on the tray icon hides the clock" tray_hides
# A second press within the double-click time is a double click, which does nothing.
sleep 0.6
check "the next one shows it again" tray_shows
out_of_taskbar() { xprop -id "$clock" _NET_WM_STATE | contains SKIP_TASKBAR; }
check "shown again it is still out of the task bar" out_of_taskbar

# A second start finds this clock running on the display: it brings the hidden clock into view
# and ends at once with status 0, and no second clock comes up.
clocks() {
  local w n=0
  for w in $(xdotool search --onlyvisible --classname '^dorvinex$' 2>/dev/null); do
    xprop -id "$w" _NET_WM_STATE | contains SKIP_TASKBAR && n=$((n + 1))
  done
  echo "$n"
}
one_clock() { [ "$(clocks)" -eq 1 ]; }
sleep 0.6
check "the tray hides the clock once more" tray_hides
XDG_CONFIG_HOME="$work/config" timeout 20 "$program" >"$work/second.log" 2>&1
check "a second start ends with status 0" test $? -eq 0
check "and brings the running clock into view" wait_for mapped
check "no second clock comes up" one_clock

# A program that takes the clock's claim on the display, and answers nothing, does not keep it:
# the clock takes it back, and a later start still finds the clock, also once that program is
# gone.
claim_name=_DORVINEX_CLOCK_U$(id -u)
"$selection_holder" "$claim_name" >"$work/holder.log" &
holder_pid=$!
holder_lost() { grep -q '^lost$' "$work/holder.log"; }
check "the clock takes its claim back from a program that took it" wait_for holder_lost
sleep 0.6
check "the tray hides the clock again" tray_hides
XDG_CONFIG_HOME="$work/config" timeout 20 "$program" >"$work/third.log" 2>&1
check "then a start still brings the clock into view" wait_for mapped
check "and no second clock comes up" one_clock
kill "$holder_pid"
wait "$holder_pid" 2>/dev/null
holder_pid=""
XDG_CONFIG_HOME="$work/config" "$program" >"$work/fourth.log" 2>&1 &
fourth_pid=$!
fourth_ended() { ! kill -0 "$fourth_pid" 2>/dev/null; }
check "once that program is gone a start still ends at once" wait_for 5 fourth_ended
check "running no second clock" one_clock
kill "$fourth_pid" 2>/dev/null

# Another display is another desktop: a clock starts there beside the running one. There a
# program that answers nothing holds the claim already: the clock starts anyway, and says so.
first_display=$DISPLAY
start_virtual_display || fail "the second virtual display did not start"
other_display_pid=$xvfb_pid
"$selection_holder" "$claim_name" >"$work/other-holder.log" &
holder_pid=$!
wait_for grep -q '^taken$' "$work/other-holder.log"
XDG_CONFIG_HOME="$work/config" "$program" >"$work/other.log" 2>&1 &
other_clock_pid=$!
check "a clock on another display starts beside it, past a silent holder of the claim" \
  wait_for one_clock
check "and says on stderr why it starts" grep -q 'does not answer as a clock' "$work/other.log"
kill "$other_clock_pid" "$other_display_pid" "$holder_pid"
wait "$other_clock_pid" "$other_display_pid" "$holder_pid" 2>/dev/null
holder_pid=""
export DISPLAY=$first_display

# A Ctrl drag under a window manager: its own move loop carries the window.
xdotool mousemove 350 230 keydown ctrl
wait_for mapped
xdotool mousedown 1
for step in 1 2 3 4 5 6 7 8 9 10; do
  xdotool mousemove $((350 - step * 10)) $((230 + step * 10))
  sleep 0.03
done
xdotool mouseup 1 keyup ctrl
left_now() { placed | sed 's/^[^+]*+\([-0-9]*\)+.*/\1/'; }
moved_by_wm() { ! has_setting wx wx 300 && has_setting wx wx "$(left_now)"; }
check "a Ctrl drag under a window manager stores the new place" wait_for moved_by_wm

# Font Setting: a dialog of its own; Esc there is its cancel, which hides it.
xdotool mousemove 600 600
font_setting() { xdotool search --onlyvisible --name '^Font Setting$' | grep .; }
menu_pick "$(($(left_now) + 30))" 320 "Font Setting ..."
check "Font Setting opens from the menu" wait_for font_setting
# The dialog has the keyboard as it opens, so Esc goes to it.
wait_for focus_on "$(font_setting)" && xdotool key Escape
check "Esc in Font Setting closes it" wait_for not xdotool search --onlyvisible --name '^Font Setting$'

# Resize mode under a window manager: the program's own sizing follows the frame there too.
xdotool mousemove 600 600
read -r wm_w wm_h wm_x wm_y < <(placed | tr 'x+' '  ')
menu_pick $((wm_x + 30)) $((wm_y + 30)) "Resize mode"
check "Resize mode under a window manager shows the whole window" \
  wait_for shape_is "$((wm_w - 1))x$((wm_h - 1))+0+0"
edge_x=$((wm_x + wm_w - 2)) edge_y=$((wm_y + wm_h / 2))
xdotool mousemove "$edge_x" "$edge_y"
wait_for mapped
xdotool mousedown 1
for step in 1 2 3 4; do
  xdotool mousemove $((edge_x + step * 10)) "$edge_y"
  sleep 0.05
done
widened() { [ "$(placed | cut -dx -f1)" -gt "$wm_w" ]; }
wait_for widened
xdotool mouseup 1
check "sizing under a window manager widens the window" wait_for widened
size_stored() { ! has_setting sx sx 150; }
check "and the new body size is stored" wait_for size_stored
stop_display

# --- a desktop like a user's: a tray and another program's window holding the keyboard focus,
# with no window manager and under openbox
timer_setting() { xdotool search --onlyvisible --name '^Timer Setting$' | grep .; }
warning_boxes() { xdotool search --onlyvisible --name '^warning$' 2>/dev/null | wc -l; }
one_warning_box() { [ "$(warning_boxes)" -eq 1 ]; }
no_warning_box() { [ "$(warning_boxes)" -eq 0 ]; }
width_is() { [ "$(placed | cut -dx -f1)" = "$1" ]; }
height_is() { [ "$(placed | sed 's/^[0-9]*x\([0-9]*\)+.*/\1/')" = "$1" ]; }
# The menu at a place over the clock, once the clock has hidden under the pointer there: a
# tick that comes late under load then cannot hide it between Ctrl and the click.
menu_over() { # x y caption
  pointer_hides "$1" "$2"
  menu_pick "$@"
}
# Gives the window the keyboard as the user does under a window manager: a click on its title
# bar, just above it.
click_title_bar() { # window
  xdotool mousemove $(placed "$1" | tr 'x+' '  ' | awk '{ print $3 + int($1 / 2), $4 - 8 }') click 1
  wait_for focus_on "$1"
}
# Drags the window by its title bar, just above it, so that it lies at LEFT TOP, in steps a
# window manager's move loop follows.
drag_title_bar() { # window left top
  local x y dx dy
  read -r x y < <(placed "$1" | tr 'x+' '  ' | awk '{ print $3 + int($1 / 2), $4 - 8 }')
  read -r _ _ dx dy < <(placed "$1" | tr 'x+' '  ')
  dx=$(($2 - dx)) dy=$(($3 - dy))
  xdotool mousemove "$x" "$y" mousedown 1
  for step in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove $((x + dx * step / 10)) $((y + dy * step / 10))
    sleep 0.05
  done
  xdotool mouseup 1
  wait_for is_placed_at "$1" "$2" "$3"
}
is_placed_at() { placed "$1" | contains -x "[0-9]*x[0-9]*+$2+$3"; }
# Carries the clock from X Y by DX DY with Ctrl held, as a hand does, and lets go.
ctrl_drag() { # x y dx dy
  local left top
  read -r _ _ left top < <(placed | tr 'x+' '  ')
  xdotool mousemove "$1" "$2" keydown ctrl
  wait_for mapped
  xdotool mousedown 1
  for step in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove $(($1 + $3 * step / 10)) $(($2 + $4 * step / 10))
    sleep 0.03
  done
  xdotool mouseup 1 keyup ctrl
  wait_for is_placed_at "$clock" $((left + $3)) $((top + $4))
}
# The two windows share a pixel.
overlap() { # window window
  local aw ah ax ay bw bh bx by
  read -r aw ah ax ay < <(placed "$1" | tr 'x+' '  ')
  read -r bw bh bx by < <(placed "$2" | tr 'x+' '  ')
  [ $((ax + aw)) -gt "$bx" ] && [ $((bx + bw)) -gt "$ax" ] &&
    [ $((ay + ah)) -gt "$by" ] && [ $((by + bh)) -gt "$ay" ]
}

# Where the keys go now: the focused window, or "pointer" where they follow the pointer, as
# they do on a display with no window manager until a program takes the focus (X's focus is
# then the pointer's root or the root window).
keys_now() {
  local focus
  focus=$(xdotool getwindowfocus 2>/dev/null)
  if [ -z "$focus" ] || [ "$((focus))" = "$(xwininfo -root | awk '/Window id:/ { print $4 }' | xargs printf '%d')" ]; then
    echo pointer
  else
    echo "$focus"
  fi
}
keys_to() { [ "$(keys_now)" = "$1" ]; }

# Drags the sizing frame from X Y by DX DY every 0.15 s, as a hand does, for STEPS steps, and
# releases. Until a warning box comes up the clock stays shown under the pointer; the box
# comes up once, however far the pointer goes on.
hand_drag() { # name x y dx dy steps
  local name=$1 x=$2 y=$3 hid=0
  xdotool mousemove "$x" "$y"
  wait_for mapped
  xdotool mousedown 1
  for ((i = 1; i <= $6; i++)); do
    x=$((x + $4)) y=$((y + $5))
    xdotool mousemove "$x" "$y"
    sleep 0.15
    no_warning_box && unmapped && hid=1
  done
  xdotool mouseup 1
  check "$name: the clock stays shown while its frame is dragged" test "$hid" = 0
  check "$name: one gesture gives one warning box" wait_for one_warning_box
}

# The warning box has the keyboard as it comes up: Enter typed at once, with no focus given,
# closes it.
box_takes_input() {
  xdotool key Return
  wait_for no_warning_box
}

# The warning box is in front of the user's window.
box_in_front() { # window
  above "$(xdotool search --onlyvisible --name '^warning$' | head -1)" "$1"
}

# The clock's menu, opened over the clock at 100,100 with Ctrl, stays above the clock: with Ctrl
# let go the clock hides under the pointer, and comes back when the pointer goes on to the menu
# below the hide rectangle; the menu's left margin where it lies over the clock's place, at
# 160,140, then shows the menu's colour, as the margin further down at 160,200 does.
menu_stays_above() {
  local menu
  pointer_hides 150 130
  menu=$(menu_open 150 130) || return 1
  wait_for unmapped || return 1
  xdotool mousemove 165 170
  wait_for mapped || return 1
  menu_over_clock() { [ "$(pixel 160 140)" = "$(pixel 160 200)" ]; }
  wait_for 3 menu_over_clock && for_a_second menu_over_clock
  local shown=$?
  xdotool key Escape
  wait_for not menu_window
  return "$shown"
}

user_desktop() { # bare or openbox
  local desktop=$1 holder keys term_pid menu
  start_display
  [ "$desktop" = openbox ] && start_openbox
  start_tray
  write_settings <<'EOF'
[wx]
wx=100
[wy]
wy=100
EOF
  # Over the middle of the screen, where a message box comes up.
  xterm -title holder -geometry 40x8+380+320 >/dev/null 2>&1 &
  term_pid=$!
  wait_for sh -c "xdotool search --onlyvisible --name '^holder\$' | grep ."
  holder=$(xdotool search --onlyvisible --name '^holder$' | head -1)
  # Under the window manager the user gives the terminal the keyboard; with none the keys
  # follow the pointer until a program takes them.
  if [ "$desktop" = openbox ]; then
    click_title_bar "$holder"
    keys=$holder
  else
    keys=pointer
  fi
  check "$desktop: the keys are the user's before the clock starts" keys_to "$keys"
  start_clock
  check "$desktop: the clock starts without taking the keyboard" for_a_second keys_to "$keys"

  pointer_hides 150 130
  menu=$(menu_open 150 130) && xdotool key Escape
  check "$desktop: a menu closed leaves the keyboard where it was" wait_for keys_to "$keys"
  [ "$desktop" = bare ] && check "$desktop: the open menu stays above the clock" menu_stays_above
  menu_over 150 130 "Font Setting ..."
  check "$desktop: Font Setting opens" wait_for font_setting
  wait_for focus_on "$(font_setting)"
  # With the dialog under the clock's place, the dialog shows through wherever a return leaves
  # the face unpainted. Under the window manager the user drags the dialog there by its title
  # bar; with none the user carries the clock over the dialog with a Ctrl drag, and back after.
  if [ "$desktop" = openbox ]; then
    drag_title_bar "$(font_setting)" 60 60
  else
    read -r _ _ dialog_x dialog_y < <(placed "$(font_setting)" | tr 'x+' '  ')
    ctrl_drag 150 130 $((dialog_x + 20 - 100)) $((dialog_y + 20 - 100))
  fi
  read -r _ _ clock_x clock_y < <(placed | tr 'x+' '  ')
  check "$desktop: Font Setting lies under the clock's place" overlap "$(font_setting)" "$clock"
  # The face's and the bezel's pixels, 19,11 and 5,26 into the body.
  face_painted() {
    pixel_is $((clock_x + 23)) $((clock_y + 15)) "#F7A002" &&
      pixel_is $((clock_x + 9)) $((clock_y + 30)) "#4F4F4F"
  }
  for n in 1 2 3; do
    pointer_hides $((clock_x + 50)) $((clock_y + 30))
    pointer_shows 600 300
    check "$desktop: return $n over Font Setting paints the face" wait_for 3 face_painted
  done
  [ "$desktop" = bare ] && ctrl_drag $((clock_x + 50)) $((clock_y + 30)) $((100 - clock_x)) $((100 - clock_y))
  wait_for focus_on "$(font_setting)"
  xdotool key Escape
  check "$desktop: after Font Setting's cancel the keyboard goes back" wait_for keys_to "$keys"
  menu_over 150 130 "Timer Setting ..."
  check "$desktop: Timer Setting opens" wait_for timer_setting
  # Its cancel button, 2040, 4560 twips into the dialog and 1095 x 375 large.
  xdotool mousemove $(placed "$(timer_setting)" | tr 'x+' '  ' | awk '{ print $3 + 172, $4 + 316 }') click 1
  check "$desktop: after Timer Setting's cancel the keyboard goes back" wait_for keys_to "$keys"

  # Resize mode, then each limit crossed by a drag at a hand's speed, 10 pixels a step.
  menu_over 150 130 "Resize mode"
  wait_for shape_is 134x60+0+0
  hand_drag "$desktop, past the maximum width" 233 130 10 0 11
  check "$desktop: the window falls back to 200 pixels wide" wait_for width_is 200
  check "$desktop: the first box is in front of the terminal" box_in_front "$holder"
  check "$desktop: the box has ended the drag: the clock hides under the pointer" \
    pointer_hides 150 130
  check "$desktop: the warning box takes input" box_takes_input
  check "$desktop: the stored size is the fallback's" wait_for has_setting sx sx 191
  hand_drag "$desktop, past the minimum width" 298 130 -10 0 20
  check "$desktop: the window falls back to 40 pixels wide" wait_for width_is 40
  check "$desktop: the second box is in front of the terminal" box_in_front "$holder"
  check "$desktop: that box takes input too" box_takes_input
  xdotool mousemove 600 300
  hand_drag "$desktop, past the maximum height" 120 159 0 10 12
  check "$desktop: the window falls back to 133 pixels high" wait_for height_is 133
  check "$desktop: the third box is in front of the terminal" box_in_front "$holder"
  check "$desktop: the third box takes input" box_takes_input
  hand_drag "$desktop, past the minimum height" 120 231 0 -10 14
  check "$desktop: the window falls back to 27 pixels high" wait_for height_is 27
  check "$desktop: the fourth box is in front of the terminal" box_in_front "$holder"
  check "$desktop: the fourth box takes input" box_takes_input
  kill "$term_pid" 2>/dev/null
  wait "$term_pid" 2>/dev/null
  stop_display
}
user_desktop bare
user_desktop openbox

# --- sizing by the left edge takes the clock's place along, and a second dialog opens clear of
# the first; with no window manager and under openbox
apart() { # window window: they share no pixel
  local aw ah ax ay bw bh bx by
  read -r aw ah ax ay < <(placed "$1" | tr 'x+' '  ')
  read -r bw bh bx by < <(placed "$2" | tr 'x+' '  ')
  [ $((ax + aw)) -le "$bx" ] || [ $((bx + bw)) -le "$ax" ] ||
    [ $((ay + ah)) -le "$by" ] || [ $((by + bh)) -le "$ay" ]
}
stays_shown_at() { pointer_shows "$1" "$2" && for_a_second mapped; }
left_edge_and_two_dialogs() { # bare or openbox
  local desktop=$1
  start_display
  [ "$desktop" = openbox ] && start_openbox
  write_settings <<'EOF'
[wx]
wx=300
[wy]
wy=200
EOF
  start_clock
  wait_for is_placed 135x61+300+200
  menu_over 350 230 "Resize mode"
  wait_for shape_is 134x60+0+0
  # The window's first column, on the hide rectangle's edge, is the left sizing frame; it is
  # dragged 40 pixels to the left by hand.
  xdotool mousemove 300 230
  wait_for mapped
  xdotool mousedown 1
  for step in 1 2 3 4; do
    xdotool mousemove $((300 - step * 10)) 230
    sleep 0.15
  done
  wait_for is_placed 175x61+260+200
  xdotool mouseup 1
  check "$desktop: dragging the left edge widens the window to the left" \
    wait_for is_placed 175x61+260+200
  check "$desktop: the stored place follows the left edge" wait_for stored_place_is 260 200
  check "$desktop: the clock hides under the pointer over its new left part" pointer_hides 280 230
  check "$desktop: and stays shown right of it, where it no longer is" stays_shown_at 440 230

  menu_over 350 230 "Font Setting ..."
  wait_for font_setting
  menu_over 350 230 "Timer Setting ..."
  check "$desktop: Timer Setting opens beside Font Setting" wait_for timer_setting
  check "$desktop: the two dialogs do not overlap" apart "$(font_setting)" "$(timer_setting)"
  check "$desktop: nor does the second cover the clock" apart "$(timer_setting)" "$clock"
  stop_display
}
left_edge_and_two_dialogs bare
left_edge_and_two_dialogs openbox
# --- the dialogs' title-bar minimise under openbox, with a tray and another program's window
# holding the keyboard focus. openbox draws a minimise button on every dialog, whatever its hints
# ask, and iconifies a dialog's owner, the clock, with it; the clock has no task-bar button to
# come back from, so both windows come back by themselves.

# Opens the clock's menu from the tray icon, where the pointer leaves the clock shown, and
# chooses the entry with that caption.
tray_menu_pick() { # caption
  local place menu tray_x tray_y
  place=$(entry_place "$1") || return 1
  read -r tray_x tray_y < <(tray_icon) || return 1
  xdotool mousemove "$tray_x" "$tray_y" click 3
  wait_for menu_window || return 1
  menu=$(menu_window)
  choose_entry "$menu" "$place"
}
window_viewable() { [ "$(map_state "$1")" = IsViewable ]; }
# Gone for a moment at most: on the screen again soon, and staying there.
back_on_screen() { # window
  sleep 0.5
  wait_for 3 window_viewable "$1" && for_a_second window_viewable "$1"
}
# The title bar's minimise button as openbox's theme draws it: left of the maximise and close
# buttons, 41 pixels in from the client area's right edge and 10 above its top.
click_minimise() { # window
  xdotool mousemove $(placed "$1" | tr 'x+' '  ' | awk '{ print $3 + $1 - 41, $4 - 10 }') click 1
}
minimised_dialog_comes_back() { # caption finder
  local dialog
  tray_menu_pick "$1 ..."
  check "openbox: $1 opens from the tray's menu" wait_for "$2"
  dialog=$($2)
  click_minimise "$dialog"
  check "openbox: $1 minimised by its title bar, the clock comes back" back_on_screen "$clock"
  check "openbox: and so does $1" back_on_screen "$dialog"
  wait_for focus_on "$dialog" || click_title_bar "$dialog"
  xdotool key Escape
  wait_for not "$2"
}
minimise_desktop() {
  local term_pid holder
  start_display
  start_openbox
  start_tray
  write_settings <<'EOF2'
[wx]
wx=100
[wy]
wy=100
EOF2
  xterm -title holder -geometry 40x8+600+450 >/dev/null 2>&1 &
  term_pid=$!
  wait_for sh -c "xdotool search --onlyvisible --name '^holder\$' | grep ."
  holder=$(xdotool search --onlyvisible --name '^holder$' | head -1)
  click_title_bar "$holder"
  start_clock
  wait_for tray_icon
  xdotool mousemove 600 300
  minimised_dialog_comes_back "Font Setting" font_setting
  minimised_dialog_comes_back "Timer Setting" timer_setting
  kill "$term_pid" 2>/dev/null
  wait "$term_pid" 2>/dev/null
  stop_display
}
minimise_desktop

# --- two device pixels to the logical pixel: the same clock, rendered at device resolution
start_display
clear_settings
start_clock QT_SCALE_FACTOR=2
check "at scale 2 the window is twice as large, at twice the place" wait_for is_placed 270x122+100+100
check "and so is its shape" shape_is 254x106+8+8
check "the face is rendered at device resolution" wait_for pixel_is $((108 + 40)) $((108 + 22)) "#F7A002"
check "the pointer counts in logical pixels: inside" pointer_hides 103 160
check "and on the edge" pointer_shows 101 160
stop_display

# --- an alarm at this minute, and a tray that starts after the clock
start_display
# Far enough from the next minute that the alarm's minute is still the current one at start.
wait_for 10 sh -c '[ "$(date +%S)" -lt 50 ]'
write_settings <<EOF
[timer]
cc1=1
ct1=$((10#$(date +%H)))
cm1=$((10#$(date +%M)))
EOF
start_clock
alarm_box() { xdotool search --onlyvisible --name '^velmo torrik Timer$' | grep .; }
check "the alarm box comes up at its minute" wait_for alarm_box
check "the clock still hides under the pointer while the box is open" pointer_hides 100 80
check "and shows again when the pointer leaves" pointer_shows 600 600
start_tray
check "a tray that starts late gets the icon" wait_for tray_icon
xdotool mousemove 600 600
menu_exit 100 80
check "exit from the menu while the alarm box is open" wait_for ended
stop_display

# --- the tray at the screen's lower right: the icon's menu opens clear of the pointer, so that
# a left click right after the right press, without moving, chooses nothing
start_display
clear_settings
start_tray
start_clock
check "the icon docks in the tray at the lower right" wait_for tray_icon
read -r tray_x tray_y < <(tray_icon)
pointer_off_menu() { # x y
  local menu
  menu=$(menu_window) || return 1
  placed "$menu" | awk -F'[x+]' -v x="$1" -v y="$2" \
    '{ exit !(x < $3 || x >= $3 + $1 || y < $4 || y >= $4 + $2) }'
}
xdotool mousemove "$tray_x" "$tray_y" click 3
check "a right press on the icon opens the menu" wait_for 5 menu_window
check "the menu opens clear of the pointer at $tray_x,$tray_y" pointer_off_menu "$tray_x" "$tray_y"
xdotool click 1
check "a left click without moving does not end the program" for_a_second running "$clock_pid"
check "and closes the menu" wait_for 5 not menu_window
stop_display

finish
