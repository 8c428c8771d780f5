// Turns az's OpenCorpora dictionary, with the stresses StressInference puts on it and the
// frequency proxy, into the lemmas of the grammatical dictionary builder and the stressed
// words of the rhyme dictionary builder, and checks what goes out:
// - forms of more than 30 letters or with characters other than Russian letters and "-"
//   are dropped, and so are the "наи" superlatives; a "по" comparative is kept only
//   beside its base comparative (the dictionary stores the pair and derives the "по"
//   form itself), with its base's stress two letters on;
// - the abbreviations az lists among a word's forms ("д" of "дом") become a lemma of
//   their own, and so do the ordinal numerals and adjectives it lists among another
//   word's ("пятый" of "пять", "первый" and "первейший" of "один", "триллионный" of
//   "триллион");
// - the short forms az gives adjectives that have none are dropped: relative adjectives
//   made of participles ("говоря́щ"), of verbs ("рабо́ч") or of nouns ("бордо́в");
// - every stress lies on a vowel, never before the form's last "ё"; a form with one "ё"
//   is stressed on it, unless the stress lexicon stresses that spelling after it (the
//   "ё" of a compound's first part, "трёхэта́жный").
#pragma once

#include <array>
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "databuild/StressInference.h"

namespace DictLib {
class MorphSourceBuilder;
struct MorphSourceLemma;
}  // namespace DictLib
namespace RhymeLib {
class RhymeDictBuilder;
}

namespace DataTools {

class AzDictionary;
class FrequencyProxy;

// Readings no word has, each a spelling (Windows-1251, lower case) and its stressed letter.
using StressedSpellings = std::set<std::pair<std::string, int>>;

// The list of readings of no word (UTF-8): one word a line, its stress an apostrophe after
// the vowel ("ко'лос"); empty lines and lines opening with "#" are skipped. False, the line
// named in `error`, where a line is not one lower-case Russian word with one stress.
bool parseNonWordReadings(std::string_view text, StressedSpellings& readings, std::string& error);

// A reviewed stress of the cells of one word where the stress lexicon's record is another
// word's or wrong (Windows-1251, lower case): the cells of the lemma spelled `text` ("ё"
// read as "е"), narrowed to those whose tag has every grammeme listed, take `text` and
// `stress`, and `second` as their second reading (-1: none); or they are dropped, no form
// of the word.
struct StressCorrection {
  std::string text;
  int stress = -1, second = -1;
  bool drop = false;
  std::vector<std::string> grammemes;
};
// By the lemma's dictionary form, "ё" spelled "е".
using StressCorrections = std::unordered_map<std::string, std::vector<StressCorrection>>;

// The list of corrections (UTF-8): "LEMMA FORM' [SECOND'] [GRAMMEMES]" or "LEMMA -FORM
// [GRAMMEMES]", fields split by blanks, GRAMMEMES az's joined by commas ("sing,gent");
// empty lines and lines opening with "#" are skipped. False, the line named in `error`,
// where a line is not so.
bool parseStressCorrections(std::string_view text, StressCorrections& corrections,
                            std::string& error);

struct OpenDataCounts {
  std::size_t lexemes = 0, lexemesKept = 0;
  std::size_t lexemesWithoutForms = 0;          // every form dropped
  std::array<std::size_t, 8> lexemesRefused{};  // by MorphSourceBuilder::Refusal
  std::size_t forms = 0, formsKept = 0;
  std::size_t tooLong = 0, notCyrillic = 0, unmappedTag = 0, superlativeNai = 0;
  std::size_t erroneous = 0;          // forms marked as errors or distortions ("хочем")
  std::size_t comparativePo = 0;      // kept as pairs
  std::size_t alternativeLemmas = 0;  // second lemmas of homographs
  // Readings of a homograph dropped as no word (see OpenDataBuilder::dropNonWordReadings).
  std::size_t nonWordReadings = 0;
  // Cells given a reviewed stress or dropped (see OpenDataBuilder::correctStresses).
  std::size_t correctedCells = 0, droppedCells = 0;
  std::size_t abbreviationsSplit = 0;  // abbreviations az joined to a word, made lemmas
  // Ordinal numerals and adjectives az joined to another word's lexeme ("пятый" to "пять",
  // "первый" to "один", "триллионный" to "триллион"), made lemmas.
  std::size_t joinedWordsSplit = 0;
  std::size_t poWithoutBase = 0;  // a "по" form with no base comparative
  std::size_t stressedForms = 0;  // kept forms with a stress
  std::size_t rhymeWords = 0;     // offered to the rhyme builder
  // Kept in the grammatical dictionary but out of the rhymes: abbreviations, whose
  // spelling is not their sound ("сша", "к-рой"), and adjectives lemmatised on an oblique
  // form ("криминалистической" as a masculine).
  std::size_t rhymeAbbreviations = 0, rhymeWrongLemmas = 0;
  // Dropped from both: a verb's forms marked informal ("хошь") that the lexicon lacks.
  std::size_t informalVerbForms = 0;
  // Dropped from both: a form of a verb's table marked informal that is the unmarked form
  // of its cell with a letter added, a misspelling ("прийдя" beside "придя").
  std::size_t misspelledVariants = 0;
  // Kept in the grammatical dictionary but out of the rhymes: the forms of nouns read
  // letter by letter ("бтр", "бтра́", "г-жа", "г-же́"), which az does not mark as
  // abbreviations: their spelling is not their sound.
  std::size_t rhymeLetterAbbreviations = 0;
  // Lemmas whose frequency rank came only from a spelling another, vouched-for lexeme
  // owns (the name "Иза" ranked by its genitive plural "из", the noun "ама" by the
  // interjection "ам"): ranked no more.
  std::size_t borrowedRanks = 0;
  // Dropped from both: the short forms az gives adjectives that have none ("рабоч",
  // "говорящ", "бордов").
  std::size_t shortForms = 0;
  // Dropped from both: the comparatives az gives adjectives it does not mark qualitative,
  // where they have no short forms either or are spelled as a positive form ("буднее").
  std::size_t relativeComparatives = 0;
  std::size_t unknownOneVowelLexemes = 0;  // put in the rarest frequency class
  // Common words no source but az attests (see OpenDataBuilder::attestWords), and the
  // stressed forms of theirs kept out of the rhymes (the grammatical dictionary keeps
  // them): a mass noun's stressed ending guessed for a loanword ("амрита́", "атто́й"), a
  // person's noun spelled as a given name az lists ("ахсарбе́к" beside the name).
  std::size_t unattestedLexemes = 0;
  std::size_t rhymeGuessedEndings = 0, rhymeNameSpellings = 0;
  std::array<std::size_t, 9> lemmasByFrequency{};
  std::vector<std::string> violations;  // what the checks refused (UTF-8 lines)
};

class OpenDataBuilder {
 public:
  OpenDataBuilder(const AzDictionary& az, const StressLexicon& lexicon,
                  const FrequencyProxy& frequency, StressSettings settings = {});

  // Stresses the forms, then hands every kept lexeme to `morph` and every stressed form
  // to `rhymes` (either may be null). False when a check failed: nothing should then be
  // written (counts().violations says why).
  bool run(DictLib::MorphSourceBuilder* morph, RhymeLib::RhymeDictBuilder* rhymes);

  // The checks of a built rhyme dictionary: prefix indexes below 2^20 and clausulas of
  // at most 14 letters. Violations are added to counts().
  bool checkRhymes(const RhymeLib::RhymeDictBuilder& rhymes);
  // The model counts of the grammatical dictionary: each below 16,384.
  bool checkMorph(const DictLib::MorphSourceBuilder& morph);

  // With this set, run() also lists every stressed form it hands on, as festvox_words'
  // list does (UTF-8: word, vowel number, letter index, class, frequency class).
  void collectWordList(bool on) { _collect = on; }
  const std::string& wordList() const { return _wordList; }
  // With this set, run() also lists every kept form, stressed or not, for audits (UTF-8:
  // lexeme number, form number, word, az's tag, the lexicon's stresses of the spelling
  // as letter indexes, the stress given or -1, its source (StressSource, or
  // kStressSources for a homograph's second reading), frequency class).
  void collectCellList(bool on) { _collectCells = on; }
  const std::string& cellList() const { return _cellList; }

  // The words of the other dictionaries (Windows-1251, lower case, "ё" spelled "е"): one
  // attests a common word whose dictionary form it is. A common word is attested by
  // them, or by a form the stress lexicon or the ranked list knows under a spelling no
  // common word of another dictionary form shares ("астроном" attests the noun
  // "астроном", not the rare "астрон" whose instrumental it spells). Of the others, a
  // loanword's stressed ending that az's paradigms alone gave stays out of the rhymes.
  void attestWords(std::unordered_set<std::string> words) { _attestingWords = std::move(words); }

  // Readings the stress sources give a spelling that no word has: festvox stresses the
  // dictionary form of "колос" as "коло́с" against its other forms, or its other forms
  // against it, and the lexeme is read as two nouns. Where one of a lexeme's two readings
  // stresses a spelling so and the other does not, that reading goes: a second reading
  // as a whole (what it adds is the listed stress carried through the stem), or the first
  // merged into the second: the listed spelling and every form whose stress was not its own
  // spelling's record take the second's stress, so one reading is left, not two rows under
  // one headword ("у́гол" with "угла́" beside "у́гла"). A lexeme's only reading stays,
  // and so do a proper name's readings (its bearer's stress, which no list of words decides).
  void dropNonWordReadings(StressedSpellings readings) { _nonWords = std::move(readings); }

  // Reviewed stresses of cells where the lexicon's record is another word's spelled alike
  // ("жара́" for the genitive of "жар") or wrong, set once every rule has spoken.
  void correctStresses(StressCorrections corrections) { _corrections = std::move(corrections); }

  const OpenDataCounts& counts() const { return _counts; }
  const StressCounts& stressCounts() const { return _stressCounts; }

 private:
  struct Tables;
  struct LexemePart;
  void _violation(const std::string& what);
  // The steps of run(): the tag tables and word sets; a lexeme's kept forms, split into
  // the word's, its abbreviations' and a word's joined to it; the "по" comparatives paired with
  // their bases; the checks of a lemma's stresses (the count of violations); its frequency class;
  // its readings (a second lemma for a homograph); and what goes to both builders.
  void _readTables(Tables& tables) const;
  void _splitForms(std::size_t l, const Tables& tables, const std::vector<int>& stress,
                   LexemePart (&parts)[3]);
  void _pairPoComparatives(LexemePart& part);
  // The reviewed corrections of the part's cells; its forms' second readings (by az's form
  // number): `alt` where the word has no correction listed, else corrected in `correctedAlt`.
  const std::vector<int>& _correct(LexemePart& part, const std::vector<int>& alt,
                                   std::vector<int>& correctedAlt);
  std::size_t _checkStresses(const DictLib::MorphSourceLemma& lemma);
  // Whether the lexeme is attested, and which of its forms stay out of the rhymes.
  void _attest(LexemePart& part, const Tables& tables, const std::vector<StressSource>& sources);
  void _setFrequencyClass(LexemePart& part, const Tables& tables,
                          const std::vector<StressSource>& sources);
  std::vector<DictLib::MorphSourceLemma> _readings(const LexemePart& part,
                                                   const std::vector<int>& alt,
                                                   const std::vector<StressSource>& sources);
  void _emit(const LexemePart& part, const std::vector<DictLib::MorphSourceLemma>& readings,
             const std::vector<StressSource>& sources, DictLib::MorphSourceBuilder* morph,
             RhymeLib::RhymeDictBuilder* rhymes);

  const AzDictionary& _az;
  const StressLexicon& _lexicon;
  const FrequencyProxy& _frequency;
  StressSettings _settings;
  OpenDataCounts _counts;
  StressCounts _stressCounts;
  bool _collect = false, _collectCells = false;
  std::string _wordList, _cellList;
  std::unordered_set<std::string> _attestingWords;
  StressedSpellings _nonWords;
  StressCorrections _corrections;
};

}  // namespace DataTools
