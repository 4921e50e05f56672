# The user's hand on the Linux program's X display, through xdotool: the pointer, Ctrl and the
# clock's menu. Sourced after common.sh, with $clock the clock's window.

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
