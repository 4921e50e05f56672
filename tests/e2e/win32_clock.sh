#!/usr/bin/env bash
# End-to-end test of the real dorvinex.exe: runs it under Wine on a virtual X display with no
# window manager and checks what a person sees, driving it from outside with xdotool, reading
# the screen with xwininfo and import, the clipboard with xclip, and the settings file.
#
#   tests/e2e/win32_clock.sh path/to/dorvinex.exe [path/to/win32_backend_tests.exe]
#
# The backend's own tests that need real windows, when given, run first on the same display.
#
# Wants WINEPREFIX set to a prefix made by wineboot; the test runs a persistent wineserver for
# it on its own display and stops it at the end. Every wait polls for its condition.
set -uo pipefail
# xdotool complains on every call that Xvfb reports no focus window; that is expected here.
exec 2> >(grep -v --line-buffered XGetInputFocus >&2)

exe=$(realpath "$1")
backend_tests=${2:-}
work=$(mktemp -d)
failures=0
clock_pid=""
xvfb_pid=""

# The screen's resolution, in the prefix's registry; Wine reads it when its server starts.
set_dpi() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    wineserver -k
    wineserver -w
    wineserver -p
}
dpi_changed=0

cleanup() {
    [ -n "$clock_pid" ] && kill "$clock_pid" 2>/dev/null
    [ "$dpi_changed" = 1 ] && set_dpi 96
    wineserver -k 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
pass() { echo "ok: $*"; }
check() {
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}

# Polls a command until it succeeds, for up to $2 seconds (default 10).
wait_for() {
    local cmd=$1 limit=${2:-10} start=$SECONDS
    while ! eval "$cmd"; do
        ((SECONDS - start >= limit)) && return 1
        sleep 0.1
    done
}

# --- the display
# shellcheck source=virtual-display.sh
. "$(dirname "$0")/virtual-display.sh"
start_virtual_display || {
    echo "Xvfb did not start"
    exit 1
}

# Wine's desktop and tray come up on this display, once, for every run below; programs then
# start in a fraction of a second. Managed windows off: a dismissed message box returns at once.
wineserver -p || exit 1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1

# --- what the clock shows
clock_window() {
    xwininfo -root -children 2>/dev/null | awk '/"dorvinex": \("dorvinex.exe"/ {print $1; exit}'
}
map_state() { xwininfo -id "$1" 2>/dev/null | awk '/Map State/ {print $3}'; }
# WxH+X+Y, the window's absolute place, a negative one as +-X (xwininfo's own -geometry counts
# from the right or bottom edge for a window nearer that one)
geometry() {
    xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /Width:/ {w = $2} /Height:/ {h = $2} END {if (w != "") printf "%sx%s+%s+%s\n", w, h, x, y}'
}
shape() { xwininfo -id "$1" -shape 2>/dev/null | awk '/Window shape extents/ {print $4}'; }
# r,g,b of one screen pixel
pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n 's/^0,0: (\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}
is_grey() {
    local r g b
    IFS=, read -r r g b <<<"$1"
    [ -n "$r" ] && [ "$r" = "$g" ] && [ "$g" = "$b" ] && [ "$r" -gt 0 ]
}
menu_window() {
    xwininfo -root -children 2>/dev/null |
        awk '/\(has no name\): \("dorvinex.exe"/ && $5 !~ /^1x1\+/ {print $1; exit}'
}
menu_open() {
    local w
    w=$(menu_window)
    [ -n "$w" ] && [ "$(map_state "$w")" = IsViewable ]
}
tray_window() { xdotool search --name "Wine System Tray" 2>/dev/null | head -1; }
setting() { sed -n "/^\[$1\]/,/^\[/ s/^$2=//p" "$work/dorvinex.ini" | head -1 | tr -d '\r'; }

# The pointer; Wine reads it from the events of its own windows and from the X server, so it is
# moved there and nudged, which makes the position reach Wine without waiting.
point() {
    xdotool mousemove "$1" "$2"
    xdotool mousemove_relative 1 0 mousemove_relative -- -1 0
}
shown_at() {
    point "$1" "$2"
    wait_for "[ \"\$(map_state $clock)\" = $3 ]" 5
}

# A process that has ended stays a zombie until the shell reaps it.
running() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null)
    [ -n "$state" ] && [[ $state != Z* ]]
}

# A clock that an earlier run left running is ended first, so that runs never overlap.
stop_clock() {
    [ -z "$clock_pid" ] && return
    kill "$clock_pid" 2>/dev/null
    wait "$clock_pid" 2>/dev/null
    clock_pid=""
    wait_for '[ -z "$(clock_window)" ]' 10
}

start_clock() {
    stop_clock
    point 600 600
    (cd "$work" && exec wine dorvinex.exe >/dev/null 2>&1) &
    clock_pid=$!
    wait_for '[ -n "$(clock_window)" ] && [ "$(map_state "$(clock_window)")" = IsViewable ]' 30 ||
        return 1
    clock=$(clock_window)
}

# Ctrl held as Wine sees it while none of its windows has the X focus: the key goes to a Wine
# window (the tray's) for the clock's key query, and to the X server too, so that a button press
# carries it and Wine keeps it down for the press.
ctrl_down() {
    xdotool keydown --window "$(tray_window)" ctrl
    xdotool keydown ctrl
}
ctrl_up() {
    xdotool keyup ctrl
    xdotool keyup --window "$(tray_window)" ctrl
}

# Picks an entry of the menu, opened with Ctrl and the right button on the clock at x,y: the
# keys that follow lead to it, and Return picks it.
pick_from_menu() {
    local x=$1 y=$2
    shift 2
    point "$x" "$y"
    ctrl_down
    wait_for "[ \"\$(map_state $clock)\" = IsViewable ]" 5
    xdotool click 3
    ctrl_up
    wait_for menu_open 5 || { echo "  (no menu came up)"; return 1; }
    # Keys go to the menu's own window: the X focus may be on another Wine window, such as the
    # tray after a press on it. The menu goes at the Return's press, so its release finds no
    # window, an error that is expected.
    xdotool key --window "$(menu_window)" "$@" Return 2>/dev/null || true
}

# Exit from the menu.
exit_by_menu() {
    pick_from_menu "$1" "$2" Up || return 1
    wait_for "! running $clock_pid" 10 || { echo "  (the program still runs)"; return 1; }
    clock_pid=""
}

if [ -n "$backend_tests" ]; then
    echo "--- the backend on real windows"
    check "backend tests" wine "$backend_tests"
fi

cp "$exe" "$work/dorvinex.exe"

# === A first run with no settings file
echo "--- first run, no settings file"
start_clock || {
    echo "FAILED: the clock window did not appear"
    exit 1
}
check "window at 50,50 measuring 135 x 61" [ "$(geometry "$clock")" = "135x61+50+50" ]
check "shape is the body, 127 x 53 at 4,4" [ "$(shape "$clock")" = "127x53+4+4" ]
wait_for '[ -f "$work/dorvinex.ini" ]' 5
check "start-up wrote the body size" [ "$(setting sx sx),$(setting sy sy)" = "126,52" ]
face=$(pixel 75 66)
check "face pixel in the face colour ($face)" [ "$face" = "247,160,2" ]
bezel=$(pixel 56 80)
check "bezel pixel in a grey of the body colour ($bezel)" is_grey "$bezel"
outside=$(pixel 52 52)
check "frame pixel left out by the shape ($outside)" [ "$outside" = "0,0,0" ]

# The hide rectangle is open: 50 < x < 180, 50 < y < 106.
while read -r x y state; do
    check "pointer at $x,$y: clock $state" shown_at "$x" "$y" "$state"
done <<'EOF'
51 51 IsUnMapped
50 51 IsViewable
179 105 IsUnMapped
180 80 IsViewable
179 106 IsViewable
100 80 IsUnMapped
EOF

# Ctrl held brings the clock back under the pointer. Wine sees a key only through one of its
# windows while no Wine window has the X focus, so the key goes to the tray window.
tray=$(tray_window)
xdotool keydown --window "$tray" ctrl
check "Ctrl held: shown under the pointer" wait_for "[ \"\$(map_state $clock)\" = IsViewable ]" 5
xdotool keyup --window "$tray" ctrl
check "Ctrl released: hidden again" wait_for "[ \"\$(map_state $clock)\" = IsUnMapped ]" 5

# A menu opened with Ctrl over the clock stays open when Ctrl is released and the tick hides the
# clock, and its choice still runs: Time Stamp, the seventh entry, puts both lines on the
# clipboard (the Return's release finds the menu gone, an expected error).
point 100 80
ctrl_down
wait_for "[ \"\$(map_state $clock)\" = IsViewable ]" 5
xdotool click 3
ctrl_up
check "Ctrl and the right button open the menu" wait_for menu_open 5
check "Ctrl released: the clock hides, the menu stays" \
    wait_for "[ \"\$(map_state $clock)\" = IsUnMapped ] && menu_open" 5
xdotool key --window "$(menu_window)" Down Down Down Down Down Down Return 2>/dev/null
wait_for '! menu_open' 5
stamp=$(xclip -o -selection clipboard 2>/dev/null)
upper=$(date +%y/%m/%d)
check "Time Stamp puts both lines on the clipboard ($(echo "$stamp" | tr '\n' '|'))" \
    grep -qzE "^${upper//\//\\/}\([^)]*\)"$'\r?\n'" (am|pm) [0-9]{1,2}:[0-9]{2}$" <<<"$stamp"

# A Ctrl drag from the body's last column carries the clock to the button's release, Ctrl let
# go halfway included, and saves its new place.
point 180 80
wait_for "[ \"\$(map_state $clock)\" = IsViewable ]" 5
xdotool keydown ctrl mousedown 1
for step in 1 2 3 4 5 6; do
    xdotool mousemove $((180 + step * 20)) $((80 + step * 20))
    [ "$step" = 3 ] && xdotool keyup ctrl
    sleep 0.05
done
xdotool mouseup 1
check "Ctrl drag moves the clock by 120,120" \
    wait_for "[ \"\$(geometry $clock)\" = 135x61+170+170 ]" 5
check "the new place is saved" wait_for '[ "$(setting wx wx),$(setting wy wy)" = "170,170" ]' 5

# The tray icon's left press toggles the clock.
point 600 600
# The tray's icons sit in a client area of 160 x 20 at the bottom of its window, inside a
# border as wide on every side; the first icon is at its left.
read -r tx ty tw th <<<"$(xwininfo -id "$tray" | awk '/Absolute upper-left X/ {x=$4}
    /Absolute upper-left Y/ {y=$4} /Width/ {w=$2} /Height/ {h=$2} END {print x, y, w, h}')"
border=$(((tw - 160) / 2))
icon_x=$((tx + border))
icon_y=$((ty + th - border - 10))
xdotool mousemove $((icon_x + 6)) "$icon_y" click 1
check "tray left press hides the clock" wait_for "[ \"\$(map_state $clock)\" = IsUnMapped ]" 5
# A press beside the first, farther off than a double click allows, so that it is a press again.
xdotool mousemove $((icon_x + 14)) "$icon_y" click 1
check "tray left press shows it again" wait_for "[ \"\$(map_state $clock)\" = IsViewable ]" 5

# Exit writes nothing and ends the process.
before=$(md5sum <"$work/dorvinex.ini")
check "exit from the menu ends the program" exit_by_menu 300 200
check "exit removes the tray icon" \
    wait_for '! xdotool search --onlyvisible --name "Wine System Tray" >/dev/null 2>&1' 5
check "exit wrote nothing" [ "$(md5sum <"$work/dorvinex.ini")" = "$before" ]

# === A second run from a written settings file: place, size and No Frame Mode
echo "--- second run, written settings"
printf '[wx]\r\nwx=300\r\n[wy]\r\nwy=200\r\n[sx]\r\nsx=200\r\n[sy]\r\nsy=80\r\n[no frame]\r\nnf=-1\r\n' \
    >"$work/dorvinex.ini"
if start_clock; then
    check "window at 300,200 measuring 209 x 89" [ "$(geometry "$clock")" = "209x89+300+200" ]
    # No Frame Mode: kx = 57 * 200 div 412 = 27, ky = 43 * 80 div 236 = 14.
    check "No Frame Mode shape around the face" [ "$(shape "$clock")" = "144x50+32+19" ]
    check "exit" exit_by_menu 400 240
else
    fail "the clock did not start from a written settings file"
fi

# === A saved place on no screen comes back on screen
echo "--- third run, a place on no screen"
printf '[wx]\r\nwx=5000\r\n[wy]\r\nwy=-3000\r\n' >"$work/dorvinex.ini"
if start_clock; then
    on_screen() {
        local g x y
        g=$(geometry "$clock")
        x=${g#*+}
        y=${x#*+}
        x=${x%%+*}
        # The body, 4 pixels inside the window, lies wholly on the 1024 x 768 screen.
        [ "$x" -ge -4 ] && [ "$x" -le $((1024 - 131)) ] && [ "$y" -ge -4 ] && [ "$y" -le $((768 - 57)) ]
    }
    check "the clock comes back on the screen ($(geometry "$clock"))" wait_for on_screen 5
else
    fail "the clock did not start from a place on no screen"
fi

# === The two dialogs, from the clock's menu. They come up beside the clock, never over it, and
# its lines show fixed text, so that a change on its face is theirs.
# This run comes before the alarm's: after that run's system-modal box Wine was seen to leave
# the X focus on the root window, and Ctrl sent through the tray window then no longer reached
# the clock until Wine's server was restarted.
echo "--- fourth run, the dialogs"
printf '[wx]\r\nwx=600\r\n[wy]\r\nwy=500\r\n[text]\r\nup=ZX\r\ndown=ZZ\r\n' >"$work/dorvinex.ini"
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
    read -r ww wh wx wy <<<"$(geometry "$1" | tr 'x+' '  ')"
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
    read -r aw ah ax ay <<<"$(geometry "$1" | tr 'x+' '  ')"
    read -r bw bh bx by <<<"$(geometry "$2" | tr 'x+' '  ')"
    [ "$ax" -ge 0 ] && [ "$ay" -ge 0 ] && [ $((ax + aw)) -le 1024 ] && [ $((ay + ah)) -le 768 ] &&
        { [ $((ax + aw)) -le "$bx" ] || [ $((bx + bw)) -le "$ax" ] ||
            [ $((ay + ah)) -le "$by" ] || [ $((by + bh)) -le "$ay" ]; }
}
click_client() { xdotool mousemove $((client_x + $1)) $((client_y + $2)) click 1; }
# Typing reaches a Wine window once it has the X focus.
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(($1))" ]; }
picture() { import -window root -crop "$(geometry "$clock")" -depth 8 rgb:- 2>/dev/null | md5sum; }
saved() { md5sum <"$work/dorvinex.ini"; }

# Opens Font Setting, the third entry, and notes the clock's face and the settings file as they
# are with the dialog open, the pointer away from both.
open_font_setting() {
    pick_from_menu 660 530 Down Down Down || return 1
    wait_for 'dialog_shown "Font Setting"' 5 || return 1
    dialog=$(titled_window "Font Setting")
    check "Font Setting opens beside the clock ($(geometry "$dialog"))" apart "$dialog" "$clock"
    # Its client area is 258 x 409 pixels.
    dialog_frame "$dialog" 258 409
    point 400 300
    wait_for "[ \"\$(map_state $clock)\" = IsViewable ]" 5
    # shellcheck disable=SC2034 # read by the conditions the checks poll
    face_before=$(picture)
    file_before=$(saved)
}
# Types into the upper line's pattern box, at 120,40 to 241,89 of the client area, after its text.
type_pattern() {
    click_client 180 64
    wait_for "focused $dialog" 5 || return 1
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
    check "typing in a pattern box changes the upper line" \
        wait_for '[ "$(picture)" != "$face_before" ]' 5
    if [ "$way" = Esc ]; then
        xdotool key Escape
    else
        xdotool mousemove "$close_x" "$close_y" click 1
    fi
    check "$way closes Font Setting" wait_for '! dialog_shown "Font Setting"' 5
    check "$way puts the clock's face back" wait_for '[ "$(picture)" = "$face_before" ]' 5
    check "$way writes nothing" [ "$(saved)" = "$file_before" ]
}

# The Body button, at 16,360, opens the colour dialog owned by Font Setting; cancelled, it
# changes nothing.
cancel_colour() {
    open_font_setting || {
        fail "Font Setting opens for the colour dialog"
        return 1
    }
    click_client 38 372
    wait_for 'dialog_shown Color' 5 || {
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
    wait_for "focused $colour" 5
    xdotool key Escape
    check "Esc cancels the colour dialog" wait_for '! dialog_shown Color' 5
    check "Font Setting took no press under the colour dialog" dialog_shown "Font Setting"
    check "cancelling the colour changes nothing on the face" \
        wait_for '[ "$(picture)" = "$face_before" ]' 5
    check "nor in the file" [ "$(saved)" = "$file_before" ]
    wait_for "focused $dialog" 5
    xdotool key Escape
    wait_for '! dialog_shown "Font Setting"' 5
}

# Enter in a pattern box is a line break and presses no button; OK takes the pattern.
pattern_by_ok() {
    open_font_setting && type_pattern Z || {
        fail "Font Setting opens for OK"
        return 1
    }
    xdotool key Return type X
    click_client 209 356
    check "OK closes Font Setting" wait_for '! dialog_shown "Font Setting"' 5
    check "OK writes the pattern with its line break ($(setting text up | tr '\020' '^'))" \
        [ "$(setting text up)" = $'\x10ZXZ\\nX' ]
    check "OK writes the other keys of both lines and the colours" \
        [ "$(setting text down),$(setting 'font size' up),$(setting 'font size' down),$(setting 'font ita' up),$(setting 'font ita' down),$(setting 'Body color' red)" = "ZZ,9,16,0,1,79" ]
}

# Timer Setting, the fourth entry: the first alarm on at 7:45. Its client area is 218 x 338
# pixels; the first alarm's box, hour and minute are at 16,40, 88,40 and 152,40.
timer_setting_checks() {
    pick_from_menu 660 530 Down Down Down Down
    wait_for 'dialog_shown "Timer Setting"' 5 || {
        fail "Timer Setting opens from the menu"
        return
    }
    pass "Timer Setting opens from the menu"
    dialog=$(titled_window "Timer Setting")
    check "Timer Setting opens beside the clock ($(geometry "$dialog"))" apart "$dialog" "$clock"
    dialog_frame "$dialog" 218 338
    click_client 40 52
    wait_for "focused $dialog" 5
    click_client 108 52
    xdotool key End BackSpace BackSpace type 7
    click_client 172 52
    xdotool key End BackSpace BackSpace type 45
    # OK, at 56,304.
    click_client 92 316
    check "OK closes Timer Setting" wait_for '! dialog_shown "Timer Setting"' 5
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
    check "exit" exit_by_menu 660 530
else
    fail "the clock did not start for the dialogs"
fi

# === An alarm at its minute, the clock still hiding under the pointer while the box is open
echo "--- fifth run, an alarm now"
while [ "$(date +%S)" -ge 55 ]; do sleep 0.2; done
printf '[timer]\r\ncc1=1\r\nct1=%d\r\ncm1=%d\r\n' "$((10#$(date +%H)))" "$((10#$(date +%M)))" \
    >"$work/dorvinex.ini"
if start_clock; then
    check "the alarm's box comes up" \
        wait_for 'xdotool search --name "velmo torrik Timer" >/dev/null 2>&1' 10
    check "the clock hides under the pointer while the box is open" shown_at 100 80 IsUnMapped
    check "and comes back when the pointer leaves" shown_at 600 600 IsViewable
    box=$(xdotool search --onlyvisible --name "velmo torrik Timer" | head -1)
    # The box goes at the key press, so the key release finds no window: that error is expected.
    xdotool key --window "$box" Return 2>/dev/null
    check "the box closes" wait_for '! xdotool search --name "velmo torrik Timer" >/dev/null 2>&1' 10
    check "exit" exit_by_menu 180 80
else
    fail "the clock did not start with an alarm set"
fi

# === At 144 dots per inch the clock is 1.5 times as large in device pixels, and the settings
# keep the logical sizes
echo "--- sixth run, 144 dots per inch"
stop_clock
rm -f "$work/dorvinex.ini"
dpi_changed=1
set_dpi 144
if start_clock; then
    # 135 x 61 at 50,50 scaled by 144 / 96, halves rounded up as MulDiv rounds them.
    check "window at 75,75 measuring 203 x 92" [ "$(geometry "$clock")" = "203x92+75+75" ]
    # The body's region 4,4 to 131,57 scaled likewise.
    check "shape is the body, 191 x 80 at 6,6" [ "$(shape "$clock")" = "191x80+6+6" ]
    face=$(pixel 112 99)
    check "face pixel in the face colour ($face)" [ "$face" = "247,160,2" ]
    check "the settings keep the logical body size" [ "$(setting sx sx),$(setting sy sy)" = "126,52" ]
    check "exit" exit_by_menu 270 120
else
    fail "the clock did not start at 144 dots per inch"
fi
set_dpi 96
dpi_changed=0

echo
if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
