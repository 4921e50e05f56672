#!/usr/bin/env bash
# The Windows zip as a user unpacks it: named for the project's version, it holds dorvinex.exe
# and a plain-text readme with Windows line breaks and lines that fit a console window of 80
# columns, and nothing else.
#
# usage: windows_zip.sh PATH/TO/dorvinex-VERSION-windows.zip
set -uo pipefail

zip=$(realpath "$1")
version=$(sed -n 's/^project(dorvinex VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() { # name command...
  local name=$1
  shift
  if "$@"; then echo "ok   $name"; else echo "FAIL $name" && failures=$((failures + 1)); fi
}

(cd "$work" && cmake -E tar xf "$zip")
check "the zip's name carries the project's version" \
  test "$(basename "$zip")" = "dorvinex-$version-windows.zip"
check "it holds dorvinex.exe and readme.txt, nothing else" \
  test "$(cd "$work" && find . -mindepth 1 | sort | tr '\n' ' ')" = "./dorvinex.exe ./readme.txt "
check "the readme names the version" grep -q "^dorvinex $version" "$work/readme.txt"
check "the readme lists the date and time patterns" \
  grep -q '^  dddd, ddd    the weekday' "$work/readme.txt"
check "every line of the readme ends with CR LF" \
  test "$(grep -c $'\r$' "$work/readme.txt")" -eq "$(wc -l <"$work/readme.txt")"
# A line's characters, not its bytes, and without its CR LF.
longest_readme_line() {
  tr -d '\r' <"$work/readme.txt" | LC_ALL=C.UTF-8 awk '{ if (length($0) > n) n = length($0) } END { print n + 0 }'
}
check "no line of the readme is longer than 78 characters" test "$(longest_readme_line)" -le 78
[ "$failures" -eq 0 ]
