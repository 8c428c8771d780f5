// synonyms_builder: the XML source of the synonym dictionary: our own supplement, and the
// cards of mythes-ru's thesaurus that a review kept, stressed by the grammatical
// dictionary; xmldict_build then compiles it.
//   synonyms_builder --morph rus_morph.dic --info DESCRIPTION.xml [--reviewed REVIEW.tsv]
//                    [--supplement PART]... THESAURUS.dat OUTPUT.xml
// DESCRIPTION.xml (UTF-8) holds the DictDescription element, where "@ENTRIES@" stands for
// the number of entries written, to the nearest hundred ("2 700"); REVIEW.tsv is the review's
// verdicts on the thesaurus's cards (data/thesaurus_review.tsv): only the cards it keeps
// are written, and none without it; the PARTs (UTF-8, in order) are the supplement's
// (resources/synonyms/). The lines of the thesaurus that cannot be used are listed with
// their reasons; the output (Windows-1251, CR LF) is replaced only when all went well.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "databuild/MorphReadings.h"
#include "databuild/MythesThesaurus.h"
#include "databuild/SynonymSource.h"
#include "databuild/ToolFiles.h"
#include "morphology/MorphDict.h"
#include "platform/Encoding.h"

namespace {

// Prints the command line expected and returns 2, which main passes on as is, apart from the 1
// that it returns when reading, loading or writing fails.
int usage() {
  std::fputs(
      "usage: synonyms_builder --morph rus_morph.dic --info DESCRIPTION.xml "
      "[--reviewed REVIEW.tsv] [--supplement PART]... THESAURUS.dat OUTPUT.xml\n",
      stderr);
  return 2;
}

// Puts a CR before every LF whatever precedes it, so the text given must have bare LF line ends; a
// CR already there would be doubled.
std::string withCrLf(const std::string& text) {
  std::string out;
  // The reserve only guesses at one line end per 16 bytes; the string still grows if there are
  // more.
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The bytes go to "path.tmp" first and are renamed onto the path only after the write and the
// close both succeed, so a failed run leaves any earlier output as it was; on any failure the
// temporary file is removed.
bool writeReplacing(const std::string& path, const std::string& bytes) {
  const std::string temporary = path + ".tmp";
  std::FILE* f = std::fopen(temporary.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose is called first even when the write fell short, so the file is closed before it is
  // removed.
  if (std::fclose(f) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

// A whole of zero gives 0.0 in place of a division by zero; 27 of 200 gives 13.5.
double percent(int part, int whole) { return whole > 0 ? 100.0 * part / whole : 0.0; }

// The count as a description gives it: to the nearest hundred, thousands apart ("2 700").
std::string roughCount(int n) {
  // Rounds half up: 2649 gives 2600 and 2650 gives 2700; a count under 50 rounds to 0, so the
  // exact count is shown instead (30 stays "30").
  const int hundreds = (n + 50) / 100 * 100;
  std::string digits = std::to_string(hundreds > 0 ? hundreds : n);
  // Spaces go in from the right every three digits: "1234500" gets one at 4, then at 1, giving "1
  // 234 500".
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), " ");
  return digits;
}

}  // namespace

// Reads every input and stops at the first failure, builds the source in memory, writes it, and
// only then lists the dropped words and prints the report.
int main(int argc, char** argv) {
  std::string morphPath, infoPath, reviewPath;
  std::vector<std::string> supplementParts;
  int i = 1;
  // Options are taken in pairs while an argument starts with '-' and has a value after it; an
  // unknown option fails, a repeated single option keeps its last value, and each --supplement
  // adds a part.
  for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
    if (std::strcmp(argv[i], "--morph") == 0)
      morphPath = argv[i + 1];
    else if (std::strcmp(argv[i], "--info") == 0)
      infoPath = argv[i + 1];
    else if (std::strcmp(argv[i], "--reviewed") == 0)
      reviewPath = argv[i + 1];
    else if (std::strcmp(argv[i], "--supplement") == 0)
      supplementParts.push_back(argv[i + 1]);
    else
      return usage();
  }
  // Exactly two arguments must remain after the options, and --morph and --info cannot be left
  // out.
  if (argc - i != 2 || morphPath.empty() || infoPath.empty()) return usage();
  const std::string thesaurusPath = argv[i], outputPath = argv[i + 1];
  // The timer starts after the arguments are parsed, so the seconds reported cover reading,
  // building and writing.
  const auto start = std::chrono::steady_clock::now();

  std::string thesaurusText, description;
  if (!DataTools::readFile(thesaurusPath, thesaurusText)) {
    std::fprintf(stderr, "synonyms_builder: cannot read %s\n", thesaurusPath.c_str());
    return 1;
  }
  // The description must hold the opening tag exactly as "<DictDescription>", with no attributes.
  if (!DataTools::readFile(infoPath, description) ||
      description.find("<DictDescription>") == std::string::npos) {
    std::fprintf(stderr, "synonyms_builder: %s holds no DictDescription element\n",
                 infoPath.c_str());
    return 1;
  }
  std::vector<DataTools::SupplementEntry> supplement;
  // All parts add to one list in command-line order, and the first part that cannot be read or
  // parsed stops the build.
  for (const std::string& part : supplementParts) {
    std::string text, error;
    if (!DataTools::readFile(part, text)) {
      std::fprintf(stderr, "synonyms_builder: cannot read %s\n", part.c_str());
      return 1;
    }
    if (!DataTools::readSupplement(text, supplement, error)) {
      std::fprintf(stderr, "synonyms_builder: %s: %s\n", part.c_str(), error.c_str());
      return 1;
    }
  }
  // Stays empty without --reviewed and is passed as it is to makeSynonymSource.
  std::set<std::string> kept;
  if (!reviewPath.empty()) {
    std::string text, error;
    if (!DataTools::readFile(reviewPath, text)) {
      std::fprintf(stderr, "synonyms_builder: cannot read %s\n", reviewPath.c_str());
      return 1;
    }
    if (!DataTools::readReview(text, kept, error)) {
      std::fprintf(stderr, "synonyms_builder: %s: %s\n", reviewPath.c_str(), error.c_str());
      return 1;
    }
  }
  DataTools::MythesThesaurus thesaurus;
  // The problems are printed even when the read fails, before main returns 1.
  const bool read = thesaurus.read(thesaurusText);
  for (const DataTools::ThesaurusProblem& p : thesaurus.problems())
    std::fprintf(stderr, "synonyms_builder: %s:%d: %s: %s\n", thesaurusPath.c_str(), p.lineNumber,
                 p.reason.c_str(), p.line.c_str());
  if (!read) return 1;
  std::printf(
      "thesaurus: %zu headword blocks; %zu lines not used (listed above; %d of them another "
      "headword's lines glued into a block), %d empty words and %d repeated words dropped\n",
      thesaurus.headwords().size(), thesaurus.problems().size(), thesaurus.foreignLines(),
      thesaurus.emptyWords(), thesaurus.repeatedWords());

  CoreLib::setLanguage(CoreLib::LangRussian);
  CoreLib::CPtr<DictLib::MorphDict> morph(new DictLib::MorphDict);
  if (!morph->loadFromFile(Platform::utf8ToUtf16(morphPath))) {
    std::fprintf(stderr, "synonyms_builder: cannot load the grammatical dictionary %s\n",
                 morphPath.c_str());
    return 1;
  }
  // Holds the loaded dictionary, which lives until main ends.
  DataTools::MorphReadings readings(*morph);
  DataTools::SynonymSourceStats stats;
  // The stylesheet is named after the output: "out/synonyms.xml" gives "synonyms.xsl"; with no '/'
  // the whole path is used, and with no '.' the ".xsl" is appended to the whole name.
  std::string stylesheet = outputPath.substr(outputPath.rfind('/') + 1);
  stylesheet = stylesheet.substr(0, stylesheet.rfind('.')) + ".xsl";
  std::string source = DataTools::makeSynonymSource(thesaurus, readings, description, stylesheet,
                                                    kept, stats, supplement);
  // Only the first "@ENTRIES@" is replaced, with the supplement's and the thesaurus's entries
  // counted together.
  const std::string placeholder = "@ENTRIES@";
  const std::size_t at = source.find(placeholder);
  if (at != std::string::npos)
    source.replace(at, placeholder.size(), roughCount(stats.entries + stats.supplementEntries));
  // The source is converted to Windows-1251 before the CRs are added.
  if (!writeReplacing(outputPath, withCrLf(Platform::utf8ToCp1251(source)))) {
    std::fprintf(stderr, "synonyms_builder: cannot write %s\n", outputPath.c_str());
    return 1;
  }
  // Dropped words are listed only once the output has been written.
  for (const DataTools::SynonymSourceStats::Dropped& d : stats.dropped)
    std::fprintf(stderr, "synonyms_builder: %s:%d: %s dropped: %s\n", thesaurusPath.c_str(),
                 d.lineNumber, d.reason, d.word.c_str());
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // "Entries without part of speech" is worked out as entries minus headwordsWithGram, and the
  // total written is the supplement's entries plus the thesaurus's.
  std::printf(
      "supplement: %d entries, in place of %d entries of the thesaurus\n"
      "thesaurus: %d entries kept by the review and written, %d left out (no review kept them)\n"
      "thesaurus entries written: %d (%d repeated headwords merged, %d homonyms), senses %d "
      "(antonyms %d; %d "
      "repeated lines dropped)\n"
      "headwords stressed %d (%.1f%%), with part of speech %d (%.1f%%); one-word headwords of "
      "two or more vowels unstressed %d, entries without part of speech %d; %d headwords read by "
      "the part of speech of their card's words\n"
      "dropped (listed above): %d headwords given as their own synonym, %d damaged items, %d "
      "senses left empty\n"
      "words in senses: %d, single words %d, stressed %d (%.1f%% of single words); "
      "words in phrases %d, stressed %d (%.1f%%)\n"
      "%s written in %.1f s: %d entries\n",
      stats.supplementEntries, stats.replacedEntries, stats.keptEntries, stats.unreviewedEntries,
      stats.entries, stats.mergedHeadwords, stats.homonyms, stats.senses, stats.antonymSenses,
      stats.repeatedLines, stats.stressedHeadwords, percent(stats.stressedHeadwords, stats.entries),
      stats.headwordsWithGram, percent(stats.headwordsWithGram, stats.entries),
      stats.unstressedHeadwords, stats.entries - stats.headwordsWithGram, stats.headwordsByCard,
      stats.selfSynonyms, stats.damagedWords, stats.emptiedSenses, stats.words, stats.singleWords,
      stats.stressedWords, percent(stats.stressedWords, stats.singleWords), stats.phraseWords,
      stats.stressedPhraseWords, percent(stats.stressedPhraseWords, stats.phraseWords),
      outputPath.c_str(), seconds, stats.supplementEntries + stats.entries);
  return 0;
}
