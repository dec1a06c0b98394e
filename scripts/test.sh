#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit tests on Qt's offscreen platform,
# end-to-end tests of the real program on private Xvfb servers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh build test

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIVORO_TESTS=ON
cmake --build build
ctest --test-dir build --output-on-failure
scripts/check-portable.sh
