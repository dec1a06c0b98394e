#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit tests on Qt's offscreen platform,
# end-to-end tests of the real program on private Xvfb servers (and a soak run of a few minutes),
# the same suites again under AddressSanitizer and UndefinedBehaviorSanitizer, then the Windows
# program's tests under Wine and the ZIP made of it, and the checks of scripts/check-portable.sh
# (Windows cross build of the console check, fuzzing, the .deb).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh build test

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIVORO_TESTS=ON
cmake --build build
ctest --test-dir build --output-on-failure

# Any sanitizer report fails the run, also one of the program the end-to-end tests run (each test
# checks how the program ended). The end-to-end probe is preloaded ahead of the sanitizer
# runtime, which is harmless here, so the link-order check is off.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMIVORO_TESTS=ON -DMIVORO_SANITIZE=ON
cmake --build build-asan
ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=1:abort_on_error=0:halt_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -E soak
# The Windows program and its tests, cross-built with mingw-w64 and run under Wine.
cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DMIVORO_TESTS=ON
cmake --build build-win
# Two at a time: each end-to-end run has an X server and a Wine prefix of its own, and the other
# tests, which share the build tree's prefix, take turns on it (cmake/wine-run.sh).
ctest --test-dir build-win --output-on-failure -j2
# The ZIP for Windows users, from the same tree: the program and its README, and nothing else.
rm -f build-win/mivoro-toy-*.zip
(cd build-win && cpack -G ZIP >/dev/null)
zip=$(ls build-win/mivoro-toy-*.zip)
top=$(basename "$zip" .zip)
listing=$(python3 -m zipfile -l "$zip" | awk 'NR > 1 { print $1 }' | sort)
expected=$(printf '%s\n' "$top/README-Windows.txt" "$top/mivoro-toy.exe")
[[ $listing == "$expected" ]] || { printf '%s holds\n%s\ninstead of\n%s\n' "$zip" "$listing" "$expected" >&2; exit 1; }
# The program in it is the release build: at most 350 KiB, without debug information.
python3 -c 'import sys, zipfile; size = zipfile.ZipFile(sys.argv[1]).getinfo(sys.argv[2]).file_size
sys.exit(f"{sys.argv[2]} is {size // 1024} KiB, more than 350 KiB" if size > 350 * 1024 else 0)' "$zip" "$top/mivoro-toy.exe"
scripts/check-portable.sh
