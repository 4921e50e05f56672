# shellcheck shell=bash
# Sourced by the scripts that run Windows programs under Wine on a virtual X display.

# The settings of the prefix that a run may change, as every run starts from them: 96 dots per
# inch, and windows the window manager does not manage.
reset_prefix_settings() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1 &&
        managed N
}

# Whether a window manager manages Wine's windows (Y or N), for the programs started next.
managed() {
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d "$1" /f >/dev/null 2>&1
}

# Stops the prefix's wineserver, whoever started it, and waits until it is gone: a persistent
# server cannot start while another runs for the prefix, and Wine reads the screen's resolution
# only as its server starts.
stop_wineserver() {
    wineserver -k 2>/dev/null
    wineserver -w
}

# Starts a persistent wineserver for the prefix, and Wine's services with it, their output
# dropped: started by a program whose output is read, they would hold its pipe open for as long
# as the server runs.
start_wineserver() {
    wineserver -p || return 1
    wine cmd /c exit >/dev/null 2>&1
}

# Starts a persistent wineserver on this display from the known settings, whatever an earlier
# run cut short left behind: its server, which may belong to another display, and its changes.
start_wine_session() {
    stop_wineserver
    reset_prefix_settings || return 1
    stop_wineserver
    start_wineserver
}
