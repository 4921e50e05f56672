#!/usr/bin/env bash
# The README's run command with no display, as a new user meets it, and its install command
# right after it: the run says there is no display, runs the clock on a private virtual display,
# saves a screenshot and says where; Ctrl+C then stops it cleanly, leaving no process behind;
# and the install finds every file it needs in the build the run made.
#
# usage: run_command.sh linux | windows
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
# shellcheck source=../e2e/common.sh
source tests/e2e/common.sh
work=$(mktemp -d)
run_pid=""
cleanup() {
  [ -n "$run_pid" ] && kill -- "-$run_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

mode=$1
arguments=()
[ "$mode" = windows ] && arguments=(--windows)
if [ "$mode" = linux ]; then
  # What the install takes beyond the program, gone as after a build of the program alone.
  rm -rf build/native/programs/linux/icons build/native/programs/linux/*.gz
fi
rm -f build/run/screenshot.png

# A process group of its own with Ctrl+C let through, as a terminal runs a command: job control
# gives both, and Ctrl+C at a terminal goes to that whole group.
set -m
env -u DISPLAY bash scripts/run.sh "${arguments[@]}" >"$work/out" 2>&1 &
run_pid=$!
set +m
said() { contains -F "$1" "$work/out"; }
check "the $mode run says there is no display" wait_for 600 said "run.sh: there is no display"
check "it saves a screenshot and says where" \
  wait_for 120 said "run.sh: screenshot after start-up: $root/build/run/screenshot.png"
check "the screenshot is there" test -s build/run/screenshot.png
check "it says how to stop it" said "run.sh: press Ctrl+C to stop it."
# What the run said, where it did not come up as it should.
said "run.sh: press Ctrl+C to stop it." || sed 's/^/     /' "$work/out"
shown_on=$(sed -n 's/^run.sh: the clock is running on the virtual display \(:[0-9]*\),.*/\1/p' "$work/out")

kill -INT -- "-$run_pid"
wait_for 30 not running "$run_pid"
wait "$run_pid"
check "Ctrl+C stops it with status 0" test $? -eq 0
group_gone() { [ -z "$(ps -o pid= --pgid "$run_pid")" ]; }
display_gone() { ! xdpyinfo -display "$shown_on" >/dev/null 2>&1; }
check "and leaves no process of it running" wait_for 10 group_gone
check "its virtual display included" wait_for 10 display_gone
run_pid=""
after_stop() { sed '1,/^run.sh: press Ctrl+C to stop it.$/d' "$work/out"; }
check "and nothing is said on the way out" test -z "$(after_stop)"
after_stop | sed 's/^/     /'

if [ "$mode" = linux ]; then
  cmake --install build/native --prefix "$work/prefix" >"$work/install" 2>&1
  check "the README's install works right after the run" test $? -eq 0
  check "and installs the program, its desktop entry and icons" test -x "$work/prefix/bin/dorvinex" \
    -a -f "$work/prefix/share/applications/dorvinex.desktop" \
    -a -f "$work/prefix/share/icons/hicolor/16x16/apps/dorvinex.png"
fi
finish
