// The XML source of the synonym dictionary, made from the thesaurus of mythes-ru
// (databuild/MythesThesaurus.h):
//   - one entry per headword, its repeated occurrences merged; a headword that the
//     thesaurus splits by part of speech ("знать (гл.)", "знать (сущ.)") becomes numbered
//     homonyms; one split by government ("изменять (кому)") stays one entry whose senses
//     carry the government;
//   - one numbered sense per relation line, the relation as its label; the words of an
//     antonym line are "ant" elements of an "Antonyms" block, never "w", so that nothing
//     takes them for synonyms;
//   - stress, "ё" and a name's capital from the grammatical dictionary where they are
//     certain (in a phrase word by word), and a headword's part of speech where it has
//     exactly one reading;
//   - our own supplement (resources/synonyms/) merged in: its entries, written by hand in
//     the same form, take the place of the thesaurus's entries of their headword or add
//     the headwords it lacks;
//   - of the thesaurus's cards only those a review read and kept as they are: an unread
//     card is too often wrong (kinds given as synonyms, a neighbour's group pasted in) to
//     reach a user.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "databuild/MythesThesaurus.h"

namespace DataTools {

// How the grammatical dictionary writes a word.
class WordReadings {
 public:
  struct Spelling {
    std::string text;          // UTF-8, "^" after the stressed vowel where it is certain
    bool stressKnown = false;  // marked, or fixed by "ё" or by a single vowel
    std::string gram;          // labels of the one reading ("м.", "прил.", "нсв"), or ""
    bool known = false;        // the dictionary has some form of that spelling
  };
  virtual ~WordReadings() = default;
  // The word (UTF-8, one word, possibly hyphenated) as it is to be written, in the case
  // the source gave it. `partOfSpeech` narrows the readings: "" any, "сущ." nouns, "гл."
  // verbs, "прил." adjectives. A word the dictionary does not know, or knows with
  // readings that differ, comes back as given, unstressed; the stress is given only where
  // one lexeme has the spelling.
  virtual Spelling spell(const std::string& word, const std::string& partOfSpeech) = 0;
  // A word of a phrase: any form of any lexeme may stand there ("силу" in "в силу").
  virtual Spelling spellInPhrase(const std::string& word) { return spell(word, ""); }
};

// An entry of the supplement: its "Entry" element as it is to be written, and its
// headword as the thesaurus's entries are matched ("^" dropped, "ё" read as "е").
struct SupplementEntry {
  std::string headword;
  std::string xml;
};

// The entries of the supplement's text (UTF-8; its parts joined): every "Entry" element,
// whatever stands between them. False, with the reason, for an entry with no heading or
// an element left open, so that no entry is lost unseen.
bool readSupplement(const std::string& text, std::vector<SupplementEntry>& entries,
                    std::string& error);

// The headwords whose thesaurus cards a review kept, from the review's table (UTF-8, tab
// separated, a header line naming the columns "lemma" and "verdict"; a verdict is "kept",
// "mended" or "replaced"), matched as the supplement's ("^" dropped, "ё" read as "е").
// False, with the reason, for a table without those columns or with another verdict, so
// that a misspelt verdict never lets a card through or holds one back unseen.
bool readReview(const std::string& text, std::set<std::string>& kept, std::string& error);

struct SynonymSourceStats {
  int entries = 0;          // entries written
  int mergedHeadwords = 0;  // headword occurrences merged into an earlier entry
  int homonyms = 0;         // entries that carry a homonym number
  int senses = 0;
  int antonymSenses = 0;
  int repeatedLines = 0;  // relation lines dropped as copies within a merged entry
  int words = 0;          // word occurrences in the senses
  int singleWords = 0;    // of them, one word (the rest are phrases)
  int stressedWords = 0;  // of the single words, with a certain stress
  int phraseWords = 0;    // words in the phrases
  int stressedPhraseWords = 0;
  int stressedHeadwords = 0;
  int headwordsWithGram = 0;
  int supplementEntries = 0;    // entries of the supplement written
  int replacedEntries = 0;      // entries of the thesaurus the supplement replaced
  int keptEntries = 0;          // entries of the thesaurus written, a review having kept them
  int unreviewedEntries = 0;    // entries of the thesaurus left out, no review having kept them
  int selfSynonyms = 0;         // headwords given as their own synonym, dropped
  int damagedWords = 0;         // damaged items of repeated lines, dropped
  int emptiedSenses = 0;        // senses left with no word by the drops, dropped
  int unstressedHeadwords = 0;  // one-word headwords of two or more vowels left unstressed
  int headwordsByCard = 0;      // headwords whose reading the part of speech of their card chose
  // The words dropped: line, word, why.
  struct Dropped {
    int lineNumber;
    std::string word;
    const char* reason;
  };
  std::vector<Dropped> dropped;
};

// The whole source text, UTF-8 (the caller converts it to Windows-1251 with CR LF line
// ends). `description` is the DictDescription element; `stylesheet` the file name the
// second line names. The thesaurus's entries are written only for the headwords of `kept`
// (as readReview gives them). The supplement's entries of a headword stand where the
// thesaurus's first entry of that headword stood (all of the thesaurus's entries of it
// go); those of headwords the thesaurus lacks follow its entries.
std::string makeSynonymSource(const MythesThesaurus& thesaurus, WordReadings& readings,
                              const std::string& description, const std::string& stylesheet,
                              const std::set<std::string>& kept, SynonymSourceStats& stats,
                              const std::vector<SupplementEntry>& supplement = {});

}  // namespace DataTools
