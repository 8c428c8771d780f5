// morph_sources: writes the source files of the grammatical dictionary from a lemma list
// (the format of morphology/MorphLemmaList.h), as text (the default) or data files, and
// with --dic the dictionary built from them through its own importer.
//
//   morph_sources [--data] [--dic FILE.dic] LEMMAS.txt BASE
//
// BASE is the common start of the file names: BASE_bases.txt, BASE_flexes.fsa, ... The
// text road imports through the file BASE.txt, written empty when there is none.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "dictlib/grammar/DGramTab.h"
#include "morphology/MorphDict.h"
#include "morphology/MorphLemmaList.h"
#include "morphology/MorphSourceBuilder.h"
#include "platform/Encoding.h"
#include "platform/File.h"

int main(int argc, char** argv) {
  bool data = false;
  std::string dic;
  std::vector<std::string> args;
  // Unknown flags count as positional arguments. A final "--dic" with no value also lands there,
  // so the count check below then prints the usage.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--data") == 0)
      data = true;
    else if (std::strcmp(argv[i], "--dic") == 0 && i + 1 < argc)
      dic = argv[++i];
    else
      args.push_back(argv[i]);
  }
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: morph_sources [--data] [--dic FILE.dic] LEMMAS.txt BASE\n");
    return 2;
  }
  CoreLib::setCurrentAlphabet(CoreLib::LangRussian);
  std::ifstream in(args[0], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "morph_sources: cannot read %s\n", args[0].c_str());
    return 1;
  }
  // The whole lemma list is read as raw bytes.
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  auto table = DictLib::DGramTab::create(0);
  std::vector<DictLib::MorphSourceLemma> lemmas;
  std::string error;
  // The grammar table created above is what the parser resolves grammar against; on failure, error
  // holds the message.
  if (!DictLib::parseMorphLemmaList(text, *table, lemmas, error)) {
    std::fprintf(stderr, "morph_sources: %s: %s\n", args[0].c_str(), error.c_str());
    return 1;
  }
  // Building, writing and the --dic import may all throw; each failure is printed and the program
  // exits with 1.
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
    // Slot 0 of refused is left out; slots 1 to RefusalCount-1 are added.
    for (int r = 1; r < DictLib::MorphSourceBuilder::RefusalCount; ++r) refused += s.refused[r];
    std::printf(
        "lemmas %d (refused %d, merged %d), forms %d (duplicates dropped %d, \"по\" pairs %d)\n",
        s.lemmas, refused, s.mergedLemmas, s.forms, s.duplicateForms, s.poForms);
    std::printf("endings %d, codes %d, models: flexion %d, grammar %d, accent %d\n", s.endings,
                s.codes, s.flexionModels, s.grammarModels, s.accentModels);
    std::printf("stressed lemmas: fully %d, partly %d; with \"ё\" %d\n", s.fullStress,
                s.partialStress, s.yoParadigms);
    if (!dic.empty()) {
      DictLib::MorphDict dict;
      bool built;
      // The data road builds straight from the BASE_ files; the text road imports through
      // BASE.txt.
      if (data) {
        built = dict.build(base);
      } else {
        const std::string head = args[1] + ".txt";
        // BASE.txt is created empty only when missing, so an existing file is kept and read.
        if (!Platform::fileExists(head)) Platform::writeFileAtomically(head, "", 0);
        built = dict.loadFromText(Platform::utf8ToUtf16(head));
      }
      if (!built) {
        // The dictionary's error text is Windows-1251 and is converted to UTF-8 for stderr.
        std::fprintf(stderr, "morph_sources: the dictionary does not build: %s\n",
                     Platform::cp1251ToUtf8(dict.getSourceError().c_str()).c_str());
        return 1;
      }
      // Only a dictionary that built is saved, to the --dic path.
      if (!dict.saveToFile(Platform::utf8ToUtf16(dic))) {
        std::fprintf(stderr, "morph_sources: cannot save %s\n", dic.c_str());
        return 1;
      }
      std::printf("%s: %u entries, %d word forms\n", dic.c_str(), dict.getEntryCount(),
                  dict.getWordFormCount());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "morph_sources: %s\n", e.what());
    return 1;
  }
  return 0;
}
