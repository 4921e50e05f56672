#!/usr/bin/env bash
# The Linux program in a Wayland session end to end: a headless sway with XWayland, a native
# terminal (foot) holding the keyboard, an X terminal (xterm), a tray bar, and the real clock
# through XWayland, driven by a virtual pointer and keyboard as a person would, checked on
# screenshots of the compositor (grim), the X server and the settings file.
#
# usage: wayland_clock.sh PATH/TO/dorvinex PATH/TO/virtual_input PATH/TO/map_watch \
#          PATH/TO/menu_entries
#
# sway refuses to run as root: run as root (as CI does), the test copies what it needs to a
# folder of an unprivileged user of its own, made if missing, and runs itself as that user.
# shellcheck disable=SC2317,SC2119 # conditions run through check and wait_for
set -uo pipefail

if [ "$(id -u)" -eq 0 ]; then
  user=dorvinex-e2e
  id "$user" >/dev/null 2>&1 ||
    useradd --system --no-create-home --shell /usr/sbin/nologin "$user" || exit 1
  here=$(dirname "$0")
  stage=$(mktemp -d)
  trap 'rm -rf "$stage"' EXIT
  cp "$1" "$2" "$3" "$4" "$0" "$here/common.sh" "$here/virtual-display.sh" "$stage/" || exit 1
  chown -R "$user:" "$stage"
  chmod 755 "$stage"
  # The user may not reach the folder the test was started from (a checkout in a private
  # folder), and the terminals it starts would fail in it.
  cd "$stage" || exit 1
  setpriv --reuid="$user" --regid="$(id -g "$user")" --init-groups \
    env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$stage" LANG=C.UTF-8 \
    bash "$stage/$(basename "$0")" "$stage/$(basename "$1")" "$stage/$(basename "$2")" \
    "$stage/$(basename "$3")" "$stage/$(basename "$4")"
  exit $?
fi

program=$(realpath "$1")
input_client=$(realpath "$2")
map_watch=$(realpath "$3")
menu_entries=$(realpath "$4")
work=$(mktemp -d)
settings_file=$work/config/dorvinex/dorvinex.ini
export XDG_RUNTIME_DIR=$work/run HOME=$work XDG_CONFIG_HOME=$work/config
mkdir -m 700 "$XDG_RUNTIME_DIR"
bus_pid="" sway_pid="" input_pid="" clock_pid="" clock=""

cleanup() {
  for pid in $clock_pid $input_pid $sway_pid $bus_pid; do
    kill "$pid" 2>/dev/null
  done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

# --- the session

width=1024 height=768
cat >"$work/sway.config" <<EOF
xwayland enable
output HEADLESS-1 resolution ${width}x${height} position 0 0
default_border none
default_floating_border none
focus_on_window_activation none
for_window [app_id="floating"] floating enable, move position 150 100, resize set 300 200
bar {
  position top
  status_command true
  tray_output *
}
exec sh -c 'echo "\$DISPLAY" >"\$XDG_RUNTIME_DIR/x-display"'
EOF

# A session bus of the test's own, for the tray (StatusNotifierItem, hosted by swaybar).
dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >/dev/null 2>&1 &
bus_pid=$!
wait_for test -s "$work/bus"
DBUS_SESSION_BUS_ADDRESS=$(head -1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS

WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  sway -c "$work/sway.config" >"$work/sway.log" 2>&1 &
sway_pid=$!
sway_ready() { [ -s "$XDG_RUNTIME_DIR/x-display" ] && ls "$XDG_RUNTIME_DIR"/wayland-* >/dev/null; }
if ! wait_for 20 sway_ready; then
  fail "sway starts headless with XWayland"
  sed 's/^/     /' "$work/sway.log" | tail -20
  finish
fi
WAYLAND_DISPLAY=$(basename "$(ls "$XDG_RUNTIME_DIR"/wayland-? | head -1)")
DISPLAY=$(cat "$XDG_RUNTIME_DIR/x-display")
SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock)
export WAYLAND_DISPLAY DISPLAY SWAYSOCK

# One virtual pointer and keyboard for the whole session, driven line by line.
# WORKAROUND: sway 1.7 (wlroots 0.15) crashes when XWayland asks for a relative pointer after
# the seat's only pointer has gone and come back, so the device stays for the session.
coproc INPUT { "$input_client" "$width" "$height" 2>&1; }
input_pid=$INPUT_PID
say() { # a command of the input client; true once the compositor has taken it
  local answer
  echo "$*" >&"${INPUT[1]}" && read -r -t 5 answer <&"${INPUT[0]}" && [ "$answer" = ok ]
}
say move 500 550 || {
  fail "the virtual pointer and keyboard are taken"
  finish
}

point() { say move "$1" "$2"; }
ctrl_down() { say keydown ctrl; }
ctrl_up() { say keyup ctrl; }

# A screen pixel as the compositor shows it, as rrggbb.
pixel() { grim -g "$1,$2 1x1" -t ppm - 2>/dev/null | tail -c 3 | od -An -tx1 | tr -d ' \n'; }
pixel_is() { [ "$(pixel "$1" "$2")" = "$3" ]; }

in_tree() { swaymsg -t get_tree | contains "$1"; }

# The native terminal writes what it is typed into a file; it holds the keyboard throughout.
typed=$work/typed
foot sh -c "cat >'$typed'" >/dev/null 2>&1 &
wait_for in_tree '"app_id": "foot"'
xterm -geometry 30x5 >/dev/null 2>&1 &
wait_for in_tree '"class": "XTerm"'
swaymsg '[class="XTerm"] floating enable, move position 750 620' >/dev/null
swaymsg '[app_id="foot"] focus' >/dev/null
typed_arrives() { wait_for 3 grep -q "$1" "$typed"; }
typing_reaches_foot() { # word: typed into the session, arrives in the native terminal
  say type "$1" && say key enter && typed_arrives "$1"
}
check "typing reaches the native terminal before the clock starts" typing_reaches_foot one
background=$(pixel 195 145)

# --- the clock from a stored place
write_settings <<'EOF'
[wx]
wx=200
[wy]
wy=150
EOF
# The bar is up first, so that the clock's icon shows there from the start.
tray_host_up() {
  dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
    string:IsStatusNotifierHostRegistered 2>/dev/null | contains "boolean true"
}
wait_for tray_host_up
"$program" >"$work/clock.log" 2>&1 &
clock_pid=$!
find_clock() {
  clock=$(xdotool search --classname '^dorvinex$' 2>/dev/null | head -1)
  [ -n "$clock" ] && mapped
}
check "the clock starts and shows its window" wait_for find_clock
check "at its stored place, not where the compositor would put it" wait_for is_placed 135x61+200+150
unmanaged() { xwininfo -id "$clock" | contains "Override Redirect State: yes"; }
offers_focus() { xprop -id "$clock" WM_PROTOCOLS | contains WM_TAKE_FOCUS; }
check "a window the compositor does not manage" unmanaged
check "so it is no window of the task bar" not in_tree '"dorvinex"'
check "it offers no WM_TAKE_FOCUS" not offers_focus
check "the face shows" wait_for not pixel_is 223 165 "$background"
face=$(pixel 223 165)
check "the band outside the shape is clear, not black" pixel_is 201 151 "$background"
check "the keyboard stays with the native terminal" typing_reaches_foot two

# --- hiding, and coming back over native windows
# The pointer comes onto the clock from the native terminal: XWayland sees it there.
check "it hides under the pointer" pointer_hides 260 180
point 500 550
started=${EPOCHREALTIME//[.,]/}
wait_for 5 mapped
back_ms=$(((${EPOCHREALTIME//[.,]/} - started) / 1000))
echo "     came back $back_ms ms after the pointer moved on over the native terminal"
check "it comes back once the pointer has left over a native window" test "$back_ms" -lt 1500
check "the keyboard is still with the native terminal after the return" typing_reaches_foot three

# While the pointer moves over the hidden clock's place, above the native terminal, the clock
# stays hidden, and its pointer check never shows: the place shows the terminal throughout.
pointer_hides 262 182
"$map_watch" "dorvinex pointer check" >"$work/checks" &
watch_pid=$!
stayed=1 seen_clear=1
for ((step = 0; step < 150; step++)); do
  point $((230 + (step * 7) % 80)) $((165 + (step * 3) % 30))
  mapped && stayed=0
  [ $((step % 4)) -eq 0 ] && { pixel 330 200 >"$work/sample.$step" & }
done
samples_taken() { [ "$(find "$work" -name 'sample.*' -size +0 | wc -l)" -eq 38 ]; }
wait_for 5 samples_taken
for sample in "$work"/sample.*; do
  [ "$(cat "$sample")" = "$background" ] || seen_clear=0
done
kill "$watch_pid" 2>/dev/null
wait "$watch_pid" 2>/dev/null
check "it stays hidden while the pointer moves over its place" test "$stayed" = 1
check "its pointer check never shows on the screen" test "$seen_clear" = 1
# The figures of the pointer check: how often it ran and how long its window stayed up.
awk '$1 == "map" { if (n == 0) first = $2; shown = $2; n++ }
  $1 == "unmap" && shown { up += $2 - shown; last = shown; shown = 0; done++ }
  END { if (done > 1) printf "     pointer check: %d runs, one every %.0f ms, each %.0f ms long\n",
    done, (last - first) / (done - 1), up / done }' "$work/checks"
point 500 550
check "it comes back when the pointer leaves" wait_for 2 mapped

# --- above a focused floating native window
foot --app-id=floating >/dev/null 2>&1 &
floating_pid=$!
wait_for in_tree '"app_id": "floating"'
swaymsg '[app_id="floating"] focus' >/dev/null
check "it stays above a focused floating native window" wait_for 3 pixel_is 223 165 "$face"
kill "$floating_pid" 2>/dev/null
wait "$floating_pid" 2>/dev/null
swaymsg '[app_id="foot"] focus' >/dev/null

# --- the tray's toggle brings it back while XWayland still puts the pointer on its place
tray_item() { # the bus name of the one item the tray host knows, the clock's icon
  dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
    string:RegisteredStatusNotifierItems 2>/dev/null | grep -o '"[^"]*/StatusNotifierItem"' |
    tr -d '"' | sed 's|/StatusNotifierItem$||' | grep .
}
tray_press() { # the left press a tray host reports
  dbus-send --session --type=method_call --dest="$(tray_item)" /StatusNotifierItem \
    org.kde.StatusNotifierItem.Activate int32:0 int32:0
}
if wait_for 5 tray_item >/dev/null; then
  pointer_hides 264 184
  point 500 550
  wait_for mapped
  tray_press
  check "the tray's press hides it" wait_for unmapped
  tray_press
  check "the next press shows it" wait_for mapped
  check "and it stays, though XWayland still puts the pointer there" for_a_second mapped
else
  fail "the clock's tray icon is on the session bus"
fi

# --- a Ctrl drag, with an X terminal holding the keyboard so that XWayland sees Ctrl
# WORKAROUND: XWayland 22.1 under sway 1.7 hands X clients keys only while an X window has the
# keyboard, so an X terminal holds it wherever the test needs Ctrl. The shown clock takes the
# pointer only at its next move: sway 1.7 does not look again at what lies under a pointer at
# rest.
swaymsg '[class="XTerm"] focus' >/dev/null
point 259 179
ctrl_down
wait_for mapped
point 260 180
say press left
sleep 0.1
for ((step = 1; step <= 10; step++)); do
  point $((260 + step * 10)) $((180 + step * 10))
  sleep 0.03
done
say release left
ctrl_up
check "a Ctrl drag moves the window" wait_for is_placed 135x61+300+250
check "the press stores the place it was dragged to" wait_for stored_place_is 300 250
swaymsg '[app_id="foot"] focus' >/dev/null
check "after the drag it hides at its new place" pointer_hides 360 280
point 500 550
check "and comes back there" wait_for 2 mapped
check "not moved by the compositor" is_placed 135x61+300+250

# --- the menu, opened on the clock with Ctrl and the right button, closes at a click beside it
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
# Ctrl and the right button on the clock at 360,280, with an X terminal holding the keyboard
# so that XWayland sees Ctrl (the workaround of the Ctrl drag).
open_clock_menu() {
  swaymsg '[class="XTerm"] focus' >/dev/null
  point 359 279
  ctrl_down
  wait_for mapped
  point 360 280
  say click right
  ctrl_up
}
# The menu has a transparent window over the screen. WORKAROUND: sway 1.7 takes a moment to find
# what lies under the pointer once it has gone.
no_cover() {
  local w
  for w in $(xwininfo -root -children | awk '/"dorvinex screen cover"/ { print $1 }'); do
    [ "$(map_state "$w")" = IsViewable ] && return 1
  done
  return 0
}
open_clock_menu
check "Ctrl and the right button open the clock's menu" wait_for 3 menu_window
# A move over the menu tells XWayland the pointer is on the clock's place.
point 361 281
check "Ctrl let go, the clock hides under the pointer on its menu" wait_for unmapped
check "and does not come back over the menu while it is open" for_a_second unmapped
say move 500 550
say click left
check "a click on a native window closes it" wait_for 3 not menu_window
check "the press keeps the clock's place stored" stored_place_is 300 250

# --- an X window partly under the clock, focused again after a native one: presses on the
# shown clock are the clock's, not that window's, though focusing it put it on top of the X
# order. The focus goes by the compositor's keys, as a person moves it; a moment lets the
# compositor's X window manager restack.
wait_for 2 no_cover
swaymsg '[class="XTerm"] move position 280 260' >/dev/null
swaymsg '[app_id="foot"] focus' >/dev/null
swaymsg '[class="XTerm"] focus' >/dev/null
sleep 0.5
point 359 299
ctrl_down
wait_for mapped
point 360 300
say click right
ctrl_up
check "an X window focused again under it does not take the clock's presses" wait_for 3 menu_window
say key escape
say move 500 550
say click left
wait_for 3 not menu_window
swaymsg '[class="XTerm"] move position 750 620' >/dev/null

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

# Resize mode: the whole window shows.
wait_for 2 no_cover
open_clock_menu
pick_in_open_menu "Resize mode"
check "Resize mode shows the whole window" wait_for 3 shape_is 134x60+0+0

# --- the tray icon pressed in the bar: its menu opens at the icon, its left press toggles
# The icon's picture shares the clock's face colour: its place is where the bar shows that.
tray_icon_place() { # the middle of the icon's face, as X Y
  grim -g "0,0 ${width}x40" -t ppm - 2>/dev/null | tail -c $((width * 40 * 3)) |
    od -An -v -tx1 -w3 | tr -d ' ' | awk -v face="$face" -v w="$width" '$0 == face {
      x = (NR - 1) % w; y = int((NR - 1) / w)
      if (!n++) { l = r = x; t = b = y }
      if (x < l) l = x; if (x > r) r = x; if (y < t) t = y; if (y > b) b = y }
    END { if (!n) exit 1; print int((l + r) / 2), int((t + b) / 2) }'
}
menu_at_icon() { # the menu is shown, and the place pressed lies on it or at its edge
  local menu w h l t
  menu=$(menu_window) || return 1
  IFS='x+' read -r w h l t <<<"$(placed "$menu")"
  ((icon_x >= l - 4 && icon_x <= l + w + 4 && icon_y >= t - 4 && icon_y <= t + h + 4))
}
if icon_place=$(wait_for 5 tray_icon_place && tray_icon_place); then
  read -r icon_x icon_y <<<"$icon_place"
  wait_for 2 no_cover
  point 500 550
  wait_for 2 mapped
  point "$icon_x" "$icon_y"
  say click right
  check "a right press on the tray icon opens the menu at the icon" wait_for 3 menu_at_icon
  point 500 550
  say click left
  check "a click beside it closes the tray's menu" wait_for 3 not menu_window
  wait_for 2 no_cover
  point "$icon_x" "$icon_y"
  say click left
  check "a left press on the tray icon hides the clock" wait_for 3 unmapped
  say click left
  check "the next left press shows it again" wait_for 3 mapped
  point 500 550
else
  fail "the tray icon shows in the bar"
fi

# --- sizing the frame at a hand's speed, the pointer soon off the clock over native windows
warning_boxes() { xdotool search --onlyvisible --name '^warning$' 2>/dev/null | wc -l; }
one_warning_box() { [ "$(warning_boxes)" -eq 1 ]; }
no_warning_box() { [ "$(warning_boxes)" -eq 0 ]; }
stored_size_is() { has_setting sx sx "$1" && has_setting sy sy "$2"; }
# Presses the frame at X Y, moves by DX DY every 0.15 s, as a hand does, for STEPS steps,
# and releases right at the last place. The clock stays shown, and away from the face the
# native terminal stays in view.
# The pointer comes from the native terminal, where the clock shows, and its last step onto
# the frame is from the place FROM_DX FROM_DY away, one pixel to the left unless told: from
# outside the window, that step is the one that brings the pointer onto it.
frame_drag() { # name x y dx dy steps [from_dx from_dy]
  local name=$1 x=$2 y=$3 hid=0 covered=0
  # Onto a place of the frame that lies outside the rectangle where the clock hides.
  point 500 550
  wait_for 3 mapped
  point $((x + ${7:--1})) $((y + ${8:-0}))
  point "$x" "$y"
  # A hand comes to rest on the edge a moment before it presses.
  sleep 0.1
  say press left
  for ((i = 1; i <= $6; i++)); do
    sleep 0.15
    if no_warning_box; then
      mapped || hid=1
      pixel_is 700 450 "$background" || covered=1
    fi
    x=$((x + $4)) y=$((y + $5))
    point "$x" "$y"
  done
  # No pause: the last place reaches the program with the release.
  say release left
  check "$name: the clock stays shown while its frame is dragged" test "$hid" = 0
  check "$name: nothing shows over the native terminal" test "$covered" = 0
}
read -r left top < <(placed | tr 'x+' '  ' | awk '{ print $3, $4 }')
# The lower right corner, 50 pixels wider and 25 higher.
frame_drag "a drag by 10 pixels a step" $((left + 132)) $((top + 58)) 10 5 5
check "the size follows the pointer to the release" wait_for 3 is_placed "185x86+$left+$top"
check "the new body size is stored" wait_for 3 stored_size_is 176 77
check "no warning box inside the limits" no_warning_box
# The right edge, past the largest width of 200 pixels.
frame_drag "past the maximum width by 30 pixels a step" $((left + 182)) $((top + 30)) 30 0 4
check "one drag past a limit gives one warning box" wait_for 3 one_warning_box
check "the window falls back to 200 pixels wide" is_placed "200x86+$left+$top"
check "the stored size is the fallback's" wait_for 3 has_setting sx sx 191
say key enter
check "the warning box takes a key" wait_for 3 no_warning_box
check "then the size stays the fallback's" is_placed "200x86+$left+$top"
# The left edge, its first column outside the hiding rectangle, outwards over the native
# terminal and past the largest width again.
frame_drag "the left edge past the maximum width" "$left" $((top + 30)) -10 0 3
check "that drag gives one warning box too" wait_for 3 one_warning_box
check "the window falls back to 200 pixels wide from its new left edge" \
  is_placed "200x86+$((left - 30))+$top"
say key enter
check "that box takes a key too" wait_for 3 no_warning_box
# WORKAROUND: sway 1.7 tells XWayland the pointer's place anew whenever its own windows change,
# here as the box goes, with no frame event after it; XWayland 22.1 holds that place back until
# a frame comes, with the pointer's next entry onto an X window, and then puts the pointer where
# it was: the first press there goes down at the old place. A hand on the clock's left edge moves
# along it before it goes; that move, framed, takes the held place away.
point $((left - 30)) $((top + 31))

# --- each edge of the frame dragged outwards and inwards within the limits: the window takes
# the size and place the pointer gives it, and the settings hold the body's size and the place.
# Each case starts where the one before left the window; each press lies on the frame, 2 pixels
# in from the right or lower edge it drags, on the first column or row of the left or upper one
# (the next lie in the rectangle where the clock hides), 30 pixels along from the upper left,
# and the pointer's last step onto it comes from outside the window, beyond that edge.
stored_body_and_place_are() { stored_size_is "$1" "$2" && stored_place_is "$3" "$4"; }
edge_drag() { # name edge dx dy steps: the edge moves by steps times dx dy
  local w h l t x y from
  # A release over the body hides the clock at once; it comes back when the pointer has left,
  # and only then does a person go for the next edge, from outside the window beyond it.
  point 500 550
  wait_for 3 for_a_second mapped
  IFS='x+' read -r w h l t <<<"$(placed)"
  case $2 in
  left) x=$l y=$((t + 30)) from="-1 0" ;;
  right) x=$((l + w - 3)) y=$((t + 30)) from="3 0" ;;
  top) x=$((l + 30)) y=$t from="0 -1" ;;
  bottom) x=$((l + 30)) y=$((t + h - 3)) from="0 3" ;;
  esac
  # shellcheck disable=SC2086 # the two numbers of the step onto the window
  frame_drag "$1" "$x" "$y" "$3" "$4" "$5" $from
  local mx=$(($3 * $5)) my=$(($4 * $5))
  case $2 in
  left) l=$((l + mx)) w=$((w - mx)) ;;
  right) w=$((w + mx)) ;;
  top) t=$((t + my)) h=$((h - my)) ;;
  bottom) h=$((h + my)) ;;
  esac
  check "$1: the window is ${w}x$h+$l+$t" wait_for 3 is_placed "${w}x$h+$l+$t"
  check "$1: the stored size and place are the body's and the window's" \
    wait_for 3 stored_body_and_place_are $((w - 9)) $((h - 9)) "$l" "$t"
}
edge_drag "the right edge inwards" right -10 0 4
edge_drag "the right edge outwards" right 10 0 2
edge_drag "the lower edge inwards" bottom 0 -10 3
edge_drag "the lower edge outwards" bottom 0 10 2
edge_drag "the left edge inwards" left 10 0 4
edge_drag "the left edge outwards" left -10 0 2
edge_drag "the upper edge inwards" top 0 10 2
edge_drag "the upper edge outwards" top 0 -10 3
swaymsg '[app_id="foot"] focus' >/dev/null

stop_clock() { kill "$clock_pid" 2>/dev/null && wait "$clock_pid" 2>/dev/null; clock_pid=""; }
stop_clock

# --- at output scale 2 sway 1.7 enlarges every X window twice; with Xft.dpi 192 the clock draws
# itself at twice its size in the X server's pixels as well, and its settings keep its own size
# and place.
swaymsg output HEADLESS-1 scale 2 >/dev/null
echo "Xft.dpi: 192" | xrdb -merge
write_settings <<'EOF'
[wx]
wx=100
[wy]
wy=80
EOF
"$program" >"$work/clock.log" 2>&1 &
clock_pid=$!
check "at Xft.dpi 192 the clock starts" wait_for find_clock
check "its window is twice as large and twice as far from the corner" \
  wait_for 3 is_placed 270x122+200+160
check "its settings keep its own size and place" \
  wait_for 3 stored_body_and_place_are 126 52 100 80
stop_clock
finish
