# shellcheck shell=bash
# Sourced by the scripts that run the Linux program in a headless GNOME Shell session: the
# session's start-up and end, the input of a person (pointer and keys through mutter's
# remote-desktop interface) and what the person sees (screenshots and the shell's own view of
# its windows, through the Shell's Screenshot and Eval interfaces, which a small extension of
# the session opens).
#
# gnome-shell runs as an unprivileged user: a script started as root (as CI starts it) calls
# run_unprivileged first. The session then needs, of its own:
#   a session bus                 for the shell, its extensions, the tray and the input
#   a stand-in system bus         gnome-shell aborts without one; no service answers there
#   PipeWire                      mutter makes the screen cast that absolute moves name with it
#   settings in a key file        the extensions enabled, no lock screen, no blanking

gnome_width=1280 gnome_height=800
gnome_pids=()

# Run as root: copies the script, the given files and the helpers beside the script to a
# folder of an unprivileged user of its own (made if missing) and runs the script there as that
# user, with the copies as its arguments; returns the script's exit.
run_unprivileged() { # script files...
  local user=dorvinex-e2e script=$1 here stage file copies=()
  shift
  id "$user" >/dev/null 2>&1 ||
    useradd --system --no-create-home --shell /usr/sbin/nologin "$user" || exit 1
  here=$(dirname "${BASH_SOURCE[0]}")
  stage=$(mktemp -d)
  cp "$script" "$here/gnome_session.sh" "$here/common.sh" "$here/virtual-display.sh" "$stage/" ||
    exit 1
  for file in "$@"; do
    cp "$file" "$stage/" || exit 1
    copies+=("$stage/$(basename "$file")")
  done
  chown -R "$user:" "$stage"
  chmod 755 "$stage"
  # The user may not reach the folder the script was started from (a checkout in a private
  # folder), and the programs it starts would fail in it.
  (
    cd "$stage" &&
      setpriv --reuid="$user" --regid="$(id -g "$user")" --init-groups \
        env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$stage" LANG=C.UTF-8 \
        bash "$stage/$(basename "$script")" "${copies[@]}"
  )
  local rc=$?
  rm -rf "$stage"
  return "$rc"
}

# The extension that opens the Shell's Screenshot and Eval interfaces to any caller, the test's
# tools among them, and leaves the overview the shell opens at its start-up.
write_unsafe_extension() { # folder of the user's extensions
  local folder=$1/unsafe@dorvinex.test
  mkdir -p "$folder"
  cat >"$folder/metadata.json" <<'EOF'
{"uuid": "unsafe@dorvinex.test", "name": "Unsafe mode", "description": "Opens the Shell's Eval and Screenshot to the test", "shell-version": ["43"]}
EOF
  cat >"$folder/extension.js" <<'EOF'
const Main = imports.ui.main;

function init() {
    return {
        enable() {
            global.context.unsafe_mode = true;
            Main.layoutManager.connect('startup-complete', () => Main.overview.hide());
        },
        disable() {},
    };
}
EOF
}

# Starts the session in the folder given, with the tray's extension enabled or not, and exports
# what its clients need (WAYLAND_DISPLAY, DISPLAY of its XWayland, the session bus). Prints
# what went wrong and fails when the shell does not come up. The input client runs as the
# coprocess GNOME_INPUT.
start_gnome_session() { # folder input_client [tray]
  local work=$1 input_client=$2 extensions="'unsafe@dorvinex.test'"
  [ "${3:-}" = tray ] && extensions+=", 'ubuntu-appindicators@ubuntu.com'"
  export XDG_RUNTIME_DIR=$work/run HOME=$work XDG_CONFIG_HOME=$work/config
  export XDG_DATA_HOME=$work/data GSETTINGS_BACKEND=keyfile NO_AT_BRIDGE=1
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings"
  write_unsafe_extension "$XDG_DATA_HOME/gnome-shell/extensions"
  cat >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile" <<EOF
[org/gnome/shell]
enabled-extensions=[$extensions]
welcome-dialog-last-shown-version='99'
[org/gnome/desktop/screensaver]
lock-enabled=false
[org/gnome/desktop/session]
idle-delay=uint32 0
[org/gnome/desktop/interface]
enable-animations=false
[org/gnome/desktop/notifications]
show-banners=false
EOF
  local bus
  for bus in session system; do
    dbus-daemon --session --nofork --print-address=3 3>"$work/$bus-bus" >/dev/null 2>&1 &
    gnome_pids+=($!)
  done
  wait_for test -s "$work/session-bus" && wait_for test -s "$work/system-bus" || {
    echo "     the session's D-Bus daemons did not start"
    return 1
  }
  DBUS_SESSION_BUS_ADDRESS=$(head -1 "$work/session-bus")
  DBUS_SYSTEM_BUS_ADDRESS=$(head -1 "$work/system-bus")
  export DBUS_SESSION_BUS_ADDRESS DBUS_SYSTEM_BUS_ADDRESS
  pipewire >"$work/pipewire.log" 2>&1 &
  gnome_pids+=($!)
  gnome-shell --headless --wayland --virtual-monitor "${gnome_width}x$gnome_height" \
    >"$work/gnome-shell.log" 2>&1 &
  gnome_pids+=($!)
  if ! wait_for 30 shell_is ready; then
    echo "     gnome-shell did not come up headless (its log's end follows):"
    tail -15 "$work/gnome-shell.log" | sed 's/^/     /'
    return 1
  fi
  wait_for shell_is '!Main.overview.visible' && for_a_second shell_is '!Main.overview.visible' || {
    echo "     the shell's overview stays open"
    return 1
  }
  WAYLAND_DISPLAY=$(shell_eval 'GLib.getenv("WAYLAND_DISPLAY")')
  DISPLAY=$(shell_eval 'GLib.getenv("DISPLAY")')
  XAUTHORITY=$(shell_eval 'GLib.getenv("XAUTHORITY")')
  export WAYLAND_DISPLAY DISPLAY XAUTHORITY
  coproc GNOME_INPUT { "$input_client" 2>&1; }
  gnome_pids+=("$GNOME_INPUT_PID")
  # The first two keys after the virtual keyboard appears are lost.
  # The pointer starts clear of the corner that opens the overview.
  say move $((gnome_width / 2)) $((gnome_height - 50)) && say key shift && say key shift || {
    echo "     mutter's remote-desktop session did not start:"
    head -5 <&"${GNOME_INPUT[0]}" | sed 's/^/     /'
    return 1
  }
}

# Ends what start_gnome_session started, the shell's own clients with it.
stop_gnome_session() {
  local pid
  for ((pid = ${#gnome_pids[@]} - 1; pid >= 0; pid--)); do
    kill "${gnome_pids[pid]}" 2>/dev/null
  done
  wait 2>/dev/null
  gnome_pids=()
}

# The value of a JavaScript expression in the shell, as a string (the shell's JSON of it,
# a string's quotes taken off).
shell_eval() { # expression
  local reply
  reply=$(dbus-send --session --print-reply=literal --dest=org.gnome.Shell /org/gnome/Shell \
    org.gnome.Shell.Eval string:"$1" 2>/dev/null) || return 1
  [[ $reply == *true* ]] || return 1
  reply=${reply#*true}
  reply=${reply#"${reply%%[![:space:]]*}"}
  reply=${reply#\"}
  echo "${reply%\"}"
}
# The expression is true in the shell.
shell_is() { # expression, or "ready" for a shell that is up and open to the test
  local expression=$1
  [ "$expression" = ready ] && expression='global.context.unsafe_mode && Main.layoutManager._startingUp === false'
  [ "$(shell_eval "!!($expression)")" = true ]
}

# A command of the input client; true once mutter has taken it.
say() {
  local answer
  echo "$*" >&"${GNOME_INPUT[1]}" && read -r -t 5 answer <&"${GNOME_INPUT[0]}" &&
    [ "$answer" = ok ]
}

# The screen's area as a PPM image on standard output, as the shell shows it.
screen_area() { # x y width height
  local file
  file=$(mktemp --suffix=.png -p "$XDG_RUNTIME_DIR")
  dbus-send --session --print-reply --dest=org.gnome.Shell.Screenshot \
    /org/gnome/Shell/Screenshot org.gnome.Shell.Screenshot.ScreenshotArea \
    int32:"$1" int32:"$2" int32:"$3" int32:"$4" boolean:false string:"$file" >/dev/null 2>&1 &&
    convert "$file" -depth 8 ppm:-
  rm -f "$file"
}
# A screen pixel as the shell shows it, as rrggbb.
pixel() { screen_area "$1" "$2" 1 1 | tail -c 3 | od -An -tx1 | tr -d ' \n'; }
pixel_is() { [ "$(pixel "$1" "$2")" = "$3" ]; }
