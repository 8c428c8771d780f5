#!/usr/bin/env bash
# Fetches the open sources (data/fetch.sh), turns festvox-ru's lexicon into the list of
# stressed words (<cache>/festvox_words.tsv) and builds the rhyme dictionary from it.
#
#   data/build.sh [--tools DIR] [--output FILE] [--words FILE]
#
# --tools DIR   take festvox_words and rhymes_builder from DIR instead of building them
#               (the test build passes its own program folder);
# --output FILE where the rhyme dictionary goes; by default rus_rhymes.dic in the program
#               folder of the build;
# --words FILE  where the stressed-word list goes; by default <cache>/festvox_words.tsv.
# The cache is $LYRVANE_DATA_CACHE (default data/cache); the tools are built in
# $LYRVANE_BUILD_DIR (default build/, the release build of scripts/build.sh).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
export LYRVANE_DATA_CACHE=${LYRVANE_DATA_CACHE:-$here/cache}
cache=$LYRVANE_DATA_CACHE
build=${LYRVANE_BUILD_DIR:-$root/build}
tools=""
output=""
words=""

while [ $# -gt 0 ]; do
  case "$1" in
    --tools) tools=${2:?--tools needs a folder}; shift 2 ;;
    --output) output=${2:?--output needs a file}; shift 2 ;;
    --words) words=${2:?--words needs a file}; shift 2 ;;
    *) echo "usage: data/build.sh [--tools DIR] [--output FILE] [--words FILE]" >&2; exit 2 ;;
  esac
done

now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f s", b - a }'; }

t=$(now)
"$here/fetch.sh"
echo "fetch: $(since "$t")"

if [ -z "$tools" ]; then
  t=$(now)
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DLYRVANE_TESTS=OFF >/dev/null
  cmake --build "$build" --target festvox_words rhymes_builder -j"$(nproc)" >/dev/null
  echo "tool build: $(since "$t")"
  tools=$build/bin
fi
output=${output:-$build/bin/rus_rhymes.dic}
mkdir -p "$(dirname "$output")"

lexicon=$cache/festvox-ru/usr/share/festival/voices/russian/msu_ru_nsh_clunits/dict/msu_ru_nsh_dict.scm
safe_list=$cache/eyo-kernel/dictionary/safe.txt
words=${words:-$cache/festvox_words.tsv}
mkdir -p "$(dirname "$words")"

t=$(now)
"$tools/festvox_words" "$lexicon" "$safe_list" "$words"
echo "conversion: $(since "$t")"
echo "$words: $(wc -l <"$words") words, $(du -h "$words" | cut -f1)"

t=$(now)
"$tools/rhymes_builder" --info "$here/rus_rhymes_info.xml" "$words" "$output"
echo "rhyme dictionary: $(since "$t")"
echo "$output: $(du -h "$output" | cut -f1)"
