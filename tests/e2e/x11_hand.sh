# The user's hand on the Linux program's X display, through xdotool: the pointer, Ctrl, the
# clock's window and its menu. Sourced after common.sh; find_clock sets $clock.

# The clock's window among the program's visible ones (the tray icon is one too): the one
# kept out of the task bar.
find_clock() {
  local w
  for w in $(xdotool search --onlyvisible --classname '^dorvinex$' 2>/dev/null); do
    if xprop -id "$w" _NET_WM_STATE | contains SKIP_TASKBAR; then
      clock=$w
      return 0
    fi
  done
  return 1
}

point() { xdotool mousemove "$1" "$2"; }
ctrl_down() { xdotool keydown ctrl; }
ctrl_up() { xdotool keyup ctrl; }

# The clock's menu: the program's one other viewable window of that name.
menu_window() {
  local w
  for w in $(xwininfo -root -children | awk '/"dorvinex"/ && !/1x1/ { print $1 }'); do
    if [ "$((w))" != "$((clock))" ] && xwininfo -id "$w" | contains IsViewable; then
      echo "$w"
      return 0
    fi
  done
  return 1
}
