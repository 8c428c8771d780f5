// Writes the seeds of dictreaders_fuzz into a folder: small valid inputs of every reader,
// each behind the byte that picks its reader (see DictReadersWalk.h); and, given a second
// folder, small orthoepic dictionaries for phoneticdict_fuzz.
//   build-fuzz/bin/make_dictreaders_seeds dictlib/testdata/dictreaders_seeds \
//     phonetics/testdata/phoneticdict_seeds
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "dictlib/container/OutZipFile.h"
#include "dictlib/dictionary/DictStatTable.h"
#include "dictlib/results/ResultWords.h"
#include "dictlib/results/TimeStamp.h"
#include "dictlib/strarrays/FrontCodedStrList.h"
#include "dictlib/strarrays/StrArray.h"
#include "dictlib/strarrays/ZipStrArray.h"
#include "dictlib/textdict/texttest_util.h"
#include "fuzz/DictReadersWalk.h"
#include "phonetics/PhoneticDict.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"

using namespace CoreLib::literals;
using namespace DictLib;

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeSeed(const std::filesystem::path& dir, const std::string& name,
               fuzzwalk::DictReaderKind kind, const std::string& body) {
  std::ofstream(dir / name, std::ios::binary) << static_cast<char>(kind) << body;
}

std::vector<std::string> words() {
  std::vector<std::string> out;
  const std::string letters = "абвгдежзиклмнопрст"_w;
  for (char a : letters)
    for (char b : {letters[0], letters[5], letters[9]})
      out.push_back(std::string("к"_w) + a + b + "а"_w);
  return out;
}

// Every container reader's component in one small container.
std::string containerOfComponents(const std::string& path) {
  COutZipFile out;
  if (!out.open(Platform::utf8ToUtf16(path), ContainerSignature(DictType::synonyms))) return {};
  const std::vector<std::string> list = words();

  StrArray plain;
  for (const std::string& w : list) plain.add(w);
  plain.write(out, 10, 256);

  ZipStrArray packed, coded;
  for (const std::string& w : list) {
    packed.add(w);
    coded.add(w);
  }
  packed.write(out, 11, 128, false);
  coded.write(out, 12, 128, true);

  FrontCodedStrList front;
  for (const std::string& w : list) front.add(w);
  writeFrontCodedStrings(front, out, 13, 128);

  CoreLib::CPtr<ResultWords> stored(
      new ResultWords(CoreLib::WordT<CoreLib::StrEx>("кот"_w, 1), DGramInfo(), true));
  for (std::size_t i = 0; i < 8; ++i) {
    ResultWord w;
    w.init(list[i * 3].c_str(), 2, PartOfSpeechClass::noun, std::uint8_t(i), std::uint8_t(i % 9));
    stored->addWord(w);
  }
  stored->writeToContainer(out, 200);

  DictStatTable table;
  table.addColumn("a");
  table.addColumn("b", true);
  table.addRow("r");
  table.add(0, 0, 5);
  table.add(1, 0, 7);
  out.beginComponent(20);
  table.write(out, DictStatTable::storeAllColumns);
  out.endComponent();

  out.beginComponent(21);
  TimeStamp(1700000000, 250).write(out);
  out.endComponent();
  out.close();
  return readAll(path);
}

std::string textDictionary(const std::string& path, bool manyBlocks) {
  texttest::FixtureDict dict;
  std::vector<std::string> lines;
  for (const std::string& w : words())
    lines.push_back(w + " = " + (manyBlocks ? std::string(300, 'x') : "см. кот"_w));
  dict.importLines(lines);
  if (!dict.saveToFile(Platform::utf8ToUtf16(path))) return {};
  return readAll(path);
}

// An orthoepic dictionary built from source lines, as its file.
std::string phoneticDictionary(const std::filesystem::path& dir,
                               std::initializer_list<const char*> lines) {
  const std::filesystem::path source = dir / "source.txt";
  {
    std::ofstream out(source, std::ios::binary);
    for (const char* line : lines) out << line << "\r\n";
  }
  PhoneticsLib::PhoneticDict dict;
  const std::filesystem::path saved = dir / "rus_phonetic.dic";
  if (!dict.loadFromText(Platform::utf8ToUtf16(source.string())) ||
      !dict.saveToFile(Platform::utf8ToUtf16(saved.string())))
    return {};
  return readAll(saved.string());
}

bool writePhoneticSeeds(const std::filesystem::path& dir) {
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / "lyrvane_phonetic_seeds";
  std::filesystem::create_directories(scratch);
  const std::string small = phoneticDictionary(scratch, {"кафе' [фэ]"_w, "мно'го [!]"_w});
  const std::string stems = phoneticDictionary(
      scratch, {"кафе' [фэ]"_w, "тенде'нция [тэ, дэ]"_w, "ску'чно [шн]"_w, "мно'го [!]"_w,
                "коне'чно [шн]"_w, "шоссе' [сэ]"_w, "ателье' [тэ]"_w, "сви'тер [тэ]"_w});
  std::filesystem::remove_all(scratch);
  if (small.empty() || stems.empty()) return false;
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "small.dic", std::ios::binary) << small;
  std::ofstream(dir / "stems.dic", std::ios::binary) << stems;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: make_dictreaders_seeds FOLDER [PHONETIC_FOLDER]\n");
    return 2;
  }
  CoreLib::setLanguage(CoreLib::LangRussian);
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  const std::string scratch =
      (std::filesystem::temp_directory_path() / "lyrvane_seed.dic").string();

  const std::string components = containerOfComponents(scratch);
  const std::string small = textDictionary(scratch, false);
  const std::string blocks = textDictionary(scratch, true);
  std::remove(scratch.c_str());
  if (components.empty() || small.empty() || blocks.empty()) {
    std::fprintf(stderr, "could not write the containers\n");
    return 1;
  }
  writeSeed(dir, "container_components", fuzzwalk::readerContainer, components);
  writeSeed(dir, "container_textdict", fuzzwalk::readerContainer, small);
  writeSeed(dir, "textdict_small", fuzzwalk::readerTextDict, small);
  writeSeed(dir, "textdict_blocks", fuzzwalk::readerTextDict, blocks);
  writeSeed(dir, "xml_nested", fuzzwalk::readerXml,
            "<?xml version=\"1.0\"?>\n<A x='1' y=\"2\"><B>text<C/></B><!-- note --><D>e</D></A>");
  writeSeed(dir, "ini_sections", fuzzwalk::readerIni,
            "; comment\n[General]\nLanguage = 1\nFlag=+\n\n[a]\na = \"quoted value\"\n= x\n");
  writeSeed(dir, "texthead", fuzzwalk::readerTextHead,
            "<DICT_INFO>\n<TITLE>T</TITLE>\n<VERSION>1.2</VERSION>\n<LANGS>рус.,англ</LANGS>\n"
            "<TRANS_LANGS>англ</TRANS_LANGS>\n<DESC>d</DESC>\n</DICT_INFO>\nкот = зверь\n"_w);
  writeSeed(dir, "timestamp", fuzzwalk::readerTextHead, "12/05/2020 10:20:30");
  if (argc == 3 && !writePhoneticSeeds(argv[2])) {
    std::fprintf(stderr, "could not build the orthoepic dictionaries\n");
    return 1;
  }
  return 0;
}
