// One query word prepared for rhyme comparison, and the test of each candidate against
// it. Mode 0 compares written forms letter by letter, mode 1 the pronounced spellings in
// the same written way, mode 2 phone strings; the written comparison also serves mode 2
// as the fallback of the quick clausula test. Every charge goes into the running badness
// of the given settings.
#pragma once

#include <cstdint>
#include <vector>

#include "dictlib/grammar/Form.h"
#include "phonetics/PhoneCompare.h"
#include "phonetics/PhoneString.h"
#include "phonetics/Phonetics.h"
#include "phonetics/RhymeBadnessSettings.h"

namespace RhymeLib {

class RhymeMatcher {
 public:
  using Word = CoreLib::WordT<CoreLib::StrT<31>>;
  static constexpr std::uint8_t kNotComputed = 255;

  // The transcriber and the settings are not owned and outlive the matcher.
  RhymeMatcher(const PhoneticsLib::Phonetics* transcriber,
               PhoneticsLib::RhymeBadnessSettings* settings, std::uint8_t mode,
               PhoneticsLib::RhymeKind kind);

  // Takes the query (its letters lowered) and makes its spelling, and in mode 2 its
  // phones. False when the query cannot be stressed or transcribed.
  bool prepare(const DictLib::Form& query, bool transcribeAlso = false);
  // The word the dictionary is searched with: the spelling, or the query when the
  // spelling says nothing new.
  const Word& getWord() const { return _spelling.isEmpty() ? _query : _spelling; }
  // Vowels of the query's clausula; -1 while its stress is to be determined, 0 without.
  int getClausulaSyllables() const;
  // The cheap test of a whole rhyme record by its clausula.
  bool quickTest(const DictLib::Form& clausula);
  // The same in two steps, for a caller that meets one clausula in many searches: the
  // phones that mode 2 compares (false when the clausula gives none; they depend on the
  // clausula, its grammar and quickTestKind() alone), then the test with them (null for
  // none).
  bool quickTestPhones(const DictLib::Form& clausula, PhoneticsLib::PhoneString& phones) const;
  bool quickTest(const DictLib::Form& clausula, const PhoneticsLib::PhoneString* phones);
  PhoneticsLib::RhymeKind quickTestKind() const;
  // The full test of a candidate word; its badness is left in finalPenalty().
  bool match(DictLib::Form& candidate);

  // The written comparison from the stressed vowels on; false as soon as the badness
  // exceeds the maximum.
  bool comparePenalty(const Word& word, const Word& candidate);
  // The charge for the letters in front of the two stressed vowels (also added to the
  // badness).
  std::uint8_t preStressPenalty(const Word& word, const Word& candidate);

  // The candidates that follow are the words of one rhyme record, each ending in its
  // clausula of that many letters: their outcomes differ only by the few letters in front
  // of it and their grammar, and are remembered so for the record (of about that many
  // candidates). 0: no record.
  void beginRecord(int clausulaLength, int candidates = 0);
  // Off, every candidate is transcribed whole and compared anew: the plain reading of
  // the rules that the remembered endings must agree with.
  void setRememberEndings(bool on) { _rememberEndings = on; }
  std::uint8_t mode() const { return _mode; }
  const DictLib::Form& query() const { return _query; }
  const Word& spelling() const { return _spelling; }
  std::uint8_t queryPenalty() const { return _queryPenalty; }
  std::uint8_t spellingPenalty() const { return _spellingPenalty; }
  std::uint8_t finalPenalty() const { return _finalPenalty; }
  const PhoneticsLib::PhoneString& phones() const { return _phones; }
  PhoneticsLib::RhymeBadnessSettings* settings() const { return _settings; }

 private:
  bool isVowel(char c) const;
  bool soundsAlike(char a, char b) const;
  bool isVoicingPartner(char a, char b) const;
  // The written fallback of the quick test in mode 2.
  bool writtenQuickTest(const Word& candidate);
  // The phone test of mode 2. The candidates of one record differ mostly in letters that
  // the pronounced ending leaves out, so the phones and their comparison are made once
  // for each pronounced ending and remembered until the query or the maximum changes.
  // Most candidates' spelling is settled by their tail (the letters from a little before
  // the stressed vowel on) and grammar, which many share: the outcome is remembered for
  // the tail as well.
  bool matchPhones(DictLib::Form& candidate);
  bool matchSpelling(const PhoneticsLib::PronouncedWord& spelling);
  void forgetEndings();

  // What a pronounced ending or a tail came to. A tail's grammar is part of its key; a
  // tail that does not settle the spelling is remembered as such.
  struct EndingResult {
    std::uint32_t generation = 0;
    std::int32_t stress = 0;
    std::uint8_t length = 0;
    bool settled = true;
    bool whole = false;  // of a tail: it is the whole word
    bool rhymes = false;
    std::uint8_t badness = 0;
    std::uint8_t partOfSpeech = 0;
    std::uint64_t grammemes = 0;
    char text[PhoneticsLib::PronouncedWord::kCapacity] = {};
  };
  // A small open-addressing table of them, emptied at once by a new generation.
  class EndingTable {
   public:
    // The entry of the key, or the empty slot where it goes.
    EndingResult& find(const PhoneticsLib::PronouncedWord& key, bool whole,
                       const DictLib::DGramInfo& info);
    void put(EndingResult& slot, const PhoneticsLib::PronouncedWord& key, bool whole,
             const DictLib::DGramInfo& info);
    bool isFound(const EndingResult& e) const { return e.generation == _generation; }
    // A slot's generation and key hash side by side: a probe reads them alone, and an
    // entry only where the hash matches.
    bool isFull() const { return _used >= int(kSlots / 2); }
    void clear();

   private:
    static constexpr std::size_t kSlots = 2048;  // a power of two
    std::vector<EndingResult> _slots;
    std::vector<std::uint64_t> _tags;
    std::uint32_t _generation = 1;
    int _used = 0;
  };

  // The outcome of a tail within the current record, keyed by the letters in front of the
  // clausula, its first letter (a proper noun's is a capital), the stress, whether the tail
  // is the whole word, and the grammar.
  struct RecordTail {
    std::uint64_t key = 0;
    std::uint64_t grammemes = 0;
    std::uint32_t generation = 0;
    bool settled = false;
    bool rhymes = false;
    std::uint8_t badness = 0;
  };
  // The slot of the tail in the record's table, found or empty; null outside a record or
  // when the table is full.
  RecordTail* recordTail(const PhoneticsLib::PronouncedWord& tail, bool whole,
                         const DictLib::DGramInfo& info);
  static constexpr std::size_t kRecordTailSlots = 4096;  // a power of two
  std::vector<RecordTail> _recordTails;
  // The slots a record uses: a small record stays within a few cache lines.
  std::size_t _recordMask = kRecordTailSlots - 1;
  std::uint32_t _recordGeneration = 1;
  int _recordClausula = 0;
  int _recordTailsUsed = 0;

  std::uint8_t _mode;
  DictLib::Form _query;
  Word _spelling;
  std::uint8_t _queryPenalty = kNotComputed;
  std::uint8_t _spellingPenalty = kNotComputed;
  std::uint8_t _finalPenalty = 0;
  PhoneticsLib::PhoneString _phones;
  PhoneticsLib::PhoneString _candidatePhones;
  PhoneticsLib::PhoneCompare _compare;
  bool _rememberEndings = true;
  EndingTable _endings;
  EndingTable _tails;
  std::uint8_t _endingsMaximum = 0;
  const PhoneticsLib::Phonetics* _transcriber;
  PhoneticsLib::RhymeBadnessSettings* _settings;
};

}  // namespace RhymeLib
