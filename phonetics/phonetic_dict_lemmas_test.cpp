// The orthoepic dictionary over a grammatical dictionary: an entry covers the forms of
// its own lemma, not words that merely share its stem and take a known ending.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "corelib/Alphabet.h"
#include "morphology/MorphDict.h"
#include "morphology/lemmatest_util.h"
#include "phonetics/PhoneticDict.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"

using namespace CoreLib::literals;

namespace {

void writeUtf8(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// The word after the lookup, "-" when the dictionary does not decide it.
std::string lookup(const PhoneticsLib::PhoneticDict& dict, const char* word) {
  PhoneticsLib::PronouncedWord w;
  w.assign(word, static_cast<int>(std::strlen(word)));
  if (!dict.findException(w)) return "-";
  return Platform::cp1251ToUtf8(std::string(w.text, w.length));
}

}  // namespace

TEST(OrthoepicDictOverLemmas, AnEntryCoversTheFormsOfItsLemmaOnly) {
  CoreLib::setCurrentAlphabet(CoreLib::LangRussian);
  morphtest::TempDir dir;
  // "о" is an ending of "окно", so "тесто" differs from "тест" only in known endings.
  writeUtf8(dir.path("lemmas.txt"),
            "= 1\nте'ст\tС мр,ед,им,но\nте'ста\tС мр,ед,рд,но\nте'стом\tС мр,ед,тв,но\n"
            "= 1\nокно'\tС ср,ед,им,но\nокна'\tС ср,ед,рд,но\n");
  CoreLib::CPtr<DictLib::MorphDict> morph =
      morphtest::buildSearchDictionary(dir, {dir.path("lemmas.txt")});

  {
    std::ofstream source(dir.path("source.txt"), std::ios::binary);
    source << "те'ст [тэ]"_w
           << "\r\n";
  }
  CoreLib::CPtr<PhoneticsLib::PhoneticDict> dict(new PhoneticsLib::PhoneticDict);
  ASSERT_TRUE(dict->loadFromText(dir.path16("source.txt")));
  ASSERT_TRUE(dict->setMorphDict(morph.get()));
  EXPECT_EQ(lookup(*dict, "тестом"_w), "тэстом");
  EXPECT_EQ(lookup(*dict, "теста"_w), "тэста");
  EXPECT_EQ(lookup(*dict, "тесто"_w), "-");
}
