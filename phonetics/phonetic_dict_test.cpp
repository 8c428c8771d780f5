#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "corelib/Alphabet.h"
#include "corelib/HtmlPage.h"
#include "morphology/MorphDict.h"
#include "morphology/MorphLemmaList.h"
#include "morphology/MorphSourceBuilder.h"
#include "phonetics/PhoneticDict.h"
#include "phonetics/RusPhonetics.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"
#include "platform/TempDirTesting.h"

using namespace CoreLib::literals;
using namespace PhoneticsLib;
namespace fs = std::filesystem;

namespace {

class TempDir : public Platform::Testing::TempDir {
 public:
  TempDir() : Platform::Testing::TempDir("lyrvane_orthoepic_") {}
  fs::path operator/(const char* name) const { return dir() / name; }
};

std::u16string wide(const fs::path& p) { return Platform::utf8ToUtf16(p.string()); }

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The source lines, Windows-1251 with CRLF as the real source is kept.
void writeSource(const fs::path& p, std::initializer_list<const char*> lines) {
  std::ofstream out(p, std::ios::binary);
  for (const char* line : lines) out << line << "\r\n";
}

std::string text(const PronouncedWord& w) { return std::string(w.text, w.length); }

fs::path sourceRoot() { return fs::path(__FILE__).parent_path().parent_path(); }

class OrthoepicDict : public ::testing::Test {
 protected:
  void SetUp() override { CoreLib::setLanguage(CoreLib::LangRussian); }

  // A dictionary imported from the lines; the reports lie in the temporary folder.
  CoreLib::CPtr<PhoneticDict> imported(std::initializer_list<const char*> lines) {
    writeSource(dir / "source.txt", lines);
    CoreLib::CPtr<PhoneticDict> dict(new PhoneticDict);
    EXPECT_TRUE(dict->loadFromText(wide(dir / "source.txt")));
    return dict;
  }
  // The word after the dictionary's lookup, or "-" when the dictionary does not know it.
  // The quick refusal that a rhyme search asks first must never hide a word it knows.
  static std::string lookup(const PhoneticDict& dict, const char* word) {
    PronouncedWord w;
    const int length = static_cast<int>(std::strlen(word));
    w.assign(word, length);
    w.stress = 1;
    std::string before = text(w);
    if (!dict.findException(w)) {
      EXPECT_EQ(text(w), before);
      return "-";
    }
    EXPECT_TRUE(dict.mayHaveException(word, length)) << Platform::cp1251ToUtf8(word);
    EXPECT_EQ(w.stress, 1);
    return Platform::cp1251ToUtf8(text(w));
  }
  // The pronounced spelling the transcription gives the typed word.
  std::string spoken(const char* marked, bool useDictionary = true) {
    CoreLib::WordT<CoreLib::StrEx> typed(marked, CoreLib::StressFromMarks);
    DictLib::Form form(typed);
    Phonetics::Word out;
    if (!phonetics.normalizeWord(form, out, useDictionary)) return "failed";
    return Platform::cp1251ToUtf8(out.c_str());
  }

  TempDir dir;
  RusPhonetics phonetics;
};

}  // namespace

TEST_F(OrthoepicDict, ImportWritesEntriesAndReports) {
  auto dict = imported({
      "кафе' [фэ]"_w, "тенде'нция [тэ, дэ]"_w,
      "коне'чно [шн, _доп. чн]"_w,  // a comment after the fragments
      "что' [шт; ещё что-то]"_w,    // a ";" ends the fragments
      "мно'го [!]"_w, ""_w,
      "те'ст [_не_ тэст]"_w,  // skipped
      "шоссе' [сэ, тэ]"_w,    // a fragment that is not in the word
  });
  ASSERT_EQ(dict->entryCount(), 5);
  EXPECT_EQ(dict->getEntryCount(), 5u);
  // Sorted by the alphabet order.
  const char* expected[] = {"кафе+Dэ"_w, "конечно+Eш"_w, "много+"_w, "тенденция+Bэндэ"_w,
                            "что+Aш"_w};
  for (int i = 0; i < 5; ++i) EXPECT_STREQ(dict->entryAt(i), expected[i]);
  EXPECT_STREQ(dict->getEntry(3).getText(), "тенденция"_w);

  EXPECT_EQ(readFile(dir / "source.txt.words.ok"),
            std::string("кафе+Dэ\r\nтенденция+Bэндэ\r\nконечно+Eш\r\nчто+Aш\r\nмного+\r\n"_w));
  EXPECT_EQ(readFile(dir / "source.txt.words.err"),
            std::string("сэ \tшоссе'\r\nтэ \tшоссе'\r\n"_w));
  // Fragments with "э" and the others, each with its count and first headword.
  EXPECT_EQ(readFile(dir / "source.txt.map"),
            std::string("фэ (1) \tкафе'\r\nтэ (2) \tтенде'нция\r\nдэ (1) \tтенде'нция\r\n"
                        "сэ (1) \tшоссе'\r\n\r\nTotal: 5"_w));
  EXPECT_EQ(readFile(dir / "source.txt.map1"),
            std::string("шн (1) \tконе'чно\r\nшт (1) \tчто'\r\n! (1) \tмно'го\r\n\r\nTotal: 3"_w));
}

TEST_F(OrthoepicDict, AFragmentListOfAnotherKindStopsTheBuild) {
  writeSource(dir / "source.txt", {"кафе' [фэ]"_w, "те'ст [_что-то]"_w});
  PhoneticDict dict;
  EXPECT_THROW(dict.loadFromText(wide(dir / "source.txt")), std::invalid_argument);
}

TEST_F(OrthoepicDict, ReportsThatCannotBeCreatedFailTheImport) {
  writeSource(dir / "source.txt", {"кафе' [фэ]"_w});
  fs::create_directory(dir / "source.txt.words.err");  // a folder where a report belongs
  PhoneticDict dict;
  EXPECT_FALSE(dict.loadFromText(wide(dir / "source.txt")));
  EXPECT_EQ(dict.entryCount(), 0);
}

TEST_F(OrthoepicDict, SavedAndLoadedBack) {
  auto dict = imported({"кафе' [фэ]"_w, "коне'чно [шн]"_w, "мно'го [!]"_w});
  ASSERT_TRUE(dict->saveToFile(wide(dir / "rus_phonetic.dic")));
  PhoneticDict loaded;
  ASSERT_TRUE(loaded.loadFromFile(wide(dir / "rus_phonetic.dic")));
  EXPECT_EQ(loaded.getType(), DictLib::DictType::pronunciation);
  EXPECT_STREQ(loaded.getTitle(), "Орфоэпический словарь"_w);
  ASSERT_EQ(loaded.entryCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_STREQ(loaded.entryAt(i), dict->entryAt(i));
  EXPECT_EQ(lookup(loaded, "кафе"_w), "кафэ");
}

TEST_F(OrthoepicDict, Lookups) {
  auto dict = imported(
      {"кафе' [фэ]"_w, "тенде'нция [тэ, дэ]"_w, "ску'чно [шн]"_w, "мно'го [!]"_w, "но' [шн]"_w});
  EXPECT_EQ(lookup(*dict, "кафе"_w), "кафэ");            // one letter changed
  EXPECT_EQ(lookup(*dict, "тенденция"_w), "тэндэнция");  // four letters overwritten
  EXPECT_EQ(lookup(*dict, "много"_w), "много");          // known, read as written
  EXPECT_EQ(lookup(*dict, "но"_w), "-");                 // two letters: never looked up
  EXPECT_EQ(lookup(*dict, "кафедра"_w), "-");
  // Without a morphological dictionary, a word that shares a stem with an entry, going on
  // with a vowel in both, takes the entry's edit within that stem.
  EXPECT_EQ(lookup(*dict, "скучная"_w), "скушная");
  EXPECT_EQ(lookup(*dict, "тенденции"_w), "тэндэнции");
  EXPECT_EQ(lookup(*dict, "скучать"_w), "-");  // "а" against "н": no stem
  // An edit that lies beyond the common stem leaves the word as written, but decides it.
  EXPECT_EQ(lookup(*dict, "кафа"_w), "кафа");
  // Most words are refused by their first letters alone.
  EXPECT_FALSE(dict->mayHaveException("рука"_w, 4));
  EXPECT_FALSE(dict->mayHaveException("домовой"_w, 7));
}

TEST_F(OrthoepicDict, WithAMorphologicalDictionaryFormsShareTheEditsOfTheirStems) {
  // A grammatical dictionary of one noun: its endings are what the lookup knows of endings.
  std::vector<DictLib::MorphSourceLemma> lemmas;
  std::string error;
  ASSERT_TRUE(DictLib::parseMorphLemmaList(
      "= 1\nте'ст\tС мр,ед,им,но\nте'ста\tС мр,ед,рд,но\nте'сту\tС мр,ед,дт,но\n"
      "те'стом\tС мр,ед,тв,но\nте'сте\tС мр,ед,пр,но\nте'сты\tС мр,мн,им,но\n"
      "те'стов\tС мр,мн,рд,но\n",
      DictLib::DGramTab::instance(0), lemmas, error))
      << error;
  DictLib::MorphSourceBuilder builder;
  for (const auto& lemma : lemmas) builder.addLemma(lemma);
  builder.writeText(wide(dir / "morph"));
  writeSource(dir / "morph.txt", {});
  CoreLib::CPtr<DictLib::MorphDict> morph(new DictLib::MorphDict);
  ASSERT_TRUE(morph->loadFromText(wide(dir / "morph.txt")));

  auto dict = imported({"те'ст [тэ]"_w, "кафе' [фэ]"_w});
  ASSERT_TRUE(dict->setMorphDict(morph.get()));
  EXPECT_EQ(lookup(*dict, "тест"_w), "тэст");
  EXPECT_EQ(lookup(*dict, "тестом"_w), "тэстом");  // the edit lies in the common stem
  EXPECT_EQ(lookup(*dict, "тестов"_w), "тэстов");
  EXPECT_EQ(lookup(*dict, "кафа"_w), "-");   // it lies in the ending
  EXPECT_EQ(lookup(*dict, "тесть"_w), "-");  // "ь" is no ending here
  // A form is within two letters of its entry's word.
  EXPECT_FALSE(dict->mayHaveException("тестировщики"_w, 12));
  dict->setMorphDict(nullptr);
  EXPECT_EQ(lookup(*dict, "кафа"_w), "кафа");  // the rougher stem rule decides it
}

TEST_F(OrthoepicDict, TheTranscriptionAsksTheDictionaryFirst) {
  auto dict = imported({"бе'здна [!]"_w, "кафе' [фэ]"_w});
  EXPECT_EQ(spoken("бе'здна"_w), "безна");  // no dictionary attached: "здн" is "зн"
  ASSERT_TRUE(phonetics.setPhoneticDict(dict.get()));
  EXPECT_FALSE(phonetics.setPhoneticDict(dict.get())) << "already attached";
  EXPECT_EQ(dict->getPhonetics(), &phonetics);
  EXPECT_EQ(spoken("бе'здна"_w), "бездна");  // the rules are skipped for the entry
  EXPECT_EQ(spoken("кафе'"_w), "кафэ");
  EXPECT_EQ(spoken("кафе'"_w, false), "кафе");
  EXPECT_TRUE(phonetics.setPhoneticDict(nullptr));
  EXPECT_EQ(dict->getPhonetics(), nullptr);
  EXPECT_EQ(spoken("кафе'"_w), "кафе");
}

TEST_F(OrthoepicDict, AttachingFollowsLanguageAndLifetime) {
  auto dict = imported({"кафе' [фэ]"_w});
  dict->setLanguage(CoreLib::LangEnglish);
  EXPECT_FALSE(phonetics.setPhoneticDict(dict.get())) << "a dictionary of another language";
  dict->setLanguage(CoreLib::LangRussian);
  {
    RusPhonetics other;
    ASSERT_TRUE(other.setPhoneticDict(dict.get()));
    EXPECT_EQ(dict->referenceCount(), 2);
  }
  // The transcriber that went away released the dictionary and its back pointer.
  EXPECT_EQ(dict->referenceCount(), 1);
  EXPECT_EQ(dict->getPhonetics(), nullptr);

  // A dictionary that goes away first leaves the transcriber without exceptions.
  auto* unmanaged = new PhoneticDict;
  {
    CoreLib::CPtr<PhoneticDict> holder(unmanaged);
    ASSERT_TRUE(phonetics.setPhoneticDict(unmanaged));
    holder.release();
  }
  ASSERT_EQ(phonetics.getPhoneticDict(), unmanaged);
  delete unmanaged;
  EXPECT_EQ(phonetics.getPhoneticDict(), nullptr);
  EXPECT_EQ(spoken("кафе'"_w), "кафе");
}

TEST_F(OrthoepicDict, StatisticsCard) {
  auto dict = imported({"кафе' [фэ]"_w, "шоссе' [тэ]"_w});
  dict->setErrorCount(1);
  CoreLib::HtmlPage page;
  dict->writeStatisticsXml(page, true);
  std::string html = Platform::cp1251ToUtf8(page.getHtml().c_str());
  EXPECT_NE(html.find("dictInfo"), std::string::npos);
  EXPECT_NE(html.find("Статьи (исключения)"), std::string::npos);
  EXPECT_NE(html.find("Ошибки"), std::string::npos);
  EXPECT_EQ(html.find("Фонетические замены"), std::string::npos);
  phonetics.setPhoneticDict(dict.get());
  CoreLib::HtmlPage withPhonetics;
  dict->writeStatisticsXml(withPhonetics, false);
  html = Platform::cp1251ToUtf8(withPhonetics.getHtml().c_str());
  EXPECT_EQ(html.find("Ошибки"), std::string::npos);
  EXPECT_NE(html.find("Фонетические замены (правила)"), std::string::npos);
  EXPECT_NE(html.find(std::to_string(phonetics.substitutionCount())), std::string::npos);
}

TEST_F(OrthoepicDict, RealSourceImportsCleanlyAndShowsTheExceptions) {
  fs::copy_file(sourceRoot() / "resources/orthoepic/rus_phonetic.txt", dir / "rus_phonetic.txt");
  CoreLib::CPtr<PhoneticDict> dict(new PhoneticDict);
  ASSERT_TRUE(dict->loadFromText(wide(dir / "rus_phonetic.txt")));
  EXPECT_EQ(readFile(dir / "rus_phonetic.txt.words.err"), "");
  EXPECT_GT(dict->entryCount(), 150);
  // Every source line made an entry.
  std::string source = readFile(dir / "rus_phonetic.txt");
  int lines = 0;
  for (std::size_t p = 0; (p = source.find("\r\n", p)) != std::string::npos; p += 2) ++lines;
  EXPECT_EQ(dict->entryCount(), lines);

  ASSERT_TRUE(phonetics.setPhoneticDict(dict.get()));
  EXPECT_EQ(spoken("кафе'"_w), "кафэ");
  EXPECT_EQ(spoken("коне'чно"_w), "конешно");
  EXPECT_EQ(spoken("что'"_w), "што");
  EXPECT_EQ(spoken("те'ст"_w), "тэст");
  EXPECT_EQ(spoken("мно'го"_w), "много");
  EXPECT_EQ(spoken("до'ма"_w), "дома");  // not an exception
}
