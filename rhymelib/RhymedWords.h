// The result list of a rhyme query. Its search walks the rhyme dictionary from the query
// word's clausula interval (then the paired vowel's), rejects whole records by a quick
// test of their clausula, and builds and scores every word of the records that pass. A
// search stopped by the user can be continued where it stopped; the maximum count cuts
// the shown list, never the search.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dictlib/grammar/Form.h"
#include "dictlib/meter/OperationMeter.h"
#include "dictlib/results/ResultWords.h"
#include "phonetics/Phonetics.h"
#include "phonetics/RhymeBadnessSettings.h"
#include "rhymelib/RhymeDict.h"
#include "rhymelib/RhymeIterator.h"
#include "rhymelib/RhymeMatcher.h"

namespace RhymeLib {

class RhymedWords : public DictLib::ResultWords {
 public:
  RhymedWords();
  ~RhymedWords() override;

  // Takes the dictionary, a new matcher over the transcriber and the settings (which
  // must outlive the list) and, without a meter of its own, the dictionary's meter.
  // False when the dictionary's language is not the transcriber's.
  bool attach(RhymeDict* dict, const PhoneticsLib::Phonetics* transcriber,
              PhoneticsLib::RhymeBadnessSettings* settings);

  CoreLib::CPtr<DictLib::IOutputWord> createOutputWord(int i) override;
  // -1 also for a badness beyond the settings' maximum.
  int findByBadness(int start, int badness, bool backwards) const override;
  CoreLib::StrEx getDescription() const override;
  CoreLib::StrEx getComment() const override;
  void setNoQueryWord() override;
  // The word that is searched: the query, or of a phrase its last two words joined.
  CoreLib::WordT<CoreLib::StrEx> getQueryWord() const override;
  bool setQueryWord(const CoreLib::WordT<CoreLib::StrEx>& word) override;
  // True while the last search can be continued.
  bool getFoundStateFlag() const override { return _iterator.isPositioned(); }
  void clear() override;
  bool search() override;

  // The forms of the query word's own lexemes (for a phrase, of its last word), which
  // are no rhymes of it: neither they nor a compound whose last part is one of them
  // (бледно-зелёной and вечнозелёной for зелёной) is listed. They hold while the query's
  // last word is `word`; the last word itself is never listed, with or without them.
  void setOwnForms(const CoreLib::StrEx& word, const std::vector<std::string>& forms);
  // Whether a candidate word of a part-of-speech class is the query's own: one of its
  // forms, or a compound ending in one.
  bool isOwnForm(const char* text, int length, int partOfSpeech) const;
  // Whether `front` joins the rest of a word of that class into a compound: it ends with
  // a hyphen or a blank (a phrase); or, in a noun, adjective, numeral or adverb, it is a first part
  // of compounds
  // ("электро", "само"); or, in an adjective or adverb, it ends with a linking vowel after
  // a stem that is not a prefix ("вечно"); each before a rest long enough not to be the
  // end of an unrelated word.
  static bool isCompoundFront(std::string_view front, int restLength, int partOfSpeech);

  // Prefix and clausula as one word stressed on the clausula's vowel; a proper noun's
  // clausula starts with a capital when it starts the word or follows a blank or a
  // hyphen. False when the word would exceed 30 letters or the stress finds no vowel.
  static bool buildCandidateWord(const char* prefix, const char* clausula, int partOfSpeech,
                                 DictLib::Form& word);
  // The same with the lengths known.
  static bool buildCandidateWord(const char* prefix, int prefixLength, const char* clausula,
                                 int clausulaLength, int partOfSpeech, DictLib::Form& word);
  // The canonical grammatical information of a part-of-speech class.
  static const DictLib::DGramInfo& classGramInfo(int partOfSpeech);
  // Badness of a final penalty: half of it, but a penalty of 1 is badness 1.
  static std::uint8_t badnessOfPenalty(int penalty) {
    return static_cast<std::uint8_t>(penalty == 1 ? 1 : penalty / 2);
  }

  // The search without its shortcuts: every record read with its list, every candidate
  // transcribed whole. Slower, with the same rhymes; kept to check exactly that.
  void setReferenceSearch(bool on) { _referenceSearch = on; }
  void setMeter(DictLib::COperationMeter* meter) { _meter = meter; }
  DictLib::COperationMeter* getMeter() const { return _meter; }
  RhymeDict* getDictionary() const { return _dict.get(); }
  RhymeMatcher* getMatcher() const { return _matcher.get(); }
  const DictLib::Form& getQueryForm() const { return _queryForm; }
  // Records and candidate words the searches have looked at so far (for measurements).
  std::uint64_t recordsVisited() const { return _recordsVisited; }
  std::uint64_t candidatesTried() const { return _candidatesTried; }
  // The memory the phones kept for later searches may take at most.
  void limitPhoneMemory(std::size_t bytes) { _phoneMemoryLimit = bytes; }

 private:
  bool evaluateCandidate(int i);
  bool quickTest(const Rhyme& record);

  // The quick test's phones of the records of every interval searched before: the list's
  // later searches meet the same records again, and their phones never change. Kept per
  // interval, compactly, while the interval's records live and the kind stays; the
  // intervals used longest ago go first once the whole passes its bound.
  struct RecordPhones {
    std::uint32_t offset = 0;
    std::int16_t stress = 0;
    std::uint8_t count = 0;
    std::uint8_t state = 0;  // 0 not made yet, 1 made, 2 the clausula gives none
  };
  // A phone in half its size: its features take 33 bits.
  struct PackedPhone {
    std::uint32_t features = 0;
    std::uint8_t highFeatures = 0;
    std::uint8_t code = 0;
    std::uint8_t letter = 0;
    std::uint8_t paired = 0;
  };
  struct IntervalPhones {
    std::weak_ptr<const IntervalRecords> records;
    const IntervalRecords* key = nullptr;
    std::vector<RecordPhones> entries;
    std::vector<PackedPhone> phones;
  };
  IntervalPhones* phonesOfInterval();
  void forgetInterval(std::size_t i);
  std::vector<std::unique_ptr<IntervalPhones>> _intervalPhones;
  IntervalPhones* _lastIntervalPhones = nullptr;
  PhoneticsLib::RhymeKind _phonesKind = PhoneticsLib::RhymeKind::Unknown;
  std::size_t _cachedBytes = 0;
  // The intervals of a few hundred common words take about 5 MB: they stay, while the
  // intervals a long session meets do not all.
  std::size_t _phoneMemoryLimit = std::size_t(6) << 20;
  PhoneticsLib::PhoneString _clausulaPhones;

  CoreLib::CPtr<RhymeDict> _dict;
  PhoneticsLib::RhymeBadnessSettings* _settings = nullptr;
  std::unique_ptr<RhymeMatcher> _matcher;
  RhymeIterator _iterator;
  DictLib::Form _candidate;
  DictLib::Form _queryForm;
  // The query's last word and the forms of its lexemes, in lower case, sorted, with their
  // lengths; the forms hold only while `_ownFormsOf` is that word.
  std::string _lastWord;
  std::string _ownFormsOf;
  std::vector<std::string> _ownForms;
  std::vector<int> _ownFormLengths;
  // The same backwards, sorted, to find the forms that end in a clausula.
  std::string _lastWordBackwards;
  std::vector<std::string> _ownFormsBackwards;
  bool _ownFormsHold = false;
  // Whether an own form ends in the current record's clausula (or is an end of it): the
  // words of other records are never own forms.
  bool recordMayHoldOwnForms(const Rhyme& record) const;
  bool _recordMayHoldOwn = true;
  DictLib::COperationMeter* _meter = nullptr;
  bool _referenceSearch = false;
  std::uint64_t _recordsVisited = 0;
  std::uint64_t _candidatesTried = 0;
};

}  // namespace RhymeLib
