#!/usr/bin/env bash
# Builds the program and runs the command-line front end on a word.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
word="${1:-кошка}"
build/bin/lyrvane rhymes "$word"
