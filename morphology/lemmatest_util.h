// The grammatical dictionary that the lemma search tests and benchmarks run on: the
// lemma lists of morphology/testdata built by the data road, with aspect pairs given by
// their headwords.
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "corelib/FastObject.h"
#include "dictlib/grammar/DGramTab.h"
#include "morphology/Lemmas.h"
#include "morphology/MorphDict.h"
#include "morphology/MorphLemmaList.h"
#include "morphology/MorphSourceBuilder.h"
#include "morphology/morphtest_util.h"

namespace morphtest {

// The lemmas of UTF-8 lemma lists (see MorphLemmaList.h).
inline std::vector<DictLib::MorphSourceLemma> readLemmaLists(
    const std::vector<std::string>& paths) {
  std::vector<DictLib::MorphSourceLemma> all;
  for (const std::string& path : paths) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::vector<DictLib::MorphSourceLemma> lemmas;
    std::string error;
    if (text.empty() ||
        !DictLib::parseMorphLemmaList(text, DictLib::DGramTab::instance(0), lemmas, error))
      throw std::runtime_error("lemma list " + path + ": " + error);
    all.insert(all.end(), lemmas.begin(), lemmas.end());
  }
  return all;
}

// The lemma id of a headword (Windows-1251, lower case), the first lemma form found.
inline std::uint32_t lemmaIdOf(DictLib::MorphDict& dict, const char* headword) {
  DictLib::Lemmas search(dict, DictLib::Lemmas::Borrowed{});
  DictLib::Form word;
  word.assign(headword);
  if (!search.searchWord(word, 0)) throw std::runtime_error("no lemma for a headword");
  return search.formAt(0).lemmaId;
}

// The dictionary of the lists, built from data sources in the folder; each pair is an
// imperfective and a perfective headword.
inline CoreLib::CPtr<DictLib::MorphDict> buildSearchDictionary(
    const TempDir& dir, const std::vector<std::string>& lists,
    const std::vector<std::pair<const char*, const char*>>& aspectPairs = {}) {
  DictLib::MorphSourceBuilder builder;
  for (const auto& lemma : readLemmaLists(lists)) builder.addLemma(lemma);
  builder.writeData(dir.path16("search"));
  CoreLib::CPtr<DictLib::MorphDict> dict(new DictLib::MorphDict);
  if (!dict->build(dir.path16("search"))) throw std::runtime_error("the dictionary does not build");
  if (aspectPairs.empty()) return dict;

  // Record i of each table is pair i: {lemma id, index of the partner's record, 0}.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ids;
  for (const auto& [imperfective, perfective] : aspectPairs)
    ids.emplace_back(lemmaIdOf(*dict, imperfective), lemmaIdOf(*dict, perfective));
  auto table = [&](bool perfective) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> records;
    for (std::uint32_t i = 0; i < ids.size(); ++i)
      records.emplace_back(perfective ? ids[i].second : ids[i].first, i);
    std::sort(records.begin(), records.end());
    return records;
  };
  // The partner index names the other table's record, which is sorted by its own ids.
  const auto imperfectiveRecords = table(false), perfectiveRecords = table(true);
  auto positionOf = [](const std::vector<std::pair<std::uint32_t, std::uint32_t>>& records,
                       std::uint32_t pair) {
    for (std::uint32_t i = 0; i < records.size(); ++i)
      if (records[i].second == pair) return i;
    return std::uint32_t{0};
  };
  auto write = [&](const char* suffix, const auto& own, const auto& other) {
    std::vector<std::uint8_t> bytes;
    for (const auto& [lemma, pair] : own) {
      const std::uint32_t values[2] = {lemma, positionOf(other, pair)};
      for (std::uint32_t v : values)
        for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
    }
    writeBytes(dir.path(std::string("search") + suffix), bytes);
  };
  write("_imp_verbs.bin", imperfectiveRecords, perfectiveRecords);
  write("_prf_verbs.bin", perfectiveRecords, imperfectiveRecords);
  if (!dict->build(dir.path16("search"))) throw std::runtime_error("the dictionary does not build");
  return dict;
}

inline std::vector<std::string> searchFixtureLists(const std::string& testdata) {
  return {testdata + "/fixture_lemmas.txt", testdata + "/lemma_search_lemmas.txt"};
}

}  // namespace morphtest
