#!/usr/bin/env bash
# Builds the program folder build/bin (release): the command-line front end, the desktop
# program and its hook library.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DLYRVANE_TESTS=OFF -DLYRVANE_GUI=ON ${LYRVANE_CMAKE_ARGS:-} >/dev/null
cmake --build build -j"$(nproc)"
