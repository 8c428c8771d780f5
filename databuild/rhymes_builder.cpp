// rhymes_builder: builds the rhyme dictionary from the stressed-word list of
// festvox_words, or shows the statistics of a built one.
//   rhymes_builder [--info INFO.xml] [--min-prefixes N] WORDS.tsv OUTPUT.dic
//   rhymes_builder --stats DICT.dic
// INFO.xml is the dictionary's DICT_INFO head in UTF-8 (title, texts, sources' notices).
// The output is replaced only when all went well; it is then opened again and its
// statistics printed with the time the opening took.

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "corelib/Alphabet.h"
#include "corelib/BufFile.h"
#include "corelib/HtmlPage.h"
#include "databuild/InfoXmlFile.h"
#include "databuild/RhymeWordList.h"
#include "platform/Encoding.h"
#include "rhymelib/RhymeDict.h"
#include "rhymelib/RhymeDictBuilder.h"

namespace {

// Prints both command forms to stderr and returns 2. main passes that code back for any argument
// it cannot take, which keeps it apart from the 1 it returns when a read, build or write fails.
int usage() {
  std::fputs(
      "usage: rhymes_builder [--info INFO.xml] [--min-prefixes N] WORDS.tsv OUTPUT.dic\n"
      "       rhymes_builder --stats DICT.dic\n",
      stderr);
  return 2;
}

// Treats the StrEx as Windows-1251 bytes and converts them to UTF-8 for printf. The length is
// passed explicitly, so the conversion does not depend on a terminator.
std::string utf8(const CoreLib::StrEx& s) {
  return Platform::cp1251ToUtf8({s.c_str(), std::size_t(s.length())});
}

// Opens the dictionary and prints its statistics as text and as HTML.
int showStatistics(const char* path, bool html) {
  CoreLib::CPtr<RhymeLib::RhymeDict> dict(new RhymeLib::RhymeDict);
  // The clock starts before loadFromFile, so the printed milliseconds cover the whole opening.
  auto start = std::chrono::steady_clock::now();
  if (!dict->loadFromFile(Platform::utf8ToUtf16(path))) {
    std::fprintf(stderr, "rhymes_builder: %s is not a sound rhyme dictionary\n", path);
    return 1;
  }
  double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  CoreLib::StrEx text;
  dict->appendStatisticsText(text);
  std::printf("%s: %u bytes, opened in %.1f ms\n%s\n", path, dict->getFileSize(), ms,
              utf8(text).c_str());
  // Only the --stats form asks for HTML. After a build, the text statistics alone follow the build
  // counts.
  if (html) {
    CoreLib::HtmlPage brief, full;
    dict->writeStatisticsXml(brief, false);
    dict->writeStatisticsXml(full, true);
    std::printf("%s\n%s\n", utf8(brief.getHtml()).c_str(), utf8(full.getHtml()).c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CoreLib::setLanguage(CoreLib::LangRussian);
  const char* info = nullptr;
  int minPrefixes = 1;
  int i = 1;
  // --stats counts only when it comes with exactly one path. With any other argument count it
  // reaches the option loop, where it is an unknown option and gives the usage.
  if (argc == 3 && std::strcmp(argv[1], "--stats") == 0) return showStatistics(argv[2], true);
  while (i < argc && argv[i][0] == '-' && argv[i][1] == '-') {
    if (i + 1 >= argc) return usage();
    if (std::strcmp(argv[i], "--info") == 0) {
      info = argv[i + 1];
    } else if (std::strcmp(argv[i], "--min-prefixes") == 0) {
      char* end = nullptr;
      long n = std::strtol(argv[i + 1], &end, 10);
      // strtol must consume the whole value and land in 1..255. For example, "3x" stops at 'x',
      // and "0" falls below the range. An empty value parses as 0 and is refused too.
      if (*end != '\0' || n < 1 || n > 255) return usage();
      minPrefixes = static_cast<int>(n);
    } else {
      return usage();
    }
    i += 2;
  }
  // Exactly two positional arguments must remain: the word list, then the output path.
  if (argc - i != 2) return usage();
  const char* wordsPath = argv[i];
  const char* outputPath = argv[i + 1];

  std::string words;
  if (!DataTools::readFile(wordsPath, words)) {
    std::fprintf(stderr, "rhymes_builder: cannot read %s: %s\n", wordsPath, std::strerror(errno));
    return 1;
  }
  RhymeLib::RhymeDictBuilder builder;
  builder.setMinPrefixCount(minPrefixes);
  // The list parse keeps its own line counts (lines, malformed, clitics), apart from the builder's
  // word counts. Both sets are printed after the write.
  DataTools::RhymeWordListCounts lines = DataTools::addRhymeWordList(words, builder);
  // If the words give no rhyme records, the run stops here, before anything is written.
  if (!builder.build()) {
    std::fprintf(stderr, "rhymes_builder: %s gives no rhyme records\n", wordsPath);
    return 1;
  }

  CoreLib::CPtr<RhymeLib::RhymeDict> dict(new RhymeLib::RhymeDict);
  // The description is read into the dictionary object before write, so the file is written with
  // it. Without --info no description is read.
  if (info && !DataTools::readInfoXmlUtf8(info, *dict)) {
    std::fprintf(stderr, "rhymes_builder: cannot read the description %s\n", info);
    return 1;
  }
  // write takes the dictionary that already holds the description.
  if (!builder.write(Platform::utf8ToUtf16(outputPath), *dict)) {
    std::fprintf(stderr, "rhymes_builder: cannot write %s\n", outputPath);
    return 1;
  }

  const auto& c = builder.counts();
  std::printf(
      "lines %zu (malformed %zu), clitics stressed %zu, clitics without a place %zu\n"
      "words offered %u, added %u, duplicates %u; bad: text %u, stress %u, class %u;\n"
      "excluded: over 30 letters %u, clausula over 14 letters %u, over 7 syllables %u, "
      "record overflow %u, small records %u\n"
      "prefixes %zu, records %zu, blocks %zu, shared-list references %u\n",
      lines.lines, lines.malformed, lines.cliticsStressed, lines.cliticsDropped, c.offered, c.added,
      c.duplicates, c.badText, c.badStress, c.badClass, c.tooLong, c.longClausula, c.manySyllables,
      c.recordOverflow, c.fewPrefixes, builder.prefixes().size(), builder.records().size(),
      builder.blocks().size(), builder.cacheReferences());
  // The written file is reopened as a reader would open it. A file that fails to load therefore
  // still ends the run with 1.
  return showStatistics(outputPath, false);
}
