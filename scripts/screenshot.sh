#!/usr/bin/env bash
# Makes the README's pictures of the main window from the real program: on a private Xvfb, a
# short recording is made with xdotool, and the window is taken with its frame. The Linux program
# runs under openbox (the end-to-end tests' setup); the Windows one under Wine, which draws its
# windows' frames itself, with the caption buttons in Wine's Marlett font (package fonts-wine:
# without it they read "0 1 r"). Run it again whenever the window changes.
#   scripts/screenshot.sh [OUTPUT]              OUTPUT defaults to docs/main-window.png
#   scripts/screenshot.sh --windows [OUTPUT]    OUTPUT defaults to docs/main-window-windows.png
set -euo pipefail
cd "$(dirname "$0")/.."
windows=
if [[ ${1:-} == --windows ]]; then
  windows=1
  shift
fi
scripts/setup-debian.sh build screenshot
if [[ -n $windows ]]; then
  out=${1:-docs/main-window-windows.png}
  scripts/setup-debian.sh build test
  [[ -f build-win/CMakeCache.txt ]] || cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DMIVORO_TESTS=OFF >/dev/null
  cmake --build build-win --target mivoro-toy
  # A prefix of the picture's own, made afresh: the windows look as on a new Wine.
  export WINEPREFIX=$PWD/build-win/screenshot-prefix
  rm -rf "$WINEPREFIX"
  # Marlett alone, in the prefix's own font folder: fonts-wine installed would also give Wine its
  # MS Sans Serif, which has no Czech letters, for every Wine program on the machine.
  marlett=/usr/share/wine/fonts/marlett.ttf
  if [[ ! -f $marlett ]]; then
    marlett=build-win/fonts-wine/usr/share/wine/fonts/marlett.ttf
    if [[ ! -f $marlett ]]; then
      (cd build-win && apt-get download fonts-wine)
      dpkg-deb -x build-win/fonts-wine_*.deb build-win/fonts-wine
    fi
  fi
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp "$marlett" "$WINEPREFIX/drive_c/windows/Fonts/"
  program=(cmake/wine-run.sh build-win/mivoro-toy.exe)
else
  out=${1:-docs/main-window.png}
  [[ -f build/CMakeCache.txt ]] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIVORO_TESTS=OFF >/dev/null
  cmake --build build --target mivoro-toy
  program=(build/mivoro-toy)
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for (( i=${#pids[@]}-1; i>=0; i-- )); do kill "${pids[i]}" 2>/dev/null || true; wait "${pids[i]}" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Waits until the command succeeds, for up to ten seconds.
until_ok() {
  for _ in $(seq 100); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "screenshot: gave up waiting for: $*" >&2
  return 1
}

# The server picks a free display and writes its number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
until_ok grep -q . "$work/display"
export DISPLAY=":$(cat "$work/display")"

if [[ -z $windows ]]; then
  # Windows that show while openbox starts never get the focus: it runs --startup once running.
  HOME=$work XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache \
    openbox --config-file tests/e2e/openbox-rc.xml --startup "touch $work/openbox-running" >"$work/openbox.log" 2>&1 &
  pids+=($!)
  until_ok test -e "$work/openbox-running"
fi

"${program[@]}" >"$work/program.log" 2>&1 &
pids+=($!)
# A new Wine prefix takes its ten seconds or so before the window shows.
for _ in $(seq 60); do xwininfo -name "Mivoro toy" >/dev/null 2>&1 && break; sleep 1; done
until_ok xwininfo -name "Mivoro toy"
client=$(xwininfo -name "Mivoro toy" | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
[[ -n $windows ]] || until_ok sh -c "xprop -id $client _NET_FRAME_EXTENTS | grep -q ="

# A few entries in the list: Jdi pressed from the keyboard with the pointer where the path
# starts, the pointer along the path about a tick a step with a click on the way, then K. Wine
# knows the pointer only over its own windows: there the path crosses the window's empty middle.
x=640 y=330
[[ -z $windows ]] || x=340 y=205
path=()
for step in "12 8" "24 17" "36 27 click" "48 38" "60 50" "72 61"; do
  read -r dx dy click <<<"$step"
  path+=(sleep 0.01 mousemove $((x + dx)) $((y + dy)))
  [[ -z $click ]] || path+=(mousedown 1 mouseup 1)
done
xdotool mousemove $x $y key Tab
sleep 0.3
xdotool key space "${path[@]}"
sleep 0.3
xdotool key k mousemove 900 700
# The click on the desktop may have taken the focus; the window is pictured active. (Wine's
# windows have no window manager: nothing outside them takes their focus.)
[[ -n $windows ]] || xdotool windowactivate --sync "$client"
sleep 0.5

# The outermost window below the root is the frame openbox drew around the client (or, under
# Wine, the window itself, frame and all).
frame=$client
while :; do
  parent=$(xwininfo -children -id "$frame" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
  root=$(xwininfo -children -id "$frame" | sed -n 's/.*Root window id: \(0x[0-9a-f]*\).*/\1/p')
  [[ $parent == "$root" ]] && break
  frame=$parent
done
mkdir -p "$(dirname "$out")"
import -window "$frame" "$out"
echo "wrote $out"
