#!/usr/bin/env bash
# Builds the program and runs the command-line front end on a word. The rhyme dictionary
# is built from the open sources first when the program folder lacks it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
if [ ! -f build/bin/rus_rhymes.dic ]; then
  data/fetch.sh
  data/build.sh
fi
# The arguments are those of "lyrvane rhymes": words and NAME=VALUE query parameters.
if [ $# -eq 0 ]; then set -- кошка; fi
build/bin/lyrvane rhymes "$@"
