// The rhyme dictionary: every word it knows split into a prefix and a clausula, words
// sharing a clausula sharing one record. Stored in a container of type 13:
//   component 1  the description, the rhyme header (RhymeHeader), then the interval index:
//                maxRhymeSylls rows of one u32 cell per vowel of the alphabet;
//   component 2  the prefixes, a front-coded string list in the alphabet order;
//   component 3  one block per non-empty interval, in interval order (RhymeRecords.h).
// Only the header, the index and the prefixes are loaded; the container stays open and
// each interval's block is decompressed the first time an iterator needs it, then kept:
// the blocks never change while the dictionary is loaded, so every later search reads
// the same bytes without inflating them again. Looking words up and predicting stress
// are in RhymeDictLookup.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "corelib/PrivateHeap.h"
#include "corelib/SortedArray.h"
#include "dictlib/grammar/Form.h"
#include "dictlib/strarrays/FrontCodedStrList.h"
#include "rhymelib/Rhyme.h"
#include "rhymelib/RhymeDictInfo.h"
#include "rhymelib/RhymeIntervals.h"
#include "rhymelib/RhymeIterator.h"

namespace RhymeLib {

class RhymeDict : public RhymeDictInfo {
 public:
  static constexpr std::uint16_t prefixComponent = 2;
  static constexpr std::uint16_t rhymeComponent = 3;
  static constexpr std::uint32_t prefixBlockSize = 65535;

  RhymeDict();
  ~RhymeDict() override;

  bool read(DictLib::CInpZipFile& reader) override;
  // Refused unless loaded: the description and header, the index, the prefixes, and the
  // record blocks copied unchanged from the open file.
  bool write(DictLib::COutZipFile& writer) override;
  bool readComponentSizes(DictLib::CInpZipFile& reader) override;
  void clearStatistics() override;
  // The statistics, the container's dump, the index and block table, the prefixes and
  // the records of the in-memory list, with progress over the records; refused unless
  // loaded, false when the meter stops it.
  bool exportText(CoreLib::COutBufFile& file) override;
  void writeStatisticsXml(CoreLib::HtmlPage& page, bool details) override;
  void appendStatisticsText(CoreLib::StrEx& text) override;
  // The rhyme dictionary has no entries.
  DictLib::Phrase getEntry(int) override { return DictLib::Phrase(); }
  void clearData() override;
  bool startMeter(DictLib::CInpZipFile& reader) override;

  // Copies component 3 of the open file to the writer, block by block; false without an
  // open file.
  virtual bool copyRhymeBlocks(DictLib::COutZipFile& writer);
  // Recomputes the interval index from the in-memory rhyme list.
  virtual void rebuildIntervalIndex();

  bool isRhymeDataLoaded() const { return _rhymeLoaded; }
  const RhymeIntervals& intervals() const { return _intervals; }
  // Records of the interval of clausulas of row + 1 syllables stressed on the vowel
  // (either case); 0 for a letter that is no vowel.
  std::uint32_t intervalSize(int row, char vowel) const;
  // Decompresses that interval's block into the buffer; false for an empty interval or
  // a block that does not read.
  bool readIntervalBlock(int row, char vowel, CoreLib::HeapBuffer& buffer, std::uint32_t& size);
  // The same block decompressed once and kept until the dictionary is cleared or read
  // again (an iterator holding it keeps it alive past that); null where readIntervalBlock
  // fails. Safe to call from several searches at once.
  using IntervalBlock = std::vector<std::uint8_t>;
  std::shared_ptr<const IntervalBlock> intervalBlock(int row, char vowel);
  // The same block with the headers of its records read once, in record order, up to
  // the first record that breaks the format (`damaged` then tells that one did): walks
  // and lookups go through the headers without decoding the block again, and read a
  // record's list only when they want it.
  using IntervalRecords = RhymeLib::IntervalRecords;
  std::shared_ptr<const IntervalRecords> intervalRecords(int row, char vowel);

  int getPrefixCount() const { return _prefixes.getCount(); }
  const char* getPrefix(int i) const { return _prefixes.itemAt(i); }
  int getPrefixLength(int i) const { return _prefixes.lengthAt(i); }
  void prefetchPrefixOffset(int i) const { _prefixes.prefetchOffset(i); }
  void prefetchPrefixText(int i) const { _prefixes.prefetchText(i); }
  // Index of the prefix equal to the text, or -1 (bisection in the alphabet order).
  int findPrefix(const char* text, int length) const;

  // The in-memory rhyme list, in compareClausulas order. Reading the file leaves it
  // empty; loadRhymeList fills it from the record blocks.
  CoreLib::SortedPtrArray<Rhyme>& rhymes() { return _rhymes; }
  bool loadRhymeList();

  // Writes a dictionary made by a builder: the description with `header`, the index,
  // the prefixes and the encoded blocks (one per non-empty interval, in interval order).
  bool writeBuilt(DictLib::COutZipFile& writer, const RhymeIntervals& intervals,
                  const std::vector<std::string>& prefixes, const std::vector<std::string>& blocks);

  // Lookups.
  // The part-of-speech class (0..10) under which the word is in the dictionary, the
  // highest one listed for its prefix; 11 when it is not.
  int findWord(const RhymeWord& word);
  bool isKnownWord(const RhymeWord& word) { return findWord(word) <= 10; }
  // The stress positions under which the word is known (see the source for the cases).
  bool findStressPositions(const RhymeWord& word, CoreLib::Array<int>& positions);
  // The stress of a word the dictionary may lack, from the longest ending it shares with
  // known words of a suitable class: every vowel position with the best score, in order,
  // and the known word that gave it. A stress the word already has is returned as it is
  // (true only without excludeSelf). With excludeSelf the word itself does not count.
  bool predictStress(const DictLib::Form& word, CoreLib::Array<int>& positions,
                     CoreLib::Array<DictLib::Form>& forms, bool excludeSelf);
  // How well a stressed word's ending matches known words: the word's length when it is
  // known itself, else shared letters; -1 when nothing matches. `form` gets the word that
  // matched, with the canonical grammatical information of its class.
  int matchEnding(const DictLib::Form& word, DictLib::Form& form, bool excludeSelf);

 private:
  bool _readIntervalIndex(DictLib::CInpZipFile& reader);
  bool _readPrefixes(DictLib::CInpZipFile& reader);
  void _writeIntervalIndex(DictLib::COutZipFile& writer) const;
  DictLib::CInpZipFile* _input();
  void _advanceMeter(std::uint32_t position);
  void _dropBlocks();
  // readIntervalBlock with _blocksLock already held.
  bool _readIntervalBlock(int row, char vowel, CoreLib::HeapBuffer& buffer, std::uint32_t& size);

  RhymeIntervals _intervals;
  DictLib::FrontCodedStrList _prefixes;
  CoreLib::SortedPtrArray<Rhyme> _rhymes;
  std::uint32_t _prefixZipSize = 0;
  std::uint32_t _rhymeZipSize = 0;
  std::uint32_t _meterStart = 0;
  int _prefixComponentIndex = -1;
  int _rhymeComponentIndex = -1;
  bool _rhymeLoaded = false;
  // Decompressed interval blocks by interval (row * vowels + vowel), filled as searches
  // ask for them; the lock also keeps two fills off the open file at once.
  std::vector<std::shared_ptr<const IntervalRecords>> _blocks;
  std::mutex _blocksLock;
};

}  // namespace RhymeLib
