#!/usr/bin/env bash
# Runs a Windows program under Wine:  wine-run.sh program.exe [arguments...]
# Wine's prefix is WINEPREFIX when set, otherwise wine-prefix/ in the build tree that holds the
# program (the first folder above it with a CMakeCache.txt), made on first use. Console programs
# need no display. Wine's own chatter is off unless WINEDEBUG says otherwise.
set -euo pipefail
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

# The first run makes the prefix (about 10 s); tests started side by side wait for it.
mkdir -p "$(dirname "$WINEPREFIX")"
(
  flock 9
  if [[ ! -f $WINEPREFIX/system.reg ]]; then
    "$wine" wineboot -i >/dev/null 2>&1
    wineserver -w
  fi
) 9>"$WINEPREFIX.lock"

exec "$wine" "$program" "$@"
