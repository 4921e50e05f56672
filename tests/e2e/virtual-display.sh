# Sourced by the scripts that run the programs on a virtual X display.

# Starts Xvfb on a display number it picks itself, free of every other server's, and exports
# DISPLAY once the server accepts connections; xvfb_pid names the server.
start_virtual_display() {
    local number_file number=""
    number_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1024x768x24 -br -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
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
