# shellcheck shell=bash
# Sourced by the scripts that run the Linux program in a headless KDE Plasma session: KWin on a
# virtual output with XWayland, a private session bus, kded's tray watcher and plasmashell with
# its panel and tray, all as an unprivileged user.
#
#   as_test_user SCRIPT ARGS...   when run as root, as CI runs: copies the script, its helpers and
#                                 each argument that names a file to a folder of an unprivileged
#                                 user of its own (made if missing), runs the script there as that
#                                 user and exits with its status; otherwise does nothing
#   start_kde_session W H         starts the session on an output of that size and exports
#                                 WAYLAND_DISPLAY, DISPLAY and DBUS_SESSION_BUS_ADDRESS; fails,
#                                 saying why, when KWin cannot start on this machine
#   start_tray                    starts the activity manager, kded and plasmashell, and waits
#                                 for the tray's host
#   stop_kde_session              stops all of it, last started first
#
# The script sets `work`, an empty folder of its own, before it starts the session.
# shellcheck disable=SC2154,SC2016 # work is the script's; the display's script expands later

kde_session_helpers=$(dirname "${BASH_SOURCE[0]}")

as_test_user() {
  [ "$(id -u)" -eq 0 ] || return 0
  local user=dorvinex-e2e stage script=$1 arg args=()
  shift
  id "$user" >/dev/null 2>&1 ||
    useradd --system --no-create-home --shell /usr/sbin/nologin "$user" || exit 1
  stage=$(mktemp -d)
  cp "$script" "$kde_session_helpers"/{kde_session.sh,common.sh,virtual-display.sh} "$stage/" || exit 1
  for arg in "$@"; do
    if [ -f "$arg" ]; then
      cp "$arg" "$stage/" || exit 1
      args+=("$stage/$(basename "$arg")")
    else
      args+=("$arg")
    fi
  done
  chown -R "$user:" "$stage"
  chmod 755 "$stage"
  # The user may not reach the folder the script was started from (a checkout in a private
  # folder), and the terminals it starts would fail in it.
  cd "$stage" || exit 1
  setpriv --reuid="$user" --regid="$(id -g "$user")" --init-groups \
    env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$stage" LANG=C.UTF-8 \
    bash "$stage/$(basename "$script")" "${args[@]}"
  local status=$?
  rm -rf "$stage"
  exit "$status"
}

kde_pids=()

# Waits up to SECONDS for the condition, a command and its arguments.
kde_wait() { # seconds condition...
  local deadline=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    ((SECONDS >= deadline)) && return 1
    sleep 0.1
  done
}

start_kde_session() { # width height
  export XDG_RUNTIME_DIR=$work/run HOME=$work XDG_CONFIG_HOME=$work/config
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  mkdir -p "$XDG_CONFIG_HOME"
  # No animations to wait out: menus and windows show at once.
  kwriteconfig5 --file kdeglobals --group KDE --key AnimationDurationFactor 0

  dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >/dev/null 2>&1 &
  kde_pids+=($!)
  kde_wait 10 test -s "$work/bus" || {
    echo "no session bus could start" >&2
    return 1
  }
  DBUS_SESSION_BUS_ADDRESS=$(head -1 "$work/bus")
  export DBUS_SESSION_BUS_ADDRESS

  # WORKAROUND: kwin_wayland 5.27: the packaged program carries a file capability
  # (cap_sys_resource), which a container's bounding set refuses: the kernel will not run it.
  # A copy has none and runs the same.
  cp /usr/bin/kwin_wayland "$work/kwin_wayland" || {
    echo "KWin is not installed (kwin-wayland)" >&2
    return 1
  }
  # KWin tells its X display to the program it starts once XWayland is up; no screen locker.
  printf '#!/bin/sh\necho "$DISPLAY" >"$XDG_RUNTIME_DIR/x-display"\n' >"$work/tell-display"
  chmod +x "$work/tell-display"
  KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 \
    "$work/kwin_wayland" --virtual --xwayland --no-lockscreen --width "$1" --height "$2" \
    --socket wayland-kde "$work/tell-display" >"$work/kwin.log" 2>&1 &
  kde_pids+=($!)
  if ! kde_wait 30 test -s "$XDG_RUNTIME_DIR/x-display"; then
    echo "KWin does not start headless with XWayland on this machine; its log ends:" >&2
    tail -20 "$work/kwin.log" | sed 's/^/     /' >&2
    return 1
  fi
  export WAYLAND_DISPLAY=wayland-kde
  DISPLAY=$(cat "$XDG_RUNTIME_DIR/x-display")
  export DISPLAY
}

tray_host_up() {
  dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
    string:IsStatusNotifierHostRegistered 2>/dev/null | grep -q "boolean true"
}

# Asks kded for its tray watcher, which it starts by itself only in a later phase of a whole
# Plasma session's start; true once the watcher is on the bus. kded answers only once its own
# start is over: asked again until then.
tray_watcher_up() {
  dbus-send --session --print-reply --dest=org.kde.kded5 /kded org.kde.kded5.loadModule \
    string:statusnotifierwatcher >/dev/null 2>&1
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    string:org.kde.StatusNotifierWatcher 2>/dev/null | grep -q "boolean true"
}

start_tray() {
  # The activity manager first: plasmashell gives up at once without it, and kded's updates of
  # the settings at its start wait 30 s for it; the bus would start it only later, when asked.
  /usr/lib/x86_64-linux-gnu/libexec/kactivitymanagerd >"$work/activities.log" 2>&1 &
  kde_pids+=($!)
  kded5 >"$work/kded.log" 2>&1 &
  kde_pids+=($!)
  kde_wait 30 tray_watcher_up || {
    echo "kded starts no tray watcher; its log ends:" >&2
    tail -20 "$work/kded.log" | sed 's/^/     /' >&2
    return 1
  }
  QT_QPA_PLATFORM=wayland plasmashell --no-respawn >"$work/plasmashell.log" 2>&1 &
  kde_pids+=($!)
  kde_wait 60 tray_host_up || {
    echo "plasmashell shows no tray; its log ends:" >&2
    tail -20 "$work/plasmashell.log" | sed 's/^/     /' >&2
    return 1
  }
}

stop_kde_session() {
  local i
  for ((i = ${#kde_pids[@]} - 1; i >= 0; i--)); do
    kill "${kde_pids[i]}" 2>/dev/null
  done
  kde_pids=()
}
