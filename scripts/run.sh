#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on the current X11 display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIVORO_TESTS=OFF >/dev/null
cmake --build build --target mivoro-toy
exec build/mivoro-toy
