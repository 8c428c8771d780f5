// festvox_words: writes the stressed word forms of festvox-ru's lexicon, with "ё" restored
// from eyo-kernel's safe list, as the tab-separated list the rhyme-dictionary builder reads.
//   festvox_words [--frequency-class N] LEXICON.scm SAFE.txt OUTPUT.tsv
// Prints what it read, kept and dropped. The output is replaced only when all went well.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "databuild/FestvoxLexicon.h"
#include "databuild/FestvoxWords.h"
#include "databuild/ToolFiles.h"
#include "databuild/YoDictionary.h"
#include "platform/File.h"

namespace {

// "Ordinary" (4..5) is the middle of the nine frequency classes: with no frequencies known,
// the words pass neither the frequent nor the rare filters, and sort together.
constexpr int kDefaultFrequencyClass = 4;

int usage() {
  std::fputs("usage: festvox_words [--frequency-class 0..8] LEXICON.scm SAFE.txt OUTPUT.tsv\n",
             stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int frequencyClass = kDefaultFrequencyClass;
  int i = 1;
  if (i < argc && std::strcmp(argv[i], "--frequency-class") == 0) {
    if (i + 1 >= argc) return usage();
    char* end = nullptr;
    long value = std::strtol(argv[i + 1], &end, 10);
    if (*argv[i + 1] == '\0' || *end != '\0' || value < 0 || value > 8) return usage();
    frequencyClass = static_cast<int>(value);
    i += 2;
  }
  if (argc - i != 3) return usage();
  const char* lexiconPath = argv[i];
  const char* safeListPath = argv[i + 1];
  std::string outputPath = argv[i + 2];

  std::string lexiconText, safeText;
  if (!DataTools::readFile(lexiconPath, lexiconText)) {
    std::fprintf(stderr, "festvox_words: cannot read %s: %s\n", lexiconPath, std::strerror(errno));
    return 1;
  }
  if (!DataTools::readFile(safeListPath, safeText)) {
    std::fprintf(stderr, "festvox_words: cannot read %s: %s\n", safeListPath, std::strerror(errno));
    return 1;
  }

  DataTools::YoDictionary yo;
  yo.load(safeText);
  if (yo.wordCount() == 0) {
    std::fprintf(stderr, "festvox_words: %s holds no words with \"ё\"\n", safeListPath);
    return 1;
  }
  DataTools::FestvoxLexicon lexicon = DataTools::readFestvoxLexicon(lexiconText);
  DataTools::FestvoxWords converter(&yo, frequencyClass);
  converter.add(lexicon);
  std::vector<DataTools::StressedWord> words = converter.finish();
  if (words.empty()) {
    std::fprintf(stderr, "festvox_words: %s holds no stressed words\n", lexiconPath);
    return 1;
  }
  const std::string tsv = DataTools::formatTsv(words);
  try {
    Platform::writeFileAtomically(outputPath, tsv.data(), tsv.size());
  } catch (const Platform::FileError& e) {
    std::fprintf(stderr, "festvox_words: cannot write %s: %s\n", outputPath.c_str(),
                 std::strerror(e.error()));
    return 1;
  }

  std::printf("safe-list words:             %zu (bad lines %zu)\n", yo.wordCount(), yo.badLines());
  std::fputs(DataTools::formatCounts(converter.counts()).c_str(), stdout);
  if (!lexicon.malformedLines.empty()) {
    std::printf("malformed at lines:");
    for (std::size_t k = 0; k < lexicon.malformedLines.size() && k < 10; ++k)
      std::printf(" %d", lexicon.malformedLines[k]);
    std::printf(lexicon.malformedLines.size() > 10 ? " ...\n" : "\n");
  }
  return 0;
}
