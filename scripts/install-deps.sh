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
  kwin-wayland plasma-workspace plasma-desktop kded5 kactivitymanagerd konsole qtwayland5
  plasma-wayland-protocols libkf5config-bin
  gnome-shell gnome-shell-extension-appindicator gnome-console pipewire dbus-bin
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq "${missing[@]}"
