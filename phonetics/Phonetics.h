// The transcriber of a language: turns a word with its stress and grammar into its
// pronounced spelling and then into a phone string, from a table of per-letter phone
// descriptors and a list of spelling substitutions. Read-only once constructed.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>

#include "corelib/Alphabet.h"
#include "corelib/FastObject.h"
#include "corelib/SortedArray.h"
#include "corelib/StrEx.h"
#include "dictlib/grammar/Form.h"
#include "phonetics/PhoneString.h"

namespace PhoneticsLib {

// One spelling substitution: a key spelled one way and pronounced as the replacement.
struct PairSubstitution {
  static constexpr int kCapacity = 15;

  char key[kCapacity + 1] = {};
  std::uint8_t keyLength = 0;
  char replacement[kCapacity + 1] = {};
  std::uint8_t replacementLength = 0;

  PairSubstitution() = default;
  PairSubstitution(const char* key, const char* replacement);
};

}  // namespace PhoneticsLib

// Keys in byte order over the shorter length, a key that begins with another sorting
// before it: the longest matching key is tried first.
template <>
struct CoreLib::Ascending<PhoneticsLib::PairSubstitution> {
  static int compare(const PhoneticsLib::PairSubstitution& a,
                     const PhoneticsLib::PairSubstitution& b);
};

namespace PhoneticsLib {

class PhoneticDict;

class Phonetics {
 public:
  using Word = CoreLib::WordT<CoreLib::StrT<31>>;

  Phonetics(const Phonetics&) = delete;
  Phonetics& operator=(const Phonetics&) = delete;
  // Detaches the orthoepic dictionary.
  virtual ~Phonetics();

  // True when the word's stress is a position or the word reads as an abbreviation, so
  // that the transcription can place a stress.
  virtual bool canPlaceStress(const DictLib::Form& word) const = 0;
  // The pronounced spelling of the word into `out` with its stress; false when no stress
  // can be placed. Spelling an abbreviation may settle the stress of `word` itself.
  virtual bool normalizeWord(DictLib::Form& word, Word& out, bool useDictionary) const = 0;
  // Transcribes the word into `phones`, bound beforehand by PhoneString::init to this
  // transcriber and a rhyme kind; `out`, when given, receives the pronounced spelling.
  virtual bool transcribe(DictLib::Form& word, PhoneString& phones, Word* out,
                          bool useDictionary) const = 0;
  // transcribe() in two steps, for callers that meet one pronounced ending under many
  // words: the pronounced spelling that the phones of the given kind are built from (for
  // every kind but the full word, cut to the letter before the stressed vowel), and then
  // the phones of such a spelling into `phones`, bound beforehand to the kind. Both
  // together give what transcribe() gives; false where it fails.
  virtual bool spellForPhones(DictLib::Form& word, RhymeKind kind, PronouncedWord& spelling,
                              bool useDictionary) const = 0;
  virtual bool phonesOfSpelling(const PronouncedWord& spelling, PhoneString& phones) const = 0;
  // Most words' spelling for phones is settled by their letters from a little before the
  // stressed vowel on: then those letters (lowered as the spelling lowers them, with the
  // stress number) go to `tail`, `whole` tells whether they are the whole word, and
  // spellFromTail() makes the spelling from them and the grammar alone, so that words
  // sharing their tail and grammar share it. False where the rest of the word can matter
  // (an orthoepic exception, an abbreviation, a spelling substitution across the point, a
  // kind that keeps the whole word); spellFromTail() is false where a part of a word
  // turns out too short to settle it. Either way spellForPhones() on the whole word is
  // what counts.
  virtual bool spellingTail(const DictLib::Form& word, RhymeKind kind, PronouncedWord& tail,
                            bool& whole, bool useDictionary) const = 0;
  virtual bool spellFromTail(const PronouncedWord& tail, bool whole, const DictLib::DGramInfo& info,
                             PronouncedWord& spelling) const = 0;
  // The phones as HTML, from the word's start to its end.
  virtual CoreLib::StrEx phonesToHtml(const PhoneString& phones) const = 0;

  // A transcriber for language 0 (Russian); null for any other.
  static std::unique_ptr<Phonetics> create(int language);

  const LetterPhoneInfo& descriptor(char c) const {
    return _descriptors[static_cast<unsigned char>(c)];
  }
  const CoreLib::Alphabet& alphabet() const { return _alphabet; }
  int substitutionCount() const { return _substitutions.getSize(); }
  const PairSubstitution& substitutionAt(int i) const { return _substitutions[i]; }

  // Attaches the orthoepic dictionary (counted; null detaches the one attached) and sets
  // its back pointer to this transcriber. False, nothing changed, when it is the one
  // already attached or a dictionary of another language.
  bool setPhoneticDict(PhoneticDict* dict);
  PhoneticDict* getPhoneticDict() const { return _phoneticDict.get(); }

  // Rewrites the text by the substitutions, longest key first, lower-casing letters and
  // dropping everything that is neither a letter nor a blank.
  void applySubstitutions(PronouncedWord& word) const;
  // Whether a substitution key occurs in the text at a position before `at` and reaches
  // past it: where none does, the substitutions of the text from `at` on are those of
  // the whole text there.
  bool substitutionSpans(const char* text, int length, int at) const;

 protected:
  explicit Phonetics(const CoreLib::Alphabet& alphabet);

  void addSubstitution(const char* key, const char* replacement);
  void buildSubstitutionIndex();
  // Where the orthoepic dictionary decides the pronunciation of the words it knows; with
  // none attached the spelling rules alone decide.
  bool findException(PronouncedWord& word) const;

  LetterPhoneInfo _descriptors[256];

 private:
  // The keys that begin with one letter, and the letters that follow it in them: most
  // positions of a word are passed over on those two letters alone.
  struct IndexEntry {
    std::uint16_t start = 0;
    std::uint16_t count = 0;
    bool anyNext = false;  // a one-letter key matches whatever follows
    std::uint8_t longest = 0;
    std::uint64_t next[4] = {};

    bool mayStart(char following) const {
      const unsigned char c = static_cast<unsigned char>(following);
      return anyNext || (next[c >> 6] >> (c & 63) & 1);
    }
  };

  friend class PhoneticDict;
  // Drops a dictionary that is being destroyed without releasing it a second time.
  void forgetPhoneticDict();

  const CoreLib::Alphabet& _alphabet;
  CoreLib::CPtr<PhoneticDict> _phoneticDict;
  CoreLib::CSortedArray<PairSubstitution> _substitutions;
  IndexEntry _index[256];
  // Every two letters that stand side by side in some key: a key that reaches across a
  // point holds the letters on either side of it, and most points have none of them.
  std::bitset<65536> _keyPairs;
  int _shortestKey = 65535;
  int _longestKey = 0;
};

}  // namespace PhoneticsLib
