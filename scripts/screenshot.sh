#!/usr/bin/env bash
# Makes the README's picture of the main window from the real program: on a private Xvfb under
# openbox (the end-to-end tests' setup), a short recording is made with xdotool, and the window
# is taken with its frame. Run it again whenever the window changes.
#   scripts/screenshot.sh [OUTPUT]      OUTPUT defaults to docs/main-window.png
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/main-window.png}
scripts/setup-debian.sh build screenshot
[[ -f build/CMakeCache.txt ]] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIVORO_TESTS=OFF >/dev/null
cmake --build build --target mivoro-toy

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

# Windows that show while openbox starts never get the focus: it runs --startup once running.
HOME=$work XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache \
  openbox --config-file tests/e2e/openbox-rc.xml --startup "touch $work/openbox-running" >"$work/openbox.log" 2>&1 &
pids+=($!)
until_ok test -e "$work/openbox-running"

build/mivoro-toy 2>"$work/program.log" &
pids+=($!)
until_ok xwininfo -name "Mivoro toy"
client=$(xwininfo -name "Mivoro toy" | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
until_ok sh -c "xprop -id $client _NET_FRAME_EXTENTS | grep -q ="

# A few entries in the list: Jdi pressed from the keyboard with the pointer where the path
# starts, the pointer along the path about a tick a step with a click on the way, then K.
xdotool mousemove 640 330 key Tab
sleep 0.3
xdotool key space sleep 0.01 mousemove 652 338 sleep 0.01 mousemove 664 347 sleep 0.01 mousemove 676 357 \
  mousedown 1 mouseup 1 sleep 0.01 mousemove 688 368 sleep 0.01 mousemove 700 380 sleep 0.01 mousemove 712 391
sleep 0.3
xdotool key k mousemove 900 700
# The click on the desktop may have taken the focus; the window is pictured active.
xdotool windowactivate --sync "$client"
sleep 0.5

# The outermost window below the root is the frame openbox drew around the client.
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
