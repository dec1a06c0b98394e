#!/usr/bin/env bash
# Runs the Windows end-to-end tests under Wine on a desktop of their own:
#   run-under-wine.sh [--dpi N] TESTS.exe PROGRAM.exe [GoogleTest flags...]
# Starts a private Xvfb and makes a private Wine prefix with its system DPI at N (Wine's LogPixels,
# 96 by default; 144 is 150 %), runs TESTS.exe there against PROGRAM.exe, and ends the Wine
# session and the X server whatever happens. Exits with the tests' status.
set -euo pipefail
dpi=96
if [[ ${1:-} == --dpi ]]; then
  dpi=$2
  shift 2
fi
[[ $# -ge 2 ]] || { echo "usage: $0 [--dpi N] TESTS.exe PROGRAM.exe [GoogleTest flags...]" >&2; exit 2; }
tests=$(realpath "$1")
program=$(realpath "$2")
shift 2

wine=wine
for candidate in /usr/lib/wine/wine64 /usr/lib/x86_64-linux-gnu/wine/wine64; do
  [[ -x $candidate ]] && { wine=$candidate; break; }
done

scratch=$(mktemp -d)
xvfb=
export WINEPREFIX=$scratch/prefix
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=mscoree,mshtml=
finish() {
  wineserver -k 2>/dev/null || true
  [[ -n $xvfb ]] && { kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; }
  rm -rf "$scratch"
}
trap finish EXIT

coproc XVFB { exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset 2>/dev/null; }
xvfb=$XVFB_PID
read -r number <&"${XVFB[0]}"
export DISPLAY=:$number

# The prefix, with the DPI in place before the session that runs the tests starts: Wine reads
# LogPixels when its server starts. Windows unmanaged: there is no window manager, and Wine would
# wait for one at every window's end.
"$wine" wineboot -i >/dev/null 2>&1
"$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
wineserver -w

status=0
"$wine" "$tests" --program="$(winepath -w "$program" 2>/dev/null)" --dpi="$dpi" "$@" || status=$?
exit $status
