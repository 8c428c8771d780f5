#!/usr/bin/env bash
# Builds the program folder build/bin (release).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DLYRVANE_TESTS=OFF ${LYRVANE_CMAKE_ARGS:-} >/dev/null
cmake --build build -j"$(nproc)"
