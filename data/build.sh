#!/usr/bin/env bash
# Fetches the open sources (data/fetch.sh) and turns festvox-ru's lexicon into the list of
# stressed words that the rhyme-dictionary builder reads: <cache>/festvox_words.tsv.
# The cache is $LYRVANE_DATA_CACHE (default data/cache); the tool is built in
# $LYRVANE_BUILD_DIR (default build/, the release build of scripts/build.sh).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
export LYRVANE_DATA_CACHE=${LYRVANE_DATA_CACHE:-$here/cache}
cache=$LYRVANE_DATA_CACHE
build=${LYRVANE_BUILD_DIR:-$root/build}

now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f s", b - a }'; }

t=$(now)
"$here/fetch.sh"
echo "fetch: $(since "$t")"

t=$(now)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DLYRVANE_TESTS=OFF >/dev/null
cmake --build "$build" --target festvox_words -j"$(nproc)" >/dev/null
echo "tool build: $(since "$t")"

lexicon=$cache/festvox-ru/usr/share/festival/voices/russian/msu_ru_nsh_clunits/dict/msu_ru_nsh_dict.scm
safe_list=$cache/eyo-kernel/dictionary/safe.txt
output=$cache/festvox_words.tsv

t=$(now)
"$build/bin/festvox_words" "$lexicon" "$safe_list" "$output"
echo "conversion: $(since "$t")"
echo "$output: $(wc -l <"$output") words, $(du -h "$output" | cut -f1)"
