#!/usr/bin/env bash
# Installs every Debian 12 package that building and testing need. Idempotent: when all of them
# are present it only checks and returns.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang clang-format clang-tidy libclang-rt-14-dev
  libgtest-dev googletest libbenchmark-dev
  g++-mingw-w64-x86-64-posix wine wine64
  qt6-base-dev libx11-dev libxcb1-dev libxcb-xinput-dev libgl-dev libxtst-dev
  xvfb xdotool x11-utils x11-xserver-utils x11-apps xclip imagemagick openbox trayer fonts-noto-cjk
  dpkg-dev lintian
  sway xwayland foot xterm grim dbus-daemon pkgconf libwayland-dev libxkbcommon-dev
)
# The KDE Plasma and GNOME Shell sessions of the end-to-end tests, without what the packages
# only recommend: that would bring in both whole desktops, and the tests need none of it.
session_packages=(
  kwin-wayland plasma-workspace plasma-desktop kded5 kactivitymanagerd konsole qtwayland5
  plasma-wayland-protocols libkf5config-bin
  gnome-shell gnome-shell-extension-appindicator gnome-console pipewire dbus-bin
)

# Prints the packages of the list that are not installed.
missing() {
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}
mapfile -t missing_packages < <(missing "${packages[@]}")
mapfile -t missing_session_packages < <(missing "${session_packages[@]}")
[ ${#missing_packages[@]} -eq 0 ] && [ ${#missing_session_packages[@]} -eq 0 ] && exit 0

echo "installing: ${missing_packages[*]} ${missing_session_packages[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
if [ ${#missing_packages[@]} -gt 0 ]; then
  "${sudo[@]}" apt-get install -y -qq "${missing_packages[@]}"
fi
if [ ${#missing_session_packages[@]} -gt 0 ]; then
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing_session_packages[@]}"
fi
