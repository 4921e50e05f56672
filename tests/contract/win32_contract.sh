#!/usr/bin/env bash
# Runs the contract suite on the Win32 backend with real windows under Wine on a private
# virtual X display: once with unmanaged windows, once with managed ones under openbox.
#
#   tests/contract/win32_contract.sh path/to/win32_contract_tests.exe [gtest options]
#
# Wants WINEPREFIX set to a prefix made by wineboot; runs a persistent wineserver for it on its
# own display and stops it at the end.
set -uo pipefail
tests=$(realpath "$1")
shift
xvfb_pid=""
wm_pid=""
# The prefix is left with the settings a run starts from.
cleanup() {
    reset_prefix_settings
    stop_wineserver
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

# shellcheck source=../e2e/virtual-display.sh
. "$(dirname "$0")/../e2e/virtual-display.sh"
# shellcheck source=../e2e/wine-session.sh
. "$(dirname "$0")/../e2e/wine-session.sh"
start_virtual_display || {
    echo "Xvfb did not start"
    exit 1
}
start_wine_session || exit 1
failed=0

echo "--- Win32 backend under Wine, unmanaged windows"
CONTRACT_WINDOW_MANAGER="" wine "$tests" "$@" || failed=1

echo "--- Win32 backend under Wine, managed windows under openbox"
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done
managed Y
CONTRACT_WINDOW_MANAGER=openbox wine "$tests" "$@" || failed=1
exit "$failed"
