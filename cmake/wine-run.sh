#!/usr/bin/env bash
# Runs a Windows program under Wine:  wine-run.sh [--private-display] program.exe [arguments...]
# Wine's prefix is WINEPREFIX when set, otherwise wine-prefix/ in the build tree that holds the
# program (the first folder above it with a CMakeCache.txt), made on first use. With
# --private-display (how CTest runs the Windows tests), or without a DISPLAY, the program gets an
# Xvfb of its own, since Wine makes no window without an X server: a test's windows never open on
# the caller's screen, where a click or a key of theirs could change a result. Programs sharing a
# prefix then run one at a time, and the prefix's Wine session ends with the program, before its
# X server goes. Wine's own chatter is off unless WINEDEBUG says otherwise.
set -euo pipefail
private=
if [[ ${1:-} == --private-display ]]; then
  private=1
  shift
fi
program=$1
shift

if [[ -z ${WINEPREFIX:-} ]]; then
  dir=$(cd "$(dirname "$program")" && pwd)
  while [[ $dir != / && ! -f $dir/CMakeCache.txt ]]; do dir=$(dirname "$dir"); done
  [[ -f $dir/CMakeCache.txt ]] || { echo "wine-run.sh: $program is in no build tree; set WINEPREFIX" >&2; exit 2; }
  export WINEPREFIX=$dir/wine-prefix
fi
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko: nothing here needs them, and asking for them would wait for a click.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# Debian's `wine` warns on every start when the 32-bit half is not installed; the 64-bit loader
# is all that 64-bit programs need.
wine=wine
for candidate in /usr/lib/wine/wine64 /usr/lib/x86_64-linux-gnu/wine/wine64; do
  [[ -x $candidate ]] && { wine=$candidate; break; }
done

mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
xvfb=
if [[ -n $private ]] && ! command -v Xvfb >/dev/null; then
  echo "wine-run.sh: --private-display needs Xvfb (Debian package xvfb)" >&2
  exit 2
fi
if [[ -n $private || -z ${DISPLAY:-} ]] && command -v Xvfb >/dev/null; then
  flock 9
  coproc XVFB { exec 9>&-; exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset 2>/dev/null; }
  xvfb=$XVFB_PID
  read -r number <&"${XVFB[0]}"
  export DISPLAY=:$number
  trap 'wineserver -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true; wait $xvfb 2>/dev/null || true' EXIT
fi

# The first run makes the prefix (about 10 s). Its windows are Wine's own, unmanaged: with no
# window manager on the X server, Wine would otherwise wait 2 s at every window's end for one to
# answer.
if [[ ! -f $WINEPREFIX/system.reg ]]; then
  [[ -n $xvfb ]] || flock 9
  "$wine" wineboot -i >/dev/null 2>&1 9>&-
  "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 9>&-
  wineserver -w 9>&-
fi

status=0
"$wine" "$program" "$@" 9>&- || status=$?
exit $status
