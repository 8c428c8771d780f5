#!/usr/bin/env bash
# Measures the stresses of the built dictionaries against Debian's mueller7accent-dict (an
# English-Russian dictionary whose Russian text marks the stressed vowel as a capital).
# That dictionary is GPL: it is fetched into the cache only to check our data and never
# enters it.
#
#   data/check.sh [WORDS.tsv]
#
# WORDS.tsv is the list of every stressed form that data/build.sh leaves in the cache
# (<cache>/morph_words.tsv). Printed: the words both have, and the share of them where a
# stress we give is one the dictionary gives (and where every stress we give is).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
cache=${LYRVANE_DATA_CACHE:-$here/cache}
words=${1:-$cache/morph_words.tsv}
name=mueller7accent-dict
version=2002.02.27-13
sha=fa29a8cdd745699a1f22b75b4c5c53f2d33cc5eed9b111b56cfc08811dce1b37
dest=$cache/$name

if [ ! -f "$dest/.fetched" ] || [ "$(cat "$dest/.fetched")" != "$name $version $sha" ]; then
  mkdir -p "$cache/downloads"
  file=$cache/downloads/${name}_${version}_all.deb
  if [ ! -f "$file" ]; then
    (cd "$cache/downloads" && apt-get download -qq "$name=$version") >/dev/null 2>&1 ||
      { apt-get update -qq && (cd "$cache/downloads" && apt-get download -qq "$name=$version"); }
  fi
  if [ "$(sha256sum "$file" | cut -d' ' -f1)" != "$sha" ]; then
    rm -f "$file"
    echo "check.sh: $name $version does not match the pinned checksum" >&2
    exit 1
  fi
  rm -rf "$dest"
  mkdir -p "$dest"
  dpkg-deb -x "$file" "$dest"
  echo "$name $version $sha" >"$dest/.fetched"
fi

python3 - "$dest/usr/share/dictd/mueller7accent.dict.dz" "$words" <<'PY'
import gzip, re, sys
from collections import defaultdict

vowels = set("аеёиоуыэюя")
# Russian words of the dictionary's text: lower-case letters with exactly one capital
# vowel (the stress); words of one vowel carry no mark and are not counted.
theirs = defaultdict(set)
for token in re.findall(r"[а-яёА-ЯЁ]+", gzip.open(sys.argv[1], "rt", encoding="utf-8").read()):
    capitals = [i for i, c in enumerate(token) if c.isupper()]
    if len(capitals) != 1 or token[capitals[0]].lower() not in vowels:
        continue
    theirs[token.lower()].add(capitals[0])

ours = defaultdict(set)
for line in open(sys.argv[2], encoding="utf-8"):
    word, _, index, _, _ = line.rstrip("\n").split("\t")
    ours[word].add(int(index))

both = [w for w in ours if w in theirs and sum(c in vowels for c in w) > 1]
some = sum(1 for w in both if ours[w] & theirs[w])
every = sum(1 for w in both if ours[w] <= theirs[w])
print(f"mueller7accent: {len(theirs)} stressed words; ours: {len(ours)}; both: {len(both)}")
print(f"a stress of ours is theirs: {some} ({100.0 * some / max(len(both), 1):.2f}%)")
print(f"every stress of ours is theirs: {every} ({100.0 * every / max(len(both), 1):.2f}%)")
PY
