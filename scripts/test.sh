#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit tests on Qt's offscreen platform,
# end-to-end tests of the real program on private Xvfb servers (and a soak run of a few minutes),
# the same suites again under AddressSanitizer and UndefinedBehaviorSanitizer, then the Windows
# program's tests under Wine and the ZIP made of it, and the checks of scripts/check-portable.sh
# (fuzzing, the .deb).
# A build and the tests of the build before it run side by side: the tests mostly wait for the
# programs they drive. Every step writes a log of its own to build-logs/; a step that fails has its
# whole log printed, once the steps beside it have ended. A table of the steps' times ends the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh build test

logs=$PWD/build-logs
rm -rf "$logs"
mkdir -p "$logs"
# CTest runs this many tests at a time: more than the cores, since most of them wait.
jobs=$(($(nproc) + 2))
began=$(date +%s)

declare -A pid_of started_at took
failed=()
# Each step in a process group of its own, which an interrupted run ends whole.
set -m
trap 'for pid in "${pid_of[@]}"; do kill -- -"$pid" 2>/dev/null || true; done; exit 130' INT TERM HUP
# step NAME COMMAND...: runs the command in the background, its output in build-logs/NAME.log.
step() {
  local name=$1
  shift
  started_at[$name]=$(date +%s)
  echo "== $name: started ($(date -u +%T))"
  "$@" >"$logs/$name.log" 2>&1 &
  pid_of[$name]=$!
}
# finish NAME...: waits for the steps; a failing one is remembered, and its log printed.
finish() {
  local name status
  for name in "$@"; do
    status=0
    wait "${pid_of[$name]}" || status=$?
    took[$name]=$(($(date +%s) - started_at[$name]))
    if [[ $status -eq 0 ]]; then
      echo "== $name: passed in ${took[$name]} s"
    else
      echo "== $name: FAILED (exit $status) after ${took[$name]} s; its log, $logs/$name.log:"
      cat "$logs/$name.log"
      echo "== end of $name's log"
      failed+=("$name")
    fi
  done
}
# finish_build NAME: waits for a build that later steps need; the run ends when it failed (a
# failing test does not end it: the other trees are still built and tested).
finish_build() {
  finish "$1"
  [[ " ${failed[*]} " == *" $1 "* ]] || return 0
  finish_all
  echo "test.sh: FAILED: ${failed[*]}" >&2
  exit 1
}
finish_all() {
  local name
  for name in "${!pid_of[@]}"; do
    [[ -n ${took[$name]:-} ]] || finish "$name"
  done
  echo
  printf '%-14s %6s\n' step seconds
  for name in linux-build linux-tests asan-build asan-tests win-build win-tests portable; do
    [[ -n ${took[$name]:-} ]] && printf '%-14s %6d\n' "$name" "${took[$name]}"
  done
  printf '%-14s %6d\n' "whole run" $(($(date +%s) - began))
}

linux_build() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIVORO_TESTS=ON
  cmake --build build
}
linux_tests() {
  ctest --test-dir build --output-on-failure -j"$jobs"
}
# The sanitizers' program is tested with the plain tree's end-to-end harness and tools.
asan_build() {
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMIVORO_TESTS=ON -DMIVORO_SANITIZE=ON \
    -DMIVORO_E2E_HARNESS_TREE="$PWD/build"
  cmake --build build-asan
}
# The sanitizers' options are the tests' own (tests/CMakeLists.txt).
asan_tests() {
  ctest --test-dir build-asan --output-on-failure -j"$jobs" -E soak
}
# The Windows program and its tests, cross-built with mingw-w64, and the ZIP for Windows users
# from the same tree: the program and its README, and nothing else.
win_build() {
  cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DMIVORO_TESTS=ON
  cmake --build build-win
  rm -f build-win/mivoro-toy-*.zip
  (cd build-win && cpack -G ZIP >/dev/null)
  local zip top listing expected
  zip=$(ls build-win/mivoro-toy-*.zip)
  top=$(basename "$zip" .zip)
  listing=$(python3 -m zipfile -l "$zip" | awk 'NR > 1 { print $1 }' | sort)
  expected=$(printf '%s\n' "$top/README-Windows.txt" "$top/mivoro-toy.exe")
  [[ $listing == "$expected" ]] || { printf '%s holds\n%s\ninstead of\n%s\n' "$zip" "$listing" "$expected" >&2; return 1; }
  # The program in it is the release build: at most 350 KiB, without debug information.
  python3 -c 'import sys, zipfile; size = zipfile.ZipFile(sys.argv[1]).getinfo(sys.argv[2]).file_size
sys.exit(f"{sys.argv[2]} is {size // 1024} KiB, more than 350 KiB" if size > 350 * 1024 else 0)' "$zip" "$top/mivoro-toy.exe"
}
# Under Wine, each test in a copy of one booted prefix, on an X server of its own
# (cmake/wine-run.sh).
win_tests() {
  ctest --test-dir build-win --output-on-failure -j"$jobs"
}

# Two lanes: the builds one after another, and each build's tests once the tests before them
# have ended, so that one build and one tree's tests share the machine at a time.
step linux-build linux_build
finish_build linux-build
step linux-tests linux_tests
step asan-build asan_build
finish_build asan-build
step win-build win_build
finish linux-tests
step asan-tests asan_tests
finish_build win-build
step portable scripts/check-portable.sh
finish asan-tests
step win-tests win_tests
finish_all
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "test.sh: FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "test.sh: passed"
