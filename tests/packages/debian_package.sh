#!/usr/bin/env bash
# The Debian package as a user meets it: it recommends a font for the default upper line, its
# program carries Debian's hardening, lintian finds no error in it, apt installs it, the
# installed program answers --version with the project's version, and apt remove takes every
# file of it away again. Installs into this system, so it wants root (or sudo) and a system
# where dorvinex is not installed already.
#
# usage: debian_package.sh PATH/TO/dorvinex_VERSION_amd64.deb
set -uo pipefail

deb=$(realpath "$1")
version=$(sed -n 's/^project(dorvinex VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
failures=0
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive

pass() { echo "ok   $1"; }
fail() {
  echo "FAIL $1"
  failures=$((failures + 1))
}
check() { # name command...
  local name=$1
  shift
  if "$@"; then pass "$name"; else fail "$name"; fi
}

installed() { dpkg-query -W -f='${Status}' dorvinex 2>/dev/null | grep -q 'install ok installed'; }
removed() { ! installed; }
if installed; then
  echo "FAIL dorvinex is installed on this system already; remove it to test the package"
  exit 1
fi
report=$(mktemp)
# A failed run leaves nothing installed behind.
trap 'rm -f "$report"; installed && "${sudo[@]}" apt-get remove -y -qq dorvinex >/dev/null 2>&1' EXIT

# Every file of the package, as the installed system names it.
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }')
all_present() { while read -r f; do [ -e "$f" ] || return 1; done <<<"$files"; }
none_left() { while read -r f; do [ ! -e "$f" ] || return 1; done <<<"$files"; }

check "the package's file name carries the project's version" \
  test "$(basename "$deb")" = "dorvinex_${version}_amd64.deb"
check "it holds the program, its manual page, desktop entry, icons, copyright and changelog" \
  test "$(grep -cE '^/usr/(bin/dorvinex|share/man/man1/dorvinex.1.gz|share/applications/dorvinex.desktop|share/icons/hicolor/[0-9]+x[0-9]+/apps/dorvinex.png|share/doc/dorvinex/(copyright|changelog.gz))$' <<<"$files")" -eq 12
check "its dependencies come from the binary" \
  sh -c "dpkg-deb -f '$deb' Depends | grep -q 'libqt6widgets6 (>= '"
check "it recommends a font with Japanese glyphs, for the weekday of the default upper line" \
  sh -c "dpkg-deb -f '$deb' Recommends | grep -Eq '(^|, )fonts-noto-cjk(,|$)'"
# The program carries the hardening Debian's build flags give a package: relocations read-only
# once resolved, all of them at start-up, the stack protector and the checked forms of the C
# library's string and printing functions. The listings are read whole before they are
# searched: grep -q stops reading at its first match, and under pipefail the writer it leaves
# behind would fail the check.
program=$(mktemp)
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/bin/dorvinex >"$program"
headers=$(readelf -lW "$program")
dynamic=$(readelf -dW "$program")
symbols=$(readelf --dyn-syms -W "$program")
rm -f "$program"
relro_now() { grep -q GNU_RELRO <<<"$headers" && grep -Eq 'BIND_NOW|FLAGS_1.* NOW' <<<"$dynamic"; }
imports() { grep -Eq " $1(@|\$)" <<<"$symbols"; }
check "the program's relocations are all resolved at start-up, then read-only" relro_now
check "the program is built with the stack protector" imports __stack_chk_fail
check "the program is built with _FORTIFY_SOURCE" imports '__[a-z_]+_chk'

lintian --fail-on error "$deb" >"$report" 2>/dev/null
check "lintian reports no error" test $? -eq 0
sed 's/^/     /' "$report"

"${sudo[@]}" apt-get install -y -qq "$deb" >/dev/null 2>&1
check "apt installs it" installed
check "every file of it is in place" all_present
check "dorvinex --version answers with the project's version" \
  test "$(env -u DISPLAY dorvinex --version 2>&1)" = "dorvinex $version"

"${sudo[@]}" apt-get remove -y -qq dorvinex >/dev/null 2>&1
check "apt remove removes it" removed
check "and every file of it" none_left
check "and its own folder" test ! -e /usr/share/doc/dorvinex

echo
if [ "$failures" -ne 0 ]; then
  echo "$failures package checks failed"
  exit 1
fi
echo "every package check passed"
