#!/usr/bin/env bash
# Installs what is missing, builds natively, for Windows and with sanitizers, and runs every
# test: natively, the backend contract suite on Qt and Win32 real windows, the Windows build
# under Wine, the real dorvinex.exe end to end under Wine on a virtual display, the Linux program
# in headless Wayland sessions (sway, KDE Plasma), the sanitizer build, and the two packages (the
# Debian package is installed into this system and removed again). Every stage runs even when an earlier one
# fails; the summary of each comes last and any failure gives a non-zero exit.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)
summary=$(mktemp)
failed=0
# Every build here takes a warning as an error; a developer's own build of the presets does not,
# so that a newer compiler's new warning does not stop it.
werror=(-DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
# An interrupted run must not leave its persistent wineserver behind.
trap 'rm -f "$summary"; [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null' EXIT

note() { printf '%-28s %s\n' "$1" "$2" >>"$summary"; }

stage() {
  local name=$1
  shift
  echo "=== $name"
  if "$@"; then
    note "$name" "ok"
  else
    note "$name" "FAILED"
    failed=1
  fi
}

# WORKAROUND: Xvfb 21.1, sway 1.7 and Wine 8.0: a desktop driven from outside on a loaded machine
# now and then loses a race of the harness (an input taken before the window it is meant for is
# there); such a stage gets one more run, and the summary says so.
stage_twice() {
  local name=$1
  shift
  echo "=== $name"
  if "$@"; then
    note "$name" "ok"
  elif echo "=== $name, once more" && "$@"; then
    note "$name" "ok at its second run"
  else
    note "$name" "FAILED"
    failed=1
  fi
}

run_ctest() {
  local preset=$1 log="build/$1-ctest.log"
  shift
  ctest --preset "$preset" -j "$jobs" --timeout 300 "$@" 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  # Keep ctest's own summary for the end of the run.
  { echo "--- ctest $preset"; sed -n '/tests passed\|tests failed/,$p' "$log"; } >>"$summary.ctest"
  return "$rc"
}

format_check() {
  git ls-files -z -- '*.h' '*.cpp' | grep -zv '^src/face/BodyHex.cpp$' |
    xargs -0 -r clang-format --dry-run --Werror
}

# clang-tidy over our own sources in the native build, with the checks of .clang-tidy; the
# header filter keeps system headers and what the build generates (moc, protocols) out.
tidy() {
  local ours="^$root/(src|tests|programs|bench|tools)/"
  run-clang-tidy -p build/native -j "$jobs" -quiet -header-filter "$ours" "$ours" \
    >build/tidy.log 2>&1
  local rc=$?
  sed 's/\x1b\[[0-9;]*m//g' build/tidy.log | grep -E '(warning|error):' | sort -u
  return "$rc"
}

# The core and the portable clock must build alone and never reach for a platform or toolkit
# header; the forms layer and the fake backend are portable too.
core_alone() {
  ! git grep -n -E '#include *<(windows|shellapi|commdlg|Q[A-Za-z]*)' -- src/base src/settings/*.h src/settings/*.cpp src/settings/posix src/numbers src/face src/alarms src/forms src/dialogs src/clock src/backends/fake &&
    cmake --build --preset native --target dorvinex_core dorvinex_forms dorvinex_dialogs dorvinex_clock dorvinex_fake
}

native() { cmake --build --preset native -j "$jobs" && run_ctest native; }

# shellcheck source=wine-fonts.sh
source "$root/scripts/wine-fonts.sh"
# shellcheck source=../tests/e2e/wine-session.sh
source "$root/tests/e2e/wine-session.sh"

# Wine for the Windows build: a private prefix under the build folder, made once, with the
# program's Japanese fonts mapped to an installed one.
# WORKAROUND: Wine 8.0: without winebus.sys, whose device thread burns CPU time all along, and
# without mscoree and mshtml, which would ask to install Mono and Gecko into a new prefix.
wine_prefix() {
  export WINEPREFIX="$root/build/windows/wineprefix" WINEDEBUG=-all WINEARCH=win64
  export WINEDLLOVERRIDES="winebus.sys=d;mscoree=d;mshtml=d"
  unset DISPLAY
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i >/dev/null 2>&1 || return 1
  fi
  map_japanese_fonts
}

windows() {
  cmake --preset windows "${werror[@]}" >/dev/null || return 1
  cmake --build --preset windows -j "$jobs" || return 1
  wine_prefix || return 1
  # A persistent wineserver spares every test Wine's start-up; it starts from the prefix's
  # known settings, and any server still running for this prefix, which would refuse it, is
  # stopped first.
  start_wine_session || return 1
  # WORKAROUND: Wine 8.0: on a heavily loaded machine it now and then fails to start a process
  # at all (the test fails in no time with no output); such a test gets one more run.
  run_ctest windows --repeat until-pass:2
  local rc=$?
  wineserver -k
  return "$rc"
}

# The Linux program itself on virtual X displays, driven from outside.
linux_e2e() {
  cmake --build --preset native --target dorvinex clipboard_keeper menu_entries selection_holder &&
    bash tests/e2e/linux_clock.sh build/native/programs/linux/dorvinex \
      build/native/tests/e2e/clipboard_keeper build/native/tests/e2e/menu_entries \
      build/native/tests/e2e/selection_holder
}

# The Linux program through XWayland in a headless Wayland session (sway), driven by a
# virtual pointer and keyboard.
wayland_e2e() {
  cmake --build --preset native --target dorvinex virtual_input map_watch menu_entries &&
    timeout 300 bash tests/e2e/wayland_clock.sh build/native/programs/linux/dorvinex \
      build/native/tests/e2e/virtual_input build/native/tests/e2e/map_watch \
      build/native/tests/e2e/menu_entries
}

# The Linux program through XWayland in a headless KDE Plasma session (KWin, plasmashell),
# driven by KWin's fake pointer and keyboard.
kde_e2e() {
  cmake --build --preset native --target dorvinex kwin_input kwin_shot menu_entries map_watch &&
    timeout 300 bash tests/e2e/kde_clock.sh build/native/programs/linux/dorvinex \
      build/native/tests/e2e/kwin_input build/native/tests/e2e/kwin_shot \
      build/native/tests/e2e/menu_entries build/native/tests/e2e/map_watch
}

# The contract suite on the Qt backend, real windows on a virtual X display, bare and under a
# window manager.
qt_contract() {
  cmake --build --preset native --target qt_contract_tests &&
    bash tests/contract/qt_contract.sh build/native/tests/contract/qt_contract_tests
}

# The backend on real windows and the real dorvinex.exe, under Wine on a virtual display,
# driven from outside; each script stops any server left for the prefix and runs its own on
# its display, from the prefix's known settings.
windows_end_to_end() {
  local exe=build/windows/programs/windows/dorvinex.exe
  local backend_tests=build/windows/tests/backends/win32/win32_backend_tests.exe
  local contract_tests=build/windows/tests/contract/win32_contract_tests.exe
  local menu_entries=build/native/tests/e2e/menu_entries
  cmake --build --preset native --target menu_entries || return 1
  [ -f "$exe" ] && [ -f "$backend_tests" ] && [ -f "$contract_tests" ] || return 1
  wine_prefix || return 1
  local rc=0
  timeout 300 bash tests/contract/win32_contract.sh "$contract_tests" || rc=1
  timeout 600 bash tests/e2e/win32_clock.sh "$exe" "$menu_entries" "$backend_tests" || rc=1
  return "$rc"
}

# The packages a user installs: the Debian package from the native build, installed into this
# system and removed again, and the Windows zip.
project_version() { sed -n 's/^project(dorvinex VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt; }
linux_package() {
  rm -rf build/native/packages
  (cd build/native && cpack >/dev/null) &&
    bash tests/packages/debian_package.sh "build/native/packages/dorvinex_$(project_version)_amd64.deb"
}
windows_package() {
  rm -rf build/windows/packages
  (cd build/windows && cpack >/dev/null) &&
    bash tests/packages/windows_zip.sh "build/windows/packages/dorvinex-$(project_version)-windows.zip"
}

asan() { cmake --preset asan "${werror[@]}" >/dev/null && cmake --build --preset asan -j "$jobs" && run_ctest asan; }

stage "install packages" bash scripts/install-deps.sh || exit 1
stage "configure native" cmake --preset native "${werror[@]}"
stage "formatting" format_check
stage "core builds alone" core_alone
stage "native build and tests" native
stage "clang-tidy" tidy
stage_twice "qt contract suite" qt_contract
stage_twice "linux end-to-end" linux_e2e
stage_twice "wayland end-to-end" wayland_e2e
stage_twice "kde end-to-end" kde_e2e
stage "linux run, then install" bash tests/scripts/run_command.sh linux
stage "linux package" linux_package
stage "windows build and tests" windows
stage "windows package" windows_package
stage_twice "windows end to end" windows_end_to_end
stage "windows run" bash tests/scripts/run_command.sh windows
stage "asan build and tests" asan

echo
echo "=== summary"
cat "$summary"
[ -f "$summary.ctest" ] && cat "$summary.ctest" && rm -f "$summary.ctest"
exit "$failed"
