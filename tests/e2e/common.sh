# shellcheck shell=bash
# Sourced by both end-to-end scripts: waiting, checking and counting, the settings file, the
# screen and the clock's menu, with one convention. A condition is a command and its arguments,
# true on success; a wait names its limit in seconds first, when it has one; a check names what
# it checks, then runs its condition once.
#
# Each script defines for its own program:
#   settings_file        the path of the clock's settings file
#   clock, clock_pid     the clock's window and process, once started
#   point X Y            moves the pointer there as the program sees it
#   ctrl_down, ctrl_up   holds and releases Ctrl as the program sees it
#   menu_entries         the path of the menu_entries tool, which prints the clock's menu
#   menu_window          prints the clock's menu window while the menu is shown, fails otherwise
#   choose_entry MENU N  picks the menu's Nth entry from the top, separators not counted

# shellcheck source=virtual-display.sh
source "$(dirname "${BASH_SOURCE[0]}")/virtual-display.sh"

failures=0

# --- waiting and checking

# A filter that reads all of its input: grep -q stops early, which fails the writer of a
# pipe with SIGPIPE, and the whole pipe with it under pipefail.
contains() { grep "$@" >/dev/null; }

not() { ! "$@"; }

# Runs the condition until it succeeds, for up to the limit in seconds (default 10, tenths
# allowed); its output is dropped.
wait_for() {
  local tenths=100 deadline
  if [[ $1 =~ ^([0-9]+)(\.([0-9]))?$ ]]; then
    tenths=$((10#${BASH_REMATCH[1]} * 10 + 10#0${BASH_REMATCH[3]}))
    shift
  fi
  deadline=$((${EPOCHREALTIME//[.,]/} + tenths * 100000))
  until "$@" >/dev/null 2>&1; do
    ((${EPOCHREALTIME//[.,]/} >= deadline)) && return 1
    sleep 0.1
  done
}

# The condition holds at every look over a second.
for_a_second() {
  local i
  for ((i = 0; i < 10; i++)); do
    "$@" >/dev/null 2>&1 || return 1
    sleep 0.1
  done
}

pass() { echo "ok   $1"; }
# A failure shows the program's windows as the X server has them.
fail() {
  echo "FAIL $1"
  xwininfo -root -tree 2>/dev/null | grep -E '"(dorvinex|velmo torrik Timer)"' | sed 's/^/     /'
  failures=$((failures + 1))
}
check() { # name condition...
  local name=$1
  shift
  if "$@"; then pass "$name"; else fail "$name"; fi
}

# Ends the script with the count of failed checks; any failure gives a non-zero exit.
finish() {
  echo
  if [ "$failures" -ne 0 ]; then
    echo "$failures end-to-end checks failed"
    exit 1
  fi
  echo "every end-to-end check passed"
  exit 0
}

# A process that has ended stays a zombie until the shell reaps it.
running() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null)
  [ -n "$state" ] && [[ $state != Z* ]]
}
ended() { ! running "$clock_pid"; }

# --- the settings file

write_settings() { # the file's text on standard input
  mkdir -p "$(dirname "$settings_file")"
  cat >"$settings_file"
}
clear_settings() { rm -f "$settings_file"; }
settings_digest() { cat "$settings_file" 2>/dev/null | md5sum; }
setting() { # section key: the stored value
  tr -d '\r' <"$settings_file" 2>/dev/null |
    awk -v s="[$1]" -v k="$2" '$0 == s { inside = 1; next } /^\[/ { inside = 0 }
      inside && index($0, k "=") == 1 && !found { print substr($0, length(k) + 2); found = 1 }'
}
has_setting() { [ "$(setting "$1" "$2")" = "$3" ]; }
stored_place_is() { has_setting wx wx "$1" && has_setting wy wy "$2"; }

# --- the screen

# A window's place and size as the X server has it, WIDTHxHEIGHT+LEFT+TOP; the clock's unless
# another window is named.
placed() {
  xwininfo -id "${1:-$clock}" 2>/dev/null | awk '/Absolute upper-left X/ { x = $NF }
    /Absolute upper-left Y/ { y = $NF } /Width:/ { w = $NF } /Height:/ { h = $NF }
    END { printf "%sx%s+%s+%s\n", w, h, x, y }'
}
is_placed() { [ "$(placed)" = "$1" ]; }

# The top-level window that holds the window: its window manager's frame, or itself.
top_level() { # window
  local root window=$(($1)) parent
  root=$(($(xwininfo -root | awk '/Window id:/ { print $4 }')))
  while parent=$(($(xwininfo -tree -id "$window" 2>/dev/null | awk '/Parent window id:/ { print $4 }'))); do
    [ "$parent" = "$root" ] || [ "$parent" = 0 ] && break
    window=$parent
  done
  echo "$window"
}
# The first window lies above the second where the two overlap: xwininfo lists the root's
# children from the top down.
above() { # window window
  local first second id
  # No window at all, whose id xwininfo would ask for with a click, is above none.
  [ -n "$1" ] && [ -n "$2" ] || return 1
  first=$(top_level "$1") second=$(top_level "$2")
  for id in $(xwininfo -root -children | awk '$1 ~ /^0x/ { print $1 }'); do
    [ "$((id))" = "$second" ] && return 1
    [ "$((id))" = "$first" ] && return 0
  done
  return 1
}
shape_is() { [ "$(xwininfo -id "$clock" -shape 2>/dev/null | awk '/Window shape extents/ { print $4 }')" = "$1" ]; }
map_state() { xwininfo -id "$1" 2>/dev/null | awk '/Map State/ { print $3 }'; }
mapped() { [ "$(map_state "$clock")" = IsViewable ]; }
unmapped() { [ "$(map_state "$clock")" = IsUnMapped ]; }

# The colour of one screen pixel, as #RRGGBB.
pixel() {
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
    grep -o '#[0-9A-F]\{6\}' | sed -n 1p
}
pixel_is() { [ "$(pixel "$1" "$2")" = "$3" ]; }

# Moves the pointer and waits for the clock to be shown (mapped) or hidden there.
pointer_shows() { point "$1" "$2" && wait_for mapped; }
pointer_hides() { point "$1" "$2" && wait_for unmapped; }

# --- the clock's menu

# Opens the clock's menu at that place with Ctrl and the right button, releases Ctrl, and
# prints the menu's window once it is shown.
menu_open() { # x y
  local shown=0
  point "$1" "$2"
  ctrl_down
  wait_for mapped
  xdotool click 3
  wait_for menu_window && shown=1
  ctrl_up
  [ "$shown" = 1 ] || {
    echo "     (no menu came up)" >&2
    return 1
  }
  menu_window
}

# The place from the top of the menu's entry with that caption, separators not counted, as the
# program builds its menu now; a caption the menu does not hold once fails.
entry_place() { # caption
  "$menu_entries" | awk -v caption="$1" '$0 != "-" { n++ } $0 == caption { place = n; found++ }
    END { if (found == 1) print place; exit found != 1 }'
}

# The last entry of the menu, the one at its bottom edge, has that caption.
last_entry_is() { # caption
  [ "$("$menu_entries" | grep -vx -- - | tail -1)" = "$1" ]
}

# Opens the menu at that place and chooses the entry with that caption.
menu_pick() { # x y caption
  local menu place
  place=$(entry_place "$3") || {
    echo "     (the menu has no one entry \"$3\")" >&2
    return 1
  }
  menu=$(menu_open "$1" "$2") || return 1
  choose_entry "$menu" "$place"
}
