#!/usr/bin/env bash
# End-to-end test of the real dorvinex.exe: runs it under Wine on a virtual X display with no
# window manager and checks what a person sees, driving it from outside with xdotool, reading
# the screen with xwininfo and import, the clipboard with xclip, and the settings file.
#
#   tests/e2e/win32_clock.sh path/to/dorvinex.exe path/to/menu_entries \
#     [path/to/win32_backend_tests.exe]
#
# menu_entries, a native tool, prints the clock's menu, whose entries are chosen by caption.
#
# The backend's own tests that need real windows, when given, run first on the same display.
#
# Wants WINEPREFIX set to a prefix made by wineboot; the test runs a persistent wineserver for
# it on its own display and stops it at the end. Every wait polls for its condition.
# shellcheck disable=SC2317,SC2119 # conditions run through check and wait_for
set -uo pipefail
# WORKAROUND: xdotool 3.20160805 on Xvfb 21.1 complains on every call that the server reports no
# focus window; that is expected here.
exec 2> >(grep -v --line-buffered XGetInputFocus >&2)

exe=$(realpath "$1")
menu_entries=$(realpath "$2")
backend_tests=${3:-}
work=$(mktemp -d)
settings_file=$work/dorvinex.ini
clock_pid=""
clock=""
xvfb_pid=""
other_pid=""
wm_pid=""

# The screen's resolution, in the prefix's registry; Wine reads it when its server starts.
set_dpi() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    stop_wineserver
    start_wineserver
}

# The prefix is left with the settings a run starts from.
cleanup() {
    [ -n "$clock_pid" ] && kill "$clock_pid" 2>/dev/null
    [ -n "${notepad_pid:-}" ] && kill "$notepad_pid" 2>/dev/null
    [ -n "$other_pid" ] && kill "$other_pid" 2>/dev/null
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    reset_prefix_settings
    stop_wineserver
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
# shellcheck source=wine-session.sh
source "$(dirname "$0")/wine-session.sh"

# --- the display
start_virtual_display || {
    fail "the virtual display starts"
    finish
}

# Wine's desktop and tray come up on this display, once, for every run below; programs then
# start in a fraction of a second. Managed windows off: a dismissed message box returns at once.
start_wine_session || {
    fail "Wine's server starts"
    finish
}

# --- what the clock shows
# The whole tree: a window manager, which manages Wine's windows when Wine lets it, puts each
# in a frame of its own. Read to its end: a writer cut off early fails the pipe.
clock_window() {
    xwininfo -root -tree 2>/dev/null |
        awk '!found && /"dorvinex": \("dorvinex.exe"/ {print $1; found = 1} END {exit !found}'
}
clock_shown() { clock=$(clock_window) && mapped; }
# #RRGGBB of a grey, not black
is_grey() { [ "${1:1:2}" = "${1:3:2}" ] && [ "${1:3:2}" = "${1:5:2}" ] && [ "${1:1:2}" != 00 ]; }
menu_window() {
    local w
    w=$(xwininfo -root -children 2>/dev/null |
        awk '/\(has no name\): \("dorvinex.exe"/ && $5 !~ /^1x1\+/ {print $1; exit}')
    [ -n "$w" ] && [ "$(map_state "$w")" = IsViewable ] && echo "$w"
}
# Keys for one window. WORKAROUND: xdotool 3.20160805 sends each press and each release to the
# window itself, or through the X server's keyboard when that window has the X focus, choosing
# anew for each: a window that goes at a press (a box at its Return, the menu at its choice) gets
# the press from the keyboard and the release nowhere, an error that is expected, and the key
# would stay down in the X server, its repeats pressing the next box or menu. The keys are
# therefore let go on the keyboard too; the server ignores the release of a key that is up.
window_keys() { # window key...
    xdotool key --window "$1" "${@:2}" 2>/dev/null
    xdotool keyup "${@:2}"
}
# Keys go to the menu's own window. WORKAROUND: Wine 8.0 may leave the X focus on another of its
# windows, such as the tray after a press on it.
menu_keys() { window_keys "$1" "${@:2}" Return; }
choose_entry() { # menu n
    local keys=()
    for ((n = 0; n < $2; n++)); do keys+=(Down); done
    menu_keys "$1" "${keys[@]}"
}
menu_exit() { # x y
    menu_pick "$1" "$2" exit
}
# The clock's menu entry with that caption, chosen at X Y. WORKAROUND: Wine 8.0 without a window
# manager: a Ctrl and right press on the clock soon after another program took the keyboard now
# and then opens no menu; a person presses again.
menu_pick_or_again() { # x y caption
    menu_pick "$@" || menu_pick "$@"
}
tray_window() { xdotool search --name "Wine System Tray" 2>/dev/null | head -1; }
tray_shown() { xdotool search --onlyvisible --name "Wine System Tray" >/dev/null 2>&1; }

# The pointer. WORKAROUND: Wine 8.0 reads it from the events of its own windows and from the X
# server, so it is moved there and nudged, which makes the position reach Wine without waiting.
point() {
    xdotool mousemove "$1" "$2"
    xdotool mousemove_relative 1 0 mousemove_relative -- -1 0
}

# A clock that an earlier run left running is ended first, so that runs never overlap.
stop_clock() {
    [ -z "$clock_pid" ] && return
    kill "$clock_pid" 2>/dev/null
    wait "$clock_pid" 2>/dev/null
    clock_pid=""
    wait_for not clock_window
}

start_clock() {
    stop_clock
    point 600 600
    (cd "$work" && exec wine dorvinex.exe >/dev/null 2>&1) &
    clock_pid=$!
    # The tray icon comes right after the clock's first frame; keys reach the clock through
    # Wine's tray window.
    wait_for 30 clock_shown && wait_for 10 tray_shown
}

# Ctrl held as Wine sees it while none of its windows has the X focus. WORKAROUND: Wine 8.0: the
# key goes down on the X server's keyboard, so that a button press carries it, and then to a Wine
# window (the tray's) for the clock's key query. The keyboard comes first: each time the pointer
# enters a Wine window, such as the clock shown under it, Wine sets its key state to the X
# server's, and a Ctrl that Wine alone had seen would be let go at once, the clock hiding at its
# next tick.
ctrl_down() {
    xdotool keydown ctrl
    xdotool keydown --window "$(tray_window)" ctrl
}
ctrl_up() {
    xdotool keyup ctrl
    xdotool keyup --window "$(tray_window)" ctrl
}

if [ -n "$backend_tests" ]; then
    echo "--- the backend on real windows"
    check "backend tests" wine "$backend_tests"
fi

cp "$exe" "$work/dorvinex.exe"

# === With no display the clock cannot make its window: it says so and ends with status 1
echo "--- no display"
said=$(cd "$work" && env -u DISPLAY wine dorvinex.exe 2>&1 >/dev/null)
status=$?
check "with no display the program ends with status 1" [ "$status" = 1 ]
check "and says that it cannot make its window" contains "cannot make its window" <<<"$said"

# === A first run with no settings file
echo "--- first run, no settings file"
start_clock || {
    fail "the clock window appears"
    finish
}
check "window at 50,50 measuring 135 x 61" is_placed 135x61+50+50
check "shape is the body, 127 x 53 at 4,4" shape_is 127x53+4+4
wait_for 5 test -f "$settings_file"
check "start-up wrote the body size" [ "$(setting sx sx),$(setting sy sy)" = "126,52" ]
face=$(pixel 75 66)
check "face pixel in the face colour ($face)" [ "$face" = "#F7A002" ]
bezel=$(pixel 56 80)
check "bezel pixel in a grey of the body colour ($bezel)" is_grey "$bezel"
outside=$(pixel 52 52)
check "frame pixel left out by the shape ($outside)" [ "$outside" = "#000000" ]

# The hide rectangle is open: 50 < x < 180, 50 < y < 106.
while read -r x y state; do
    check "pointer at $x,$y: clock $state" "pointer_$state" "$x" "$y"
done <<'EOF'
51 51 hides
50 51 shows
179 105 hides
180 80 shows
179 106 shows
100 80 hides
EOF

# Ctrl held brings the clock back under the pointer.
ctrl_down
check "Ctrl held: shown under the pointer" wait_for 5 mapped
check "and it stays while Ctrl is held" for_a_second mapped
ctrl_up
check "Ctrl released: hidden again" wait_for 5 unmapped

# A menu opened with Ctrl over the clock stays open when Ctrl is released and the tick hides the
# clock, and its choice still runs: Time Stamp puts both lines on the clipboard (the Return's
# release finds the menu gone, an expected error).
point 100 80
ctrl_down
wait_for 5 mapped
xdotool click 3
ctrl_up
check "Ctrl and the right button open the menu" wait_for 5 menu_window
hidden_under_menu() { unmapped && menu_window; }
check "Ctrl released: the clock hides, the menu stays" wait_for 5 hidden_under_menu
choose_entry "$(menu_window)" "$(entry_place "Time Stamp")"
wait_for 5 not menu_window
stamp=$(xclip -o -selection clipboard 2>/dev/null)
upper=$(date +%y/%m/%d)
check "Time Stamp puts both lines on the clipboard ($(echo "$stamp" | tr '\n' '|'))" \
    grep -qzE "^${upper//\//\\/}\([^)]*\)"$'\r?\n'" (am|pm) [0-9]{1,2}:[0-9]{2}$" <<<"$stamp"

# A Ctrl drag from the body's last column carries the clock to the button's release, Ctrl let
# go halfway included, and saves its new place.
point 180 80
wait_for 5 mapped
xdotool keydown ctrl mousedown 1
for step in 1 2 3 4 5 6; do
    xdotool mousemove $((180 + step * 20)) $((80 + step * 20))
    [ "$step" = 3 ] && xdotool keyup ctrl
    sleep 0.05
done
xdotool mouseup 1
check "Ctrl drag moves the clock by 120,120" wait_for 5 is_placed 135x61+170+170
check "the new place is saved" wait_for 5 stored_place_is 170 170

# The tray icon's left press toggles the clock.
point 600 600
# The tray's icons sit in a client area of 160 x 20 at the bottom of its window, inside a
# border as wide on every side; the first icon is at its left.
tray=$(tray_window)
read -r tx ty tw th <<<"$(xwininfo -id "$tray" | awk '/Absolute upper-left X/ {x=$4}
    /Absolute upper-left Y/ {y=$4} /Width/ {w=$2} /Height/ {h=$2} END {print x, y, w, h}')"
border=$(((tw - 160) / 2))
icon_x=$((tx + border))
icon_y=$((ty + th - border - 10))
xdotool mousemove $((icon_x + 6)) "$icon_y" click 1
check "tray left press hides the clock" wait_for 5 unmapped
# A press beside the first, farther off than a double click allows, so that it is a press again.
xdotool mousemove $((icon_x + 14)) "$icon_y" click 1
check "tray left press shows it again" wait_for 5 mapped

# A second start finds this clock running in the session: it brings the hidden clock into view
# and ends at once with status 0, and no second clock comes up.
xdotool mousemove $((icon_x + 6)) "$icon_y" click 1
check "tray left press hides the clock once more" wait_for 5 unmapped
point 600 600
(cd "$work" && exec timeout 20 wine dorvinex.exe >/dev/null 2>&1)
check "a second start ends with status 0" [ $? = 0 ]
check "and brings the running clock into view" wait_for 5 mapped
one_clock() { [ "$(xwininfo -root -children | grep -c '"dorvinex": ("dorvinex.exe"')" = 1 ]; }
check "no second clock comes up" one_clock

# Exit writes nothing and ends the process.
before=$(settings_digest)
menu_exit 300 200
check "exit from the menu ends the program" wait_for ended
check "exit removes the tray icon" wait_for 5 not xdotool search --onlyvisible --name "Wine System Tray"
check "exit wrote nothing" [ "$(settings_digest)" = "$before" ]

# === A second run from a written settings file: place, size and No Frame Mode
echo "--- second run, written settings"
printf '[wx]\r\nwx=300\r\n[wy]\r\nwy=200\r\n[sx]\r\nsx=200\r\n[sy]\r\nsy=80\r\n[no frame]\r\nnf=-1\r\n' |
    write_settings
if start_clock; then
    check "window at 300,200 measuring 209 x 89" is_placed 209x89+300+200
    # No Frame Mode: kx = 57 * 200 div 412 = 27, ky = 43 * 80 div 236 = 14.
    check "No Frame Mode shape around the face" shape_is 144x50+32+19
    menu_exit 400 240
    check "exit" wait_for ended
else
    fail "the clock did not start from a written settings file"
fi

# === A sizing drag past the maximum: the warning ends the drag, and its box takes the click
echo "--- a sizing drag past the maximum"
printf '[wx]\r\nwx=300\r\n[wy]\r\nwy=200\r\n' | write_settings
warning_box() { xdotool search --onlyvisible --name '^warning$' 2>/dev/null | head -1; }
if start_clock; then
    menu_pick 360 230 "Resize mode"
    check "Resize mode shows the whole window" wait_for 5 shape_is 134x60+0+0
    # The right frame edge, outside the hide rectangle, dragged by hand: 10 pixels at a time
    # until the box comes up, past the widest window of 222 pixels.
    point 433 230
    wait_for 5 mapped
    xdotool mousedown 1
    for step in $(seq 1 15); do
        xdotool mousemove $((433 + step * 10)) 230
        sleep 0.15
        warning_box >/dev/null && break
    done
    check "past the maximum the warning comes up" wait_for 5 warning_box
    box=$(warning_box)
    xdotool mouseup 1
    check "one box for the one limit crossed" [ "$(xdotool search --onlyvisible --name '^warning$' | wc -l)" = 1 ]
    # Its OK button sits at the bottom of the box, in the middle.
    read -r bw bh bx by <<<"$(placed "$box" | tr 'x+' '  ')"
    xdotool mousemove $((bx + bw / 2)) $((by + bh - 22)) click 1
    check "the box takes the click on its OK" wait_for 5 not warning_box
    check "the window snapped to 200 pixels wide" is_placed 200x61+300+200
    check "and its body size is stored" has_setting sx sx 191
    # The drag ended with the box: the pointer moving on with the button up sizes nothing, and
    # once the clock has hidden under it the window is as the box left it.
    point 650 260
    check "after the box the clock hides under the pointer" pointer_hides 400 230
    check "and the pointer sized nothing" is_placed 200x61+300+200
    point 650 260
    menu_exit 380 230
    check "the menu works after the box: exit" wait_for ended
else
    fail "the clock did not start for the sizing drag"
fi

# === A saved place on no screen comes back on screen
echo "--- third run, a place on no screen"
printf '[wx]\r\nwx=5000\r\n[wy]\r\nwy=-3000\r\n' | write_settings
if start_clock; then
    on_screen() {
        local g x y
        g=$(placed)
        x=${g#*+}
        y=${x#*+}
        x=${x%%+*}
        # The body, 4 pixels inside the window, lies wholly on the 1024 x 768 screen.
        [ "$x" -ge -4 ] && [ "$x" -le $((1024 - 131)) ] && [ "$y" -ge -4 ] && [ "$y" -le $((768 - 57)) ]
    }
    check "the clock comes back on the screen ($(placed))" wait_for 5 on_screen
else
    fail "the clock did not start from a place on no screen"
fi

# === The two dialogs, from the clock's menu. They come up beside the clock, never over it, and
# its lines show fixed text, so that a change on its face is theirs.
# This run comes before the alarm's. WORKAROUND: Wine 8.0: after that run's system-modal box Wine
# was seen to leave the X focus on the root window, and Ctrl sent through the tray window then
# no longer reached the clock until Wine's server was restarted.
echo "--- fourth run, the dialogs"
printf '[wx]\r\nwx=600\r\n[wy]\r\nwy=500\r\n[text]\r\nup=ZX\r\ndown=ZZ\r\n' | write_settings
# A window of the program by its title.
titled_window() {
    xwininfo -root -children 2>/dev/null |
        awk -v title="\"$1\": (\"dorvinex.exe\"" 'index($0, title) {print $1; exit}'
}
dialog_shown() {
    local w
    w=$(titled_window "$1")
    [ -n "$w" ] && [ "$(map_state "$w")" = IsViewable ]
}
# Where a dialog's parts are on the screen, from its window and its client area's size: the
# frame is as wide on every side, the caption lies between the frame and the client area, and
# the close box is the caption's last button, as high as the caption.
dialog_frame() {
    local ww wh wx wy border caption
    read -r ww wh wx wy <<<"$(placed "$1" | tr 'x+' '  ')"
    border=$(((ww - $2) / 2))
    caption=$((wh - $3 - 2 * border))
    client_x=$((wx + border))
    client_y=$((wy + wh - border - $3))
    close_x=$((wx + ww - border - caption / 2))
    close_y=$((wy + border + caption / 2))
}
# Whether two windows share no pixel, and the first lies wholly on the 1024 x 768 screen.
apart() {
    local aw ah ax ay bw bh bx by
    read -r aw ah ax ay <<<"$(placed "$1" | tr 'x+' '  ')"
    read -r bw bh bx by <<<"$(placed "$2" | tr 'x+' '  ')"
    [ "$ax" -ge 0 ] && [ "$ay" -ge 0 ] && [ $((ax + aw)) -le 1024 ] && [ $((ay + ah)) -le 768 ] &&
        { [ $((ax + aw)) -le "$bx" ] || [ $((bx + bw)) -le "$ax" ] ||
            [ $((ay + ah)) -le "$by" ] || [ $((by + bh)) -le "$ay" ]; }
}
click_client() { xdotool mousemove $((client_x + $1)) $((client_y + $2)) click 1; }
# Typing reaches a Wine window once it has the X focus.
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(($1))" ]; }
picture() { import -window root -crop "$(placed)" -depth 8 rgb:- 2>/dev/null | md5sum; }
face_changed() { [ "$(picture)" != "$face_before" ]; }
face_restored() { [ "$(picture)" = "$face_before" ]; }

# Opens Font Setting and notes the clock's face and the settings file as they
# are with the dialog open, the pointer away from both.
open_font_setting() {
    menu_pick 660 530 "Font Setting ..." || return 1
    wait_for 5 dialog_shown "Font Setting" || return 1
    dialog=$(titled_window "Font Setting")
    check "Font Setting opens beside the clock ($(placed "$dialog"))" apart "$dialog" "$clock"
    # Its client area is 258 x 409 pixels.
    dialog_frame "$dialog" 258 409
    point 400 300
    wait_for 5 mapped
    face_before=$(picture)
    file_before=$(settings_digest)
}
# Types into the upper line's pattern box, at 120,40 to 241,89 of the client area, after its text.
type_pattern() {
    click_client 180 64
    wait_for 5 focused "$dialog" || return 1
    xdotool key End type "$1"
}

# Esc or the close box: the typing undone, nothing written.
undo_typing() {
    local way=$1
    open_font_setting || {
        fail "Font Setting opens from the menu"
        return 1
    }
    pass "Font Setting opens from the menu"
    type_pattern Z || {
        fail "the pattern box takes the typing"
        return 1
    }
    check "typing in a pattern box changes the upper line" wait_for 5 face_changed
    if [ "$way" = Esc ]; then
        xdotool key Escape
    else
        xdotool mousemove "$close_x" "$close_y" click 1
    fi
    check "$way closes Font Setting" wait_for 5 not dialog_shown "Font Setting"
    check "$way puts the clock's face back" wait_for 5 face_restored
    check "$way writes nothing" [ "$(settings_digest)" = "$file_before" ]
}

# The Body button, at 16,360, opens the colour dialog owned by Font Setting; cancelled, it
# changes nothing.
cancel_colour() {
    open_font_setting || {
        fail "Font Setting opens for the colour dialog"
        return 1
    }
    click_client 38 372
    wait_for 5 dialog_shown Color || {
        fail "a colour button opens the colour dialog"
        return 1
    }
    pass "a colour button opens the colour dialog"
    local colour owner
    colour=$(titled_window Color)
    owner=$(xprop -id "$colour" WM_TRANSIENT_FOR 2>/dev/null | awk '{print $NF}')
    check "the colour dialog is owned by Font Setting" [ "$((owner))" = "$((dialog))" ]
    # Font Setting takes no press while the colour dialog is open: its OK, at 176,344, pressed
    # before the colour dialog's Esc, would close it.
    click_client 209 356
    wait_for 5 focused "$colour"
    xdotool key Escape
    check "Esc cancels the colour dialog" wait_for 5 not dialog_shown Color
    check "Font Setting took no press under the colour dialog" dialog_shown "Font Setting"
    check "cancelling the colour changes nothing on the face" wait_for 5 face_restored
    check "nor in the file" [ "$(settings_digest)" = "$file_before" ]
    wait_for 5 focused "$dialog"
    xdotool key Escape
    wait_for 5 not dialog_shown "Font Setting"
}

# Enter in a pattern box is a line break and presses no button; OK takes the pattern.
pattern_by_ok() {
    open_font_setting && type_pattern Z || {
        fail "Font Setting opens for OK"
        return 1
    }
    xdotool key Return type X
    click_client 209 356
    check "OK closes Font Setting" wait_for 5 not dialog_shown "Font Setting"
    check "OK writes the pattern with its line break ($(setting text up | tr '\020' '^'))" \
        [ "$(setting text up)" = $'\x10ZXZ\\nX' ]
    check "OK writes the other keys of both lines and the colours" \
        [ "$(setting text down),$(setting 'font size' up),$(setting 'font size' down),$(setting 'font ita' up),$(setting 'font ita' down),$(setting 'Body color' red)" = "ZZ,9,16,0,1,79" ]
}

# Timer Setting: the first alarm on at 7:45. Its client area is 218 x 338
# pixels; the first alarm's box, hour and minute are at 16,40, 88,40 and 152,40.
timer_setting_checks() {
    menu_pick 660 530 "Timer Setting ..."
    wait_for 5 dialog_shown "Timer Setting" || {
        fail "Timer Setting opens from the menu"
        return
    }
    pass "Timer Setting opens from the menu"
    dialog=$(titled_window "Timer Setting")
    check "Timer Setting opens beside the clock ($(placed "$dialog"))" apart "$dialog" "$clock"
    dialog_frame "$dialog" 218 338
    click_client 40 52
    wait_for 5 focused "$dialog"
    click_client 108 52
    xdotool key End BackSpace BackSpace type 7
    click_client 172 52
    xdotool key End BackSpace BackSpace type 45
    # OK, at 56,304.
    click_client 92 316
    check "OK closes Timer Setting" wait_for 5 not dialog_shown "Timer Setting"
    check "OK writes the alarm ($(setting timer cc1) $(setting timer ct1):$(setting timer cm1))" \
        [ "$(setting timer cc1),$(setting timer ct1),$(setting timer cm1),$(setting timer cc2),$(setting timer ct2)" = "1,7,45,0,7" ]
}

# The face each undo must give back is the one the dialog found: the clock places its lines
# from the sizes they had before each change, so a dialog made anew after its close box, which
# loads its boxes again, may leave them a pixel from where they were. The close box comes last
# of the undos for that reason.
if start_clock; then
    undo_typing Esc && cancel_colour && undo_typing "the close box" && pattern_by_ok
    timer_setting_checks
    menu_exit 660 530
    check "exit" wait_for ended
else
    fail "the clock did not start for the dialogs"
fi

# === A drag of the left sizing edge takes the clock's place along; a second dialog opens clear
# of the first
echo "--- a sizing drag of the left edge, then both dialogs"
printf '[wx]\r\nwx=300\r\n[wy]\r\nwy=200\r\n' | write_settings
stays_shown_at() { pointer_shows "$1" "$2" && for_a_second mapped; }
if start_clock; then
    menu_pick 360 230 "Resize mode"
    check "Resize mode for the left edge" wait_for 5 shape_is 134x60+0+0
    # The window's first column, on the hide rectangle's edge, is the left sizing frame; it is
    # dragged 40 pixels to the left by hand.
    point 300 230
    wait_for 5 mapped
    xdotool mousedown 1
    for step in 1 2 3 4; do
        xdotool mousemove $((300 - step * 10)) 230
        sleep 0.15
    done
    xdotool mouseup 1
    check "dragging the left edge widens the window to the left" wait_for 5 is_placed 175x61+260+200
    check "the stored place follows the left edge" wait_for 5 stored_place_is 260 200
    check "the clock hides under the pointer over its new left part" pointer_hides 280 230
    check "and stays shown right of it, where it no longer is" stays_shown_at 440 230
    menu_pick 350 230 "Font Setting ..."
    wait_for 5 dialog_shown "Font Setting"
    menu_pick 350 230 "Timer Setting ..."
    check "Timer Setting opens with Font Setting shown" wait_for 5 dialog_shown "Timer Setting"
    check "the two dialogs do not overlap" \
        apart "$(titled_window "Timer Setting")" "$(titled_window "Font Setting")"
    check "nor does the second cover the clock" apart "$(titled_window "Timer Setting")" "$clock"
    menu_exit 350 230
    check "exit" wait_for ended
else
    fail "the clock did not start for the left edge and both dialogs"
fi

# === Notepad holds the keyboard: the user's drag of the clock, a countdown's box closed by a
# click on its OK, and Font Setting closed by its cancel button, by Esc and by its close box
# each leave the typing going to Notepad, and Esc ends a sizing drag. This run, too, comes
# before the alarm's, for the reason the dialogs' run gives.
notepad=""
notepad_pid=""
notepad_window() { xdotool search --onlyvisible --name "Notepad" 2>/dev/null | head -1; }
notepad_focused() { [ -n "$notepad" ] && focused "$notepad"; }
# The user clicks into Notepad's text, low in its window and away from the clock.
click_into_notepad() {
    local w h x y
    read -r w h x y <<<"$(placed "$notepad" | tr 'x+' '  ')"
    xdotool mousemove $((x + w - 40)) $((y + h - 30)) click 1
    wait_for 5 notepad_focused
}
# The user types a word where the keyboard is, then looks in Notepad: there it holds the word
# alone when the typing reached it. Notepad is left empty again.
typing_reaches_notepad() { # word
    local text
    xdotool type "$1"
    click_into_notepad || return 1
    xdotool key ctrl+a ctrl+c
    sleep 0.3
    text=$(xclip -o -selection clipboard 2>/dev/null)
    xdotool key ctrl+a Delete
    [ "$text" = "$1" ]
}
start_notepad() {
    (cd "$work" && exec wine notepad >/dev/null 2>&1) &
    notepad_pid=$!
    wait_for 20 notepad_window || return 1
    notepad=$(notepad_window)
    click_into_notepad
}
stop_notepad() {
    [ -z "$notepad_pid" ] && return
    kill "$notepad_pid" 2>/dev/null
    wait "$notepad_pid" 2>/dev/null
    notepad_pid=""
    wait_for not notepad_window
}
countdown_box() { xdotool search --onlyvisible --name "velmo torrik Timer" 2>/dev/null | head -1; }

# The countdown's box from the clock's menu at cx,cy, closed by a click on its OK, which sits
# at the bottom of the box, in the middle.
countdown_box_gives_the_keyboard_back() {
    local box bw bh bx by
    { menu_open "$cx" "$cy" || menu_open "$cx" "$cy"; } >/dev/null &&
        menu_keys "$(menu_window)" Down Down Down Down Down Right
    wait_for 20 countdown_box || {
        fail "Quick Timer's 10 sec brings its box"
        return
    }
    box=$(countdown_box)
    read -r bw bh bx by <<<"$(placed "$box" | tr 'x+' '  ')"
    xdotool mousemove $((bx + bw / 2)) $((by + bh - 22)) click 1
    check "a click on its OK closes the countdown's box" wait_for 5 not countdown_box
    point 600 700
    check "after the countdown's box the typing goes to Notepad" \
        typing_reaches_notepad box
}

# Esc while the user drags the sizing frame of the clock at cx,cy puts the size back and ends
# the drag; the key goes to Notepad, which has the keyboard, and the clock sees it all the same.
esc_ends_a_sizing_drag() {
    local left top
    menu_pick_or_again "$cx" "$cy" "Resize mode"
    check "Resize mode shows the whole window" wait_for 5 shape_is 134x60+0+0
    read -r _ _ left top <<<"$(placed | tr 'x+' '  ')"
    # The right frame edge, outside the hide rectangle.
    point $((left + 133)) $((top + 30))
    wait_for 5 mapped
    xdotool mousedown 1
    for step in 1 2 3; do
        xdotool mousemove $((left + 133 + step * 10)) $((top + 30))
        sleep 0.15
    done
    check "the frame's drag widens the clock" wait_for 5 is_placed "165x61+$left+$top"
    # Held as long as a person's press lasts.
    xdotool keydown Escape sleep 0.2 keyup Escape
    check "Esc puts the size back" wait_for 5 is_placed "135x61+$left+$top"
    xdotool mousemove $((left + 193)) $((top + 30))
    sleep 0.3
    xdotool mouseup 1
    check "after Esc the pointer sizes nothing" for_a_second is_placed "135x61+$left+$top"
    check "and the size at the press is stored" has_setting sx sx 126
}

keyboard_stays_with_notepad() {
    stop_clock
    # The clock right of Notepad, which takes 729 x 546 at the top left of the screen.
    # WORKAROUND: Wine 8.0 without a window manager: a window activated while the clock is
    # hidden under the pointer comes above it on the X server, where the clock's next raise
    # does not lift it again.
    printf '[wx]\r\nwx=780\r\n[wy]\r\nwy=60\r\n' | write_settings
    start_notepad || {
        fail "Notepad starts and takes the keyboard"
        return
    }
    start_clock || {
        fail "the clock starts beside Notepad"
        return
    }
    click_into_notepad
    check "Notepad has the keyboard" typing_reaches_notepad start

    # A Ctrl drag of the clock from its body's last column, down the screen.
    point 910 90
    wait_for 5 mapped
    xdotool keydown ctrl mousedown 1
    for step in 1 2 3 4 5 6; do
        xdotool mousemove 910 $((90 + step * 20))
        sleep 0.05
    done
    xdotool mouseup 1 keyup ctrl
    check "the Ctrl drag moves the clock" wait_for 5 stored_place_is 780 180
    point 600 700
    check "after the drag the typing goes to Notepad" typing_reaches_notepad drag

    # The clock's menu is opened on its body, wherever the drag left it.
    local cw ch cx cy
    read -r cw ch cx cy <<<"$(placed | tr 'x+' '  ')"
    cx=$((cx + cw / 2))
    cy=$((cy + ch / 2))

    countdown_box_gives_the_keyboard_back

    # Font Setting, closed each way; its cancel button is at 176,376 of its client area.
    local way
    for way in cancel Esc "close box"; do
        if ! { menu_pick_or_again "$cx" "$cy" "Font Setting ..." &&
            wait_for 5 dialog_shown "Font Setting"; }; then
            fail "Font Setting opens"
            continue
        fi
        dialog=$(titled_window "Font Setting")
        dialog_frame "$dialog" 258 409
        # The user clicks into its upper pattern box first, a click in the dialog being what
        # the cancel button's path has apart from the others.
        click_client 180 64
        check "Font Setting takes the keyboard" wait_for 5 focused "$dialog"
        case $way in
        cancel) click_client 209 388 ;;
        Esc) xdotool key Escape ;;
        *) xdotool mousemove "$close_x" "$close_y" click 1 ;;
        esac
        check "$way closes Font Setting" wait_for 5 not dialog_shown "Font Setting"
        point 600 700
        check "after Font Setting closed by $way the typing goes to Notepad" \
            typing_reaches_notepad "${way// /}"
    done

    esc_ends_a_sizing_drag
    stop_clock
    stop_notepad
}

echo "--- Notepad holds the keyboard"
keyboard_stays_with_notepad

# === An alarm at its minute, the clock still hiding under the pointer while the box is open
echo "--- fifth run, an alarm now"
while [ "$(date +%S)" -ge 55 ]; do sleep 0.2; done
printf '[timer]\r\ncc1=1\r\nct1=%d\r\ncm1=%d\r\n' "$((10#$(date +%H)))" "$((10#$(date +%M)))" |
    write_settings
if start_clock; then
    check "the alarm's box comes up" wait_for xdotool search --name "velmo torrik Timer"
    check "the clock hides under the pointer while the box is open" pointer_hides 100 80
    check "and comes back when the pointer leaves" pointer_shows 600 600
    box=$(xdotool search --onlyvisible --name "velmo torrik Timer" | head -1)
    window_keys "$box" Return
    check "the box closes" wait_for not xdotool search --name "velmo torrik Timer"
    menu_exit 180 80
    check "exit" wait_for ended
else
    fail "the clock did not start with an alarm set"
fi

# === At 144 dots per inch the clock is 1.5 times as large in device pixels, and the settings
# keep the logical sizes
echo "--- sixth run, 144 dots per inch"
stop_clock
clear_settings
set_dpi 144
if start_clock; then
    # 135 x 61 at 50,50 scaled by 144 / 96, halves rounded up as MulDiv rounds them.
    check "window at 75,75 measuring 203 x 92" is_placed 203x92+75+75
    # The body's region 4,4 to 131,57 scaled likewise.
    check "shape is the body, 191 x 80 at 6,6" shape_is 191x80+6+6
    face=$(pixel 112 99)
    check "face pixel in the face colour ($face)" [ "$face" = "#F7A002" ]
    check "the settings keep the logical body size" [ "$(setting sx sx),$(setting sy sy)" = "126,52" ]
    menu_exit 270 120
    check "exit" wait_for ended
else
    fail "the clock did not start at 144 dots per inch"
fi
set_dpi 96

# === Under openbox, with managed windows and another program's window holding the keyboard: a
# dialog minimised by its title bar's button, which openbox draws whatever the dialog's style
# asks, comes back, and so does the clock, which openbox iconifies with the dialog it owns.
echo "--- seventh run, under openbox, a dialog minimised by its title bar"
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | contains "window id"; }
window_viewable() { [ "$(map_state "$1")" = IsViewable ]; }
# A window of the program by its title, in the window manager's frame below the root.
framed_window() { # title
    xwininfo -root -tree 2>/dev/null |
        awk -v title="\"$1\": (\"dorvinex.exe\"" '!found && index($0, title) {print $1; found = 1}
            END {exit !found}'
}
framed_shown() { # title
    local w
    w=$(framed_window "$1") && window_viewable "$w"
}
# Gone for a moment at most: on the screen again soon, and staying there.
back_on_screen() { # window
    sleep 0.5
    wait_for 3 window_viewable "$1" && for_a_second window_viewable "$1"
}
# The clock's menu from its tray icon, where the pointer leaves the clock shown; the entry with
# that caption is chosen. The icon is pressed once more when no menu came up, as a person does.
tray_menu_pick() { # caption
    local place menu
    place=$(entry_place "$1") || return 1
    press_tray_icon() {
        local tray tx ty tw th border
        tray=$(tray_window)
        read -r tx ty tw th <<<"$(xwininfo -id "$tray" | awk '/Absolute upper-left X/ {x=$4}
            /Absolute upper-left Y/ {y=$4} /Width/ {w=$2} /Height/ {h=$2} END {print x, y, w, h}')"
        border=$(((tw - 160) / 2))
        xdotool mousemove $((tx + border + 6)) $((ty + th - border - 10)) click 3
        wait_for 5 menu_window
    }
    press_tray_icon || press_tray_icon || return 1
    menu=$(menu_window)
    choose_entry "$menu" "$place"
}
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
wait_for wm_running
managed Y
xterm -title holder -geometry 40x8+600+450 >/dev/null 2>&1 &
term_pid=$!
wait_for sh -c "xdotool search --onlyvisible --name '^holder\$' | grep ."
holder=$(xdotool search --onlyvisible --name '^holder$' | head -1)
xdotool mousemove $(placed "$holder" | tr 'x+' '  ' | awk '{ print $3 + int($1 / 2), $4 - 8 }') click 1
wait_for focused "$holder"
printf '[wx]\r\nwx=100\r\n[wy]\r\nwy=100\r\n' | write_settings
stop_clock
(cd "$work" && exec wine dorvinex.exe >/dev/null 2>&1) &
clock_pid=$!
if wait_for 30 framed_shown dorvinex && wait_for 10 tray_shown; then
    clock=$(framed_window dorvinex)
    tray_menu_pick "Font Setting ..."
    if wait_for 5 framed_shown "Font Setting"; then
        dialog=$(framed_window "Font Setting")
        # The title bar's minimise button as openbox's theme draws it: left of the maximise and
        # close buttons, 41 pixels in from the client area's right edge and 10 above its top.
        xdotool mousemove $(placed "$dialog" | tr 'x+' '  ' | awk '{ print $3 + $1 - 41, $4 - 10 }') click 1
        check "Font Setting minimised by its title bar, the clock comes back" back_on_screen "$clock"
        check "and so does Font Setting" back_on_screen "$dialog"
    else
        fail "Font Setting opens from the tray's menu under openbox"
    fi
    stop_clock
else
    fail "the clock did not start under openbox"
fi
managed N
kill "$term_pid" "$wm_pid" 2>/dev/null
wait "$term_pid" "$wm_pid" 2>/dev/null
# === An X11 tray at the screen's lower right, where Wine's own tray is no more: the icon's menu
# opens clear of the pointer, so that a left click right after the right press chooses nothing
echo "--- eighth run, a tray at the lower right"
stop_clock
clear_settings
trayer --edge bottom --align right --widthtype pixel --width 100 --heighttype pixel \
    --height 24 --SetDockType false --SetPartialStrut false >/dev/null 2>&1 &
trayer_pid=$!
# The icon docked in the tray's panel, as its middle on the screen.
docked_icon() {
    local panel
    panel=$(xwininfo -root -children 2>/dev/null | awk '/"panel": \("panel" "trayer"\)/ {print $1; exit}')
    [ -n "$panel" ] && xwininfo -id "$panel" -tree | awk '/^ +0x.*[0-9]+x[0-9]+\+/ && !/1x1\+/ {
        split($0, f, " +"); for (i in f) if (f[i] ~ /^[0-9]+x[0-9]+\+/) size = f[i]
        split(size, wh, /[x+]/); abs = $NF; split(abs, xy, "+")
        print xy[2] + int(wh[1] / 2), xy[3] + int(wh[2] / 2); found = 1; exit } END { exit !found }'
}
pointer_off_menu() { # x y
    local menu
    menu=$(menu_window) || return 1
    placed "$menu" | awk -F'[x+]' -v x="$1" -v y="$2" \
        '{ exit !(x < $3 || x >= $3 + $1 || y < $4 || y >= $4 + $2) }'
}
point 600 600
(cd "$work" && exec wine dorvinex.exe >/dev/null 2>&1) &
clock_pid=$!
if wait_for 30 clock_shown && wait_for 10 docked_icon; then
    read -r icon_x icon_y < <(docked_icon)
    point "$icon_x" "$icon_y"
    xdotool click 3
    check "a right press on the icon opens the menu" wait_for 5 menu_window
    check "the menu opens clear of the pointer at $icon_x,$icon_y" pointer_off_menu "$icon_x" "$icon_y"
    xdotool click 1
    check "a left click without moving does not end the program" for_a_second running "$clock_pid"
    check "and closes the menu" wait_for 5 not menu_window
    stop_clock
else
    fail "the clock's icon did not dock in the tray at the lower right"
fi
kill "$trayer_pid" 2>/dev/null
wait "$trayer_pid" 2>/dev/null
# === The size warning of a sizing drag and the menu, as the user finds them, with no window
# manager and under one with another Wine program holding the keyboard
warning_shown() { xdotool search --onlyvisible --name '^warning$' 2>/dev/null | head -1; }
# Resize mode, then the right frame edge dragged by hand past the widest window: once the box
# is up it is above the other window and Enter, typed at once with no focus given, closes it.
box_after_sizing() { # name other-window
    local name=$1 box
    menu_pick_or_again 360 230 "Resize mode"
    wait_for 5 shape_is 134x60+0+0 || {
        fail "$name: Resize mode shows the whole window"
        return
    }
    point 433 230
    wait_for 5 mapped
    xdotool mousedown 1
    for step in $(seq 1 15); do
        xdotool mousemove $((433 + step * 10)) 230
        sleep 0.15
        warning_shown >/dev/null && break
    done
    wait_for 5 warning_shown
    box=$(warning_shown)
    xdotool mouseup 1
    check "$name: the box is above the other window" above "$box" "$2"
    # The focus is looked for, never given. WORKAROUND: Wine 8.0: an Enter sent in the same
    # instant as the button's release was seen lost once in several runs, as if the box had the
    # focus only a moment after it mapped; a person's Enter comes later than that.
    check "$name: the box takes the keyboard by itself" wait_for 5 focused "$box"
    xdotool key Return
    check "$name: Enter then closes the box" wait_for 5 not warning_shown
}
# The menu opened with Ctrl over the clock, Ctrl let go: the clock hides under the pointer and
# comes back when the pointer goes on to the menu below the hide rectangle, 50 < y < 106; the
# menu's left margin where it lies over the clock's place shows the menu's colour, as the margin
# further down does.
menu_above_clock() {
    local menu left top
    point 150 80
    # Pressed once more when no menu came up, as with menu_pick_or_again.
    press_for_menu() {
        ctrl_down
        wait_for 5 mapped
        xdotool click 3
        ctrl_up
        wait_for 5 menu_window
    }
    press_for_menu || press_for_menu || return 1
    menu=$(menu_window)
    read -r _ _ left top <<<"$(placed "$menu" | tr 'x+' '  ')"
    wait_for 5 unmapped || return 1
    point $((left + 20)) 108
    wait_for 5 mapped || return 1
    margin_shown() { [ "$(pixel $((left + 4)) $((top + 6)))" = "$(pixel $((left + 4)) $((top + 120)))" ]; }
    wait_for 3 margin_shown && for_a_second margin_shown
    local shown=$?
    window_keys "$menu" Escape
    wait_for 5 not menu_window
    return "$shown"
}
# Another Wine program holds the keyboard, given it by a click, as the user gives it: its box
# of text, in the middle of the screen where the box comes up.
other_program() { xdotool search --onlyvisible --name 'Notepad' 2>/dev/null | head -1 | grep .; }
start_other_program() {
    (cd "$work" && exec wine notepad >/dev/null 2>&1) &
    other_pid=$!
    wait_for 30 other_program || return 1
    read -r ow oh ox oy <<<"$(placed "$(other_program)" | tr 'x+' '  ')"
    xdotool mousemove $((ox + ow / 2)) $((oy + oh / 2)) click 1
    wait_for 5 focused "$(other_program)"
}
stop_other_program() {
    kill "$other_pid" 2>/dev/null
    wait "$other_pid" 2>/dev/null
    wait_for 10 not other_program
}
echo "--- the size warning and the menu as the user finds them"
printf '[wx]\r\nwx=300\r\n[wy]\r\nwy=200\r\n' | write_settings
check "with no window manager another program takes the keyboard by a click" start_other_program
if start_clock; then
    box_after_sizing "no window manager" "$(other_program)"
    stop_clock
    printf '[wx]\r\nwx=50\r\n[wy]\r\nwy=50\r\n' | write_settings
    start_clock
    check "with no window manager the open menu stays above the clock" menu_above_clock
    stop_clock
else
    fail "the clock did not start for the size warning"
fi
stop_other_program
# Under a window manager, which manages Wine's windows: the other program is given the keyboard
# by a click, as the user gives it.
managed Y
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
wait_for 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
printf '[wx]\r\nwx=300\r\n[wy]\r\nwy=200\r\n' | write_settings
check "under a window manager another program takes the keyboard by a click" start_other_program
if start_clock; then
    box_after_sizing "under a window manager" "$(other_program)"
    stop_clock
else
    fail "the clock did not start under a window manager for the size warning"
fi
stop_other_program
kill "$wm_pid"
wait "$wm_pid" 2>/dev/null
managed N

finish
