#!/usr/bin/env bash
# Installs, with apt-get, whatever of the named package sets this Debian machine lacks.
#   build: what building the program and its .deb needs (dpkg-dev: its dependencies and
#          Debian's hardening flags)
#   test: what the tests and benchmarks need too (with dbus-x11, as desktops have it: the program
#          must not leave a bus daemon behind)
#   screenshot: what scripts/screenshot.sh needs too
#   bench: what bench/run.sh needs besides (a peer recorder, an accessibility bus and a reader)
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev
          libx11-dev libxtst-dev libxi-dev libxrandr-dev libx11-xcb-dev libxcb-xtest0-dev libxcb-xinput-dev libxcb-sync-dev libxcb-randr0-dev
          libxcb-shm0-dev libxcb-xkb-dev libxkbcommon-dev libxkbcommon-x11-dev
          fonts-liberation2 dpkg-dev)
if [[ " $* " == *" test "* ]]; then
  packages+=(libgtest-dev libbenchmark-dev xvfb xauth xdotool x11-xserver-utils x11-utils xinput
             clang libclang-rt-dev g++-mingw-w64-x86-64 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
             googletest wine wine64 strace appstream dpkg-dev file desktop-file-utils lintian man-db
             openbox dbus-x11 x11-xkb-utils python3 socat)
fi
if [[ " $* " == *" screenshot "* ]]; then
  packages+=(xvfb xauth openbox x11-utils xdotool imagemagick)
fi
if [[ " $* " == *" bench "* ]]; then
  packages+=(cnee dbus at-spi2-core libglib2.0-bin python3-gi gir1.2-atspi-2.0 valgrind python3)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
