#!/usr/bin/env bash
# Builds the program, then opens its window (no arguments, on a desktop) or runs the
# command-line front end on a word. The grammatical, rhyme and synonym dictionaries are
# built from the open sources first when the program folder lacks one of them; the synonym
# dictionary also when our synonym supplement, the review's verdicts on the thesaurus's
# cards, its description or its card stylesheet changed since it was built (the dictionary
# keeps the stylesheet it was compiled with).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
if [ ! -f build/bin/rus_rhymes.dic ] || [ ! -f build/bin/rus_morph.dic ]; then
  data/fetch.sh
  data/build.sh
elif [ ! -f build/bin/rus_synonyms_all.dic ] ||
  [ -n "$(find resources/synonyms resources/embed/cards/synonyms.xsl resources/embed/cards/cards.css \
    data/thesaurus_review.tsv data/rus_synonyms_info.xml -newer build/bin/rus_synonyms_all.dic)" ]; then
  data/build.sh --synonyms-only
fi
# The arguments are those of "lyrvane rhymes": words and NAME=VALUE query parameters.
if [ $# -eq 0 ]; then
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/bin/lyrvane
  fi
  echo "There is no display to open the window on. The dictionaries answer on the command line:"
  echo "  build/bin/lyrvane rhymes WORD...    (and: forms, synonyms, epithets, explain)"
  echo "For example, the rhymes of кошка:"
  set -- кошка
fi
build/bin/lyrvane rhymes "$@"
