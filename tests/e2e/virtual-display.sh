# Sourced by the scripts that run the programs on a virtual X display.

# Starts Xvfb on a display number it picks itself, free of every other server's, and exports
# DISPLAY once the server accepts connections; xvfb_pid names the server. The server runs in a
# session of its own, out of reach of a Ctrl+C at the terminal, which goes to the whole process
# group: the script that started it stops its programs first and the server last, so that no
# program finds its display gone. (setsid starts it in place, so that $! names the server, as
# a script's background command is never a process group leader.)
start_virtual_display() {
    local number_file number=""
    number_file=$(mktemp)
    setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -br -nolisten tcp \
        3>"$number_file" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 200); do
        number=$(head -1 "$number_file")
        [ -n "$number" ] || ! kill -0 "$xvfb_pid" 2>/dev/null && break
        sleep 0.1
    done
    rm -f "$number_file"
    [ -n "$number" ] || return 1
    export DISPLAY=":$number"
}
