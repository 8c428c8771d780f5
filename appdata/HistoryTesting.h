// Test support: histories configured as the dictionary views configure theirs, and
// entries made from UTF-8 words with a stress.
//
// Include from *_test.cpp files and the fuzz seed makers only.
#pragma once

#include <string>
#include <vector>

#include "appdata/History.h"
#include "dictlib/container/OutZipFile.h"
#include "dictlib/dictionary/Dict.h"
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

// Raw history files for damages that a bit flip rarely makes: the fields as given.
struct RawFile {
  DictLib::DictVersion version = HistoryFormatVersion;
  std::uint8_t type = DictLib::DictType::rhymes;
  std::int32_t entries = 2;
  std::int32_t lists = 0;
  std::vector<std::string> words = {"дом", "кот"};
  std::vector<std::uint8_t> stresses = {1, 1};
  std::vector<std::int64_t> lastUseShift = {0, -1};  // seconds from now
  std::vector<std::int32_t> listIndex;
  std::uint8_t kind = 0;
};

inline bool writeRaw(const std::string& path, const RawFile& r) {
  DictLib::COutZipFile out;
  if (!out.open(Platform::utf8ToUtf16(path), HistoryFileSignature)) return false;
  out.beginComponent(1);
  out.writeVersion(r.version);
  out.writeByte(r.type);
  out.writeInt32(0);
  out.writeInt32(0);
  out.writeByte(0);
  out.writeByte(0);
  out.writeInt32(std::uint32_t(r.entries));
  out.writeInt32(std::uint32_t(r.lists));
  out.endComponent();
  out.beginComponent(2);
  const DictLib::TimeStamp now = DictLib::TimeStamp::now();
  for (std::size_t i = 0; i < r.words.size(); ++i) {
    out.writeStringWhole(Platform::utf8ToCp1251(r.words[i]));
    out.writeByte(r.stresses[i]);
    out.writeInt32(0xFFFFFFFF);
    now.write(out);
    DictLib::TimeStamp(now.getSeconds() + r.lastUseShift[i], 0).write(out);
    out.writeInt32(1);
    DictLib::ResultParameters().write(out);
    out.writeByte(r.kind);
  }
  out.endComponent();
  if (!r.listIndex.empty()) {
    out.beginComponent(3);
    for (std::int32_t i : r.listIndex) out.writeInt32(std::uint32_t(i));
    out.endComponent();
    DictLib::ResultWords list(word("дом"), DictLib::DGramInfo(), true);
    list.addFoundWord(DictLib::ResultWord(Platform::utf8ToCp1251("ком").c_str()));
    for (std::size_t k = 0; k < r.listIndex.size(); ++k)
      if (!list.writeToContainer(out, std::uint16_t(4 + 2 * k))) return false;
  }
  out.close();
  return true;
}

}  // namespace HistoryTesting
