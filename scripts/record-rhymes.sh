#!/usr/bin/env bash
# Records anew rhymelib/testdata/common_word_rhymes.txt, the rhymes of the benchmark's common
# words that the rhyme search must keep, from the real dictionaries of a build: run it when
# the dictionaries changed on purpose, then review the file's diff and commit it.
#   scripts/record-rhymes.sh [BUILD_DIR]
# BUILD_DIR is a build with the tests (build by default); its dictionaries are those the
# build was configured with (LYRVANE_REAL_DATA_DIR), or LYRVANE_REAL_DICT_DIR's.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
cmake --build "$build" --target rhymelib_tests -j"${LYRVANE_JOBS:-3}"
LYRVANE_REQUIRE_REAL_DATA=1 LYRVANE_RECORD_RHYMES="$PWD/rhymelib/testdata/common_word_rhymes.txt" \
  "$build/tests/rhymelib_tests" --gtest_filter='RhymeSearchShortcuts.CommonWordsGiveTheRecordedAnswers'
git diff --stat -- rhymelib/testdata/common_word_rhymes.txt
