// morph_sources: writes the source files of the grammatical dictionary from a lemma list
// (the format of morphology/MorphLemmaList.h), as text (the default) or data files.
//
//   morph_sources [--data] LEMMAS.txt BASE
//
// BASE is the common start of the file names: BASE_bases.txt, BASE_flexes.fsa, ...
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "dictlib/DGramTab.h"
#include "morphology/MorphLemmaList.h"
#include "morphology/MorphSourceBuilder.h"
#include "platform/Encoding.h"
#include "platform/File.h"

// "--data" may stand anywhere among the arguments. Anything else is positional, and exactly two
// positionals are required; otherwise the usage text is printed and the exit code is 2.
int main(int argc, char** argv) {
  bool data = false;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--data") == 0)
      data = true;
    else
      args.push_back(argv[i]);
  }
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: morph_sources [--data] LEMMAS.txt BASE\n");
    return 2;
  }
  // Read errors and parse errors exit with 1. A parse error is reported with the lemma file's
  // name.
  std::ifstream in(args[0], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "morph_sources: cannot read %s\n", args[0].c_str());
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  auto table = DictLib::DGramTab::create(0);
  std::vector<DictLib::MorphSourceLemma> lemmas;
  std::string error;
  if (!DictLib::parseMorphLemmaList(text, *table, lemmas, error)) {
    std::fprintf(stderr, "morph_sources: %s: %s\n", args[0].c_str(), error.c_str());
    return 1;
  }
  // Any exception from building or writing the sources is caught, printed and turned into exit
  // code 1.
  try {
    DictLib::MorphSourceBuilder builder(0);
    for (const auto& lemma : lemmas) builder.addLemma(lemma);
    const std::u16string base = Platform::utf8ToUtf16(args[1]);
    if (data)
      builder.writeData(base);
    else
      builder.writeText(base);
    const auto& s = builder.statistics();
    int refused = 0;
    // The refusal counts are summed from index 1, so slot 0 is not part of the total.
    for (int r = 1; r < DictLib::MorphSourceBuilder::RefusalCount; ++r) refused += s.refused[r];
    // The statistics go to standard output, and only when the files were written.
    std::printf(
        "lemmas %d (refused %d, merged %d), forms %d (duplicates dropped %d, \"по\" pairs %d)\n",
        s.lemmas, refused, s.mergedLemmas, s.forms, s.duplicateForms, s.poForms);
    std::printf("endings %d, codes %d, models: flexion %d, grammar %d, accent %d\n", s.endings,
                s.codes, s.flexionModels, s.grammarModels, s.accentModels);
    std::printf("stressed lemmas: fully %d, partly %d; with \"ё\" %d\n", s.fullStress,
                s.partialStress, s.yoParadigms);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "morph_sources: %s\n", e.what());
    return 1;
  }
  return 0;
}
