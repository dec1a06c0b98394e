#!/usr/bin/env bash
# Checks what the Linux tests do not reach:
#   1. the entry reader survives a bounded libFuzzer run (build-fuzz), MIVORO_FUZZ_SECONDS long,
#      60 by default;
#   2. the .deb that CPack makes (build-pkg) holds the program, its launcher, icons, AppStream
#      metadata, manual page, licence and changelog; it depends on the window's font, is built
#      with Debian's hardening flags, and lintian, desktop-file-validate and appstreamcli find
#      nothing to warn of.
# (The Windows build, build-win in scripts/test.sh, compiles the Windows backend and every shared
# source without warnings.) Exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

echo "== Fuzzing the entry reader"
CXX=clang++ cmake -S fuzz -B build-fuzz -G Ninja >/dev/null
cmake --build build-fuzz -j2
# New inputs go to a scratch folder; fuzz/corpus is only read. Findings land in build-fuzz/.
mkdir "$scratch/corpus"
build-fuzz/entry_fuzzer -dict=fuzz/entry.dict -max_total_time="${MIVORO_FUZZ_SECONDS:-60}" \
  -timeout=10 -print_final_stats=1 -artifact_prefix=build-fuzz/ \
  "$scratch/corpus" fuzz/corpus 2>"$scratch/fuzz.log" || {
  tail -n 40 "$scratch/fuzz.log" >&2
  exit 1
}
grep -E '^(Done|stat::(number_of_executed_units|average_exec_per_sec|new_units_added))' "$scratch/fuzz.log"

echo "== Debian package"
cmake -S . -B build-pkg -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIVORO_TESTS=OFF >/dev/null
cmake --build build-pkg -j2
rm -f build-pkg/*.deb
(cd build-pkg && cpack -G DEB >/dev/null)
deb=$(ls build-pkg/*.deb)
ls -l "$deb"

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
expected=(./usr/bin/mivoro-toy
          ./usr/share/applications/org.example.MivoroToy.desktop
          ./usr/share/metainfo/org.example.MivoroToy.metainfo.xml
          ./usr/share/man/man1/mivoro-toy.1.gz
          ./usr/share/doc/mivoro-toy/copyright
          ./usr/share/doc/mivoro-toy/changelog.gz)
for size in 16 32 48 64 128 256; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/mivoro-toy.png")
done
for path in "${expected[@]}"; do
  grep -qxF "$path" <<<"$contents" || { echo "missing from $deb: $path" >&2; exit 1; }
done

dpkg-deb -x "$deb" "$scratch/root"
for size in 16 32 48 64 128 256; do
  file "$scratch/root/usr/share/icons/hicolor/${size}x${size}/apps/mivoro-toy.png" | grep -q "PNG image data, $size x $size" ||
    { echo "the ${size}x${size} icon is not a $size × $size PNG" >&2; exit 1; }
done
# Each read whole before it is searched: grep -q would end the pipe early, which pipefail fails.
depends=$(dpkg-deb -f "$deb" Depends)
grep -qE '(^|, )fonts-liberation2(,|$)' <<<"$depends" ||
  { echo "$deb does not depend on fonts-liberation2, the font the window is laid out in: $depends" >&2; exit 1; }
dynamic=$(readelf -d "$scratch/root/usr/bin/mivoro-toy")
grep -q 'BIND_NOW' <<<"$dynamic" ||
  { echo "the packaged program is not linked with -z now (dpkg-buildflags' hardening)" >&2; exit 1; }
symbols=$(nm -D "$scratch/root/usr/bin/mivoro-toy")
grep -q '__.*_chk' <<<"$symbols" ||
  { echo "the packaged program calls no fortified function (dpkg-buildflags' _FORTIFY_SOURCE)" >&2; exit 1; }
man --warnings -l "$scratch/root/usr/share/man/man1/mivoro-toy.1.gz" 2>"$scratch/man.log" >/dev/null
[[ ! -s $scratch/man.log ]] || { cat "$scratch/man.log" >&2; exit 1; }

desktop-file-validate "$scratch/root/usr/share/applications/org.example.MivoroToy.desktop"
# A warning fails as an error does. Left, as information: <developer>, which AppStream 1.0 reads
# and Debian 12's 0.16 does not know yet.
validate() {
  appstreamcli "$@" --no-net >"$scratch/appstream.log" 2>&1 || { cat "$scratch/appstream.log" >&2; exit 1; }
  if grep -E '^ *[EW]: ' "$scratch/appstream.log"; then exit 1; fi
}
validate validate "$scratch/root/usr/share/metainfo/org.example.MivoroToy.metainfo.xml"
# The metadata, its launcher and its icon, as an installed system sees them together.
validate validate-tree "$scratch/root"
lintian --fail-on error,warning --tag-display-limit 0 "$deb"
echo "check-portable: passed"
