// Test support: histories configured as the dictionary views configure theirs, and
// entries made from UTF-8 words with a stress.
//
// Include from *_test.cpp files only.
#pragma once

#include <string>

#include "appdata/History.h"
#include "dictlib/Dict.h"
#include "platform/Encoding.h"

namespace HistoryTesting {

// A word from UTF-8 text; `stress` the letter of the stress, -2 still to be determined.
inline CoreLib::WordT<CoreLib::StrEx> word(const std::string& utf8, int stress = -2) {
  CoreLib::WordT<CoreLib::StrEx> w(Platform::utf8ToCp1251(utf8).c_str());
  w.accent = static_cast<std::int8_t>(stress);
  w.accent2 = w.accent3 = CoreLib::kNoStress;
  return w;
}

inline CoreLib::CPtr<HistoryEntry> entry(const std::string& utf8, int stress = -2,
                                         HistoryEntryKind kind = HistoryEntryKind::SearchResults) {
  return new HistoryEntry(word(utf8, stress), DictLib::DGramInfo(), kind);
}

inline CoreLib::CPtr<HistoryEntry> formEntry(const std::string& utf8, int stress,
                                             std::uint32_t lemmaId, int formIndex) {
  return new HistoryEntry(word(utf8, stress), DictLib::DGramInfo(0, 1),
                          DictLib::FormId(lemmaId, formIndex), DictLib::ResultParameters(),
                          HistoryEntryKind::SearchResults);
}

inline std::string text(const CoreLib::WordT<CoreLib::StrEx>& w) {
  return Platform::cp1251ToUtf8(w.c_str());
}

// The words of a history from the top, "*" after the current one.
inline std::string words(const History& h) {
  std::string out;
  for (int i = 0; i < h.GetCount(); ++i) {
    if (i) out += ' ';
    out += text(h.GetEntry(i)->word);
    if (i == h.GetCurrentIndex()) out += '*';
  }
  return out;
}

// A dictionary of a type with a description and nothing else.
class StubDict : public DictLib::Dict {
 public:
  explicit StubDict(DictLib::DictType type) { setType(type); }
  DictLib::Phrase getEntry(int) override { return {}; }
  void clearData() override {}
};

// As the dictionary views set theirs: no limits, no word check.
inline void configure(History& h, DictLib::DictType type = DictLib::DictType::rhymes) {
  h.SetOptions(type, 0, 0, false, false, nullptr);
}

}  // namespace HistoryTesting
