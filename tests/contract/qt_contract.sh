#!/usr/bin/env bash
# Runs the contract suite on the Qt backend with real windows on a private virtual X display:
# once bare, once under openbox.
#
#   tests/contract/qt_contract.sh path/to/qt_contract_tests [gtest options]
set -uo pipefail
tests=$(realpath "$1")
shift
xvfb_pid=""
wm_pid=""
cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

# shellcheck source=../e2e/virtual-display.sh
. "$(dirname "$0")/../e2e/virtual-display.sh"
start_virtual_display || {
    echo "Xvfb did not start"
    exit 1
}
export QT_QPA_PLATFORM=xcb
failed=0

echo "--- Qt backend, bare X display"
CONTRACT_WINDOW_MANAGER="" "$tests" "$@" || failed=1

echo "--- Qt backend, under openbox"
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done
CONTRACT_WINDOW_MANAGER=openbox "$tests" "$@" || failed=1
exit "$failed"
