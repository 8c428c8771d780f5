// The orthoepic dictionary ("rus_phonetic.dic", dictionary type 4): the words whose
// pronunciation the transcription rules get wrong, each an entry "word+rule" (see
// PronunciationRule), sorted by the alphabet order and kept as container component 2.
// Attached to a transcriber, it is asked first for every word; with a morphological
// dictionary attached as well, one entry also covers the other forms of its word.
//
// Built from a text source by importText: one line per word, the headword with its
// stress mark, a blank, and the pronounced fragments in brackets, in the order they
// occur in the word ("кафе' [фэ]", "коне'чно [шн]", "тенде'нция [тэ, дэ]"; "[!]" reads
// the word as written). The build writes four reports beside the source: the entries
// made (".words.ok"), the fragments it could not place (".words.err"), and how often
// each fragment was used, those with "э" (".map") and the others (".map1").
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "corelib/Array.h"
#include "corelib/Map.h"
#include "dictlib/dictionary/Dict.h"
#include "dictlib/strarrays/StrArray.h"
#include "phonetics/PronunciationRule.h"

namespace PhoneticsLib {

class Phonetics;

class PhoneticDict : public DictLib::DictEx {
 public:
  // The info flags every orthoepic dictionary carries.
  static constexpr std::uint32_t kInfoFlags = 0x40 | 0x200 | 0x1000;

  explicit PhoneticDict(DictLib::COperationMeter* meter = nullptr);
  ~PhoneticDict() override;

  bool read(DictLib::CInpZipFile& reader) override;
  bool write(DictLib::COutZipFile& writer) override;
  // False when a report beside the source cannot be created; a fragment list that begins
  // with "_" and is not "_не_ ..." stops the build with std::invalid_argument.
  bool importText(CoreLib::CInpBufFile& file) override;
  void writeStatisticsXml(CoreLib::HtmlPage& page, bool details) override;
  DictLib::Phrase getEntry(int index) override;
  void clearData() override;

  // True when the dictionary decides the pronunciation of the word, whose text may then
  // have been edited into its pronounced spelling.
  bool findException(PronouncedWord& word) const;
  // False when findException surely finds nothing for a word of these letters, told by
  // a few bit tests: a rhyme search asks it of thousands of candidate words.
  bool mayHaveException(const char* text, int length) const;

  int entryCount() const { return _entries.getSize(); }
  const char* entryAt(int i) const { return _entries.itemAt(i); }
  const Phonetics* getPhonetics() const { return _phonetics; }

 private:
  friend class Phonetics;

  // The entries whose text begins with the stem, from the first in the sorted order.
  int firstEntryWith(const char* stem) const;
  bool findByForms(PronouncedWord& word) const;
  // Without morphology, whether some entry could still take the word as one of its forms:
  // false means findByForms finds nothing, so most words skip the ending analysis.
  bool mayBeFormOfEntry(const PronouncedWord& word) const;
  bool hasEntryStartingWith(const char* prefix) const;
  void indexEntries();
  bool findByStem(PronouncedWord& word) const;
  void countFragment(const CoreLib::StrEx& fragment, const CoreLib::StrEx& headword);
  void writeFragmentMaps(const std::u16string& sourcePath);

  DictLib::StrArray _entries;
  // Built whenever the entries are loaded or imported, and only read afterwards. A word is
  // looked up only when it begins as some entry does: with the first two letters of any
  // entry (without morphology, or when a form may share just two letters with an entry's
  // word) or with the first three letters of one (a hashed set: a false hit only costs the
  // full lookup). Then the entries in byte order, and those findByForms can apply, sorted
  // by word, settle whether the slower searches can find anything.
  struct FormsEntry {
    std::string word;
    std::uint8_t start = 0;
    std::uint8_t end = 0;
    int length = 0;  // of the word
  };
  std::bitset<65536> _entryHeads;
  std::bitset<65536> _shortFormHeads;
  std::bitset<65536> _entryHeads3;
  std::vector<std::string> _entriesByBytes;
  std::vector<FormsEntry> _formsEntries;
  // The same, found faster: the words that entries begin with (before their "+"), and
  // where the forms entries of each first two letters lie.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>()(text);
    }
  };
  std::unordered_set<std::string, TextHash, std::equal_to<>> _entryWords;
  // Hashed sets of first letters with a length, for the candidates of a rhyme search
  // that are almost never exceptions: of the entry words (three letters and the word's
  // length), and of the forms entries (the first two, three or four letters that a form
  // shares with the entry's word, as the rule's letters ask, and every length within two
  // of the word's). A false hit only costs the lookup.
  std::bitset<65536> _entryWordKeys;
  std::bitset<65536> _formsKeys[3];
  struct HeadRange {
    std::uint16_t head = 0;
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
  };
  std::vector<HeadRange> _formsHeads;
  // Set and cleared by the transcriber that uses the dictionary.
  Phonetics* _phonetics = nullptr;
  // Build statistics of the pronounced fragments, alive during an import.
  CoreLib::Array<PhonesDesc> _fragments;
  CoreLib::Map<CoreLib::StrEx, std::uint16_t> _fragmentIndex;
};

}  // namespace PhoneticsLib
