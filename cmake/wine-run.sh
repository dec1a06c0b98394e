#!/usr/bin/env bash
# Runs a Windows program under Wine:
#   wine-run.sh [--private-display] [--dpi N] program.exe [arguments...]
#   wine-run.sh --make-prefix TREE
# Wine's prefix is WINEPREFIX when set, used as it is. Otherwise the build tree that holds the
# program (the first folder above it with a CMakeCache.txt) keeps one booted prefix, wine-prefix/,
# made once (--make-prefix makes TREE's ahead of the tests, as CTest does), and every run works in
# a copy of its own, removed after it: runs go on beside each other, and nothing one run leaves in
# its prefix reaches another. Making a prefix (wineboot, reg) is tried three times; when Wine
# cannot make one, this says so and exits with 3, which is no failure of the program run.
# With --private-display (how CTest runs the Windows tests), or without a DISPLAY, the program
# gets an Xvfb of its own, since Wine makes no window without an X server: a test's windows never
# open on the caller's screen, where a click or a key of theirs could change a result. The Wine
# session ends with the program, before its X server goes.
# --dpi N sets the system DPI (Wine's LogPixels; 96 is 100 %, 144 is 150 %) before Wine starts in
# the prefix: Wine reads it when its server starts.
# Wine's own chatter is off unless WINEDEBUG says otherwise.
set -euo pipefail
usage() {
  echo "usage: wine-run.sh [--private-display] [--dpi N] program.exe [arguments...] | --make-prefix TREE" >&2
  exit 2
}
private=
dpi=
make=
while [[ $# -gt 0 ]]; do
  case $1 in
    --private-display) private=1; shift ;;
    --dpi) [[ $# -ge 2 && $2 =~ ^[0-9]+$ ]] || usage; dpi=$2; shift 2 ;;
    --make-prefix) [[ $# -eq 2 ]] || usage; make=$2; shift 2 ;;
    *) break ;;
  esac
done
[[ -n $make || $# -ge 1 ]] || usage

export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko: nothing here needs them, and asking for them would wait for a click.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# Debian's `wine` warns on every start when the 32-bit half is not installed; the 64-bit loader
# is all that 64-bit programs need.
wine=wine
for candidate in /usr/lib/wine/wine64 /usr/lib/x86_64-linux-gnu/wine/wine64; do
  [[ -x $candidate ]] && { wine=$candidate; break; }
done
if [[ -n $private ]] && ! command -v Xvfb >/dev/null; then
  echo "wine-run.sh: --private-display needs Xvfb (Debian package xvfb)" >&2
  exit 2
fi

scratch=$(mktemp -d)
xvfb=
session=  # the prefix whose Wine session ends with this run
finish() {
  if [[ -n $session ]]; then WINEPREFIX=$session wineserver -k 2>/dev/null || true; fi
  if [[ -n $xvfb ]]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap finish EXIT

start_display() {
  [[ -z $xvfb ]] && command -v Xvfb >/dev/null || return 0
  coproc XVFB { exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset 2>/dev/null; }
  xvfb=$XVFB_PID
  local number
  read -r number <&"${XVFB[0]}"
  export DISPLAY=:$number
}

# Boots a prefix in $1. Its windows are Wine's own, unmanaged: with no window manager on the X
# server, Wine would otherwise wait 2 s at every window's end for one to answer.
boot() {
  local prefix=$1 log=$scratch/boot.log try
  for try in 1 2 3; do
    rm -rf "$prefix"
    if WINEPREFIX=$prefix "$wine" wineboot -i >"$log" 2>&1 &&
       WINEPREFIX=$prefix "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$log" 2>&1 &&
       WINEPREFIX=$prefix wineserver -w >>"$log" 2>&1; then
      touch "$prefix/.booted"
      return 0
    fi
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    echo "wine-run.sh: making a Wine prefix in $prefix failed (try $try of 3)" >&2
  done
  rm -rf "$prefix"
  echo "wine-run.sh: Wine could not make its prefix in $prefix; nothing was run. Wine's last words:" >&2
  tail -n 20 "$log" >&2
  exit 3
}

# The build tree $1's booted prefix, in $base, made when missing: one run at a time makes it.
booted_prefix() {
  base=$1/wine-prefix
  exec 8>"$base.lock"
  flock 8
  [[ -f $base/.booted ]] || { start_display; boot "$base"; }
  exec 8>&-
}

# Sets LogPixels in a prefix no Wine server runs in, in the registry file Wine reads at its start.
set_dpi() {
  local registry=$1/user.reg value
  value=$(printf '"LogPixels"=dword:%08x' "$2")
  # The key's line, its options (#time=...), then its values.
  awk -v value="$value" '
    /^\[/ { desktop = 0 }
    /^\[Control Panel\\\\Desktop\] / { print; desktop = 1; pending = 1; found = 1; next }
    pending && /^#/ { print; next }
    pending { print value; pending = 0 }
    desktop && /^"LogPixels"=/ { next }
    { print }
    END {
      if (pending) print value
      if (!found) printf "\n[Control Panel\\\\Desktop]\n%s\n", value
    }
  ' "$registry" >"$registry.new"
  mv "$registry.new" "$registry"
}

if [[ -n $make ]]; then
  [[ -f $make/CMakeCache.txt ]] || { echo "wine-run.sh: $make is no build tree" >&2; exit 2; }
  booted_prefix "$(cd "$make" && pwd)"
  exit 0
fi

program=$1
shift
if [[ -n ${WINEPREFIX:-} ]]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  exec 9>"$WINEPREFIX.lock"
  flock 9
  [[ -f $WINEPREFIX/system.reg ]] || { start_display; boot "$WINEPREFIX"; }
  if [[ -n $dpi ]]; then
    wineserver -k 2>/dev/null || true
    set_dpi "$WINEPREFIX" "$dpi"
  fi
  [[ -z $private && -n ${DISPLAY:-} ]] || session=$WINEPREFIX
else
  dir=$(cd "$(dirname "$program")" && pwd)
  while [[ $dir != / && ! -f $dir/CMakeCache.txt ]]; do dir=$(dirname "$dir"); done
  [[ -f $dir/CMakeCache.txt ]] || { echo "wine-run.sh: $program is in no build tree; set WINEPREFIX" >&2; exit 2; }
  booted_prefix "$dir"
  cp -a "$base" "$scratch/prefix"
  export WINEPREFIX=$scratch/prefix
  session=$WINEPREFIX
  [[ -z $dpi ]] || set_dpi "$WINEPREFIX" "$dpi"
fi
if [[ -n $private || -z ${DISPLAY:-} ]] && command -v Xvfb >/dev/null; then
  start_display
fi

status=0
"$wine" "$program" "$@" 9>&- || status=$?
exit $status
