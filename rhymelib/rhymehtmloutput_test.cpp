#include "rhymelib/RhymeHtmlOutput.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "corelib/HtmlText.h"
#include "corelib/Shell.h"
#include "dictlib/container/InpZipFile.h"
#include "dictlib/meter/OperationMeterTesting.h"
#include "dictlib/query/ParameterStoreTesting.h"
#include "dictlib/query/RecordingOutputController.h"
#include "dictlib/settings/IniStoreTesting.h"
#include "morphology/MorphLemmaList.h"
#include "morphology/MorphSourceBuilder.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"
#include "platform/TempDirTesting.h"
#include "rhymelib/RhymeDictBuilder.h"
#include "rhymelib/RhymedWords.h"

using namespace CoreLib::literals;
using namespace RhymeLib;
using DictLib::MessageType;
using DictLib::OutputMode;
using DictLib::QueryStatus;
using PhoneticsLib::RhymeQualityLevel;
namespace fs = std::filesystem;

namespace {

std::u16string wide(const fs::path& p) { return Platform::utf8ToUtf16(p.string()); }
std::string utf8(const char* cp1251) { return Platform::cp1251ToUtf8(cp1251); }
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}
// A message text as the output loads it.
std::string text(unsigned id) {
  return utf8(CoreLib::loadLangString(id, CoreLib::LangRussian).c_str());
}
// Whether the message is the text of `id` with a path to `fileName` in place of its "%s".
bool namesFile(const std::string& message, unsigned id, const std::string& fileName) {
  const std::string format = text(id);
  const std::size_t at = format.find("%s");
  const std::string head = format.substr(0, at), tail = format.substr(at + 2);
  if (message.size() < head.size() + tail.size() + fileName.size()) return false;
  const std::string path = message.substr(head.size(), message.size() - head.size() - tail.size());
  return message.compare(0, head.size(), head) == 0 &&
         message.compare(message.size() - tail.size(), tail.size(), tail) == 0 &&
         path.size() >= fileName.size() &&
         path.compare(path.size() - fileName.size(), fileName.size(), fileName) == 0;
}

// The fixture's dictionaries, built once into a temporary folder: the rhyme dictionary
// from a stressed-word list (word, stressed vowel, stressed letter, class, frequency),
// the grammatical dictionary from a lemma list. No orthoepic dictionary is given.
class RhymeOutput : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    CoreLib::setLanguage(CoreLib::LangRussian);
    temp = std::make_unique<Platform::Testing::TempDir>("lyrvane_rhymeoutput_");
    folder = temp->dir();
    const std::string data = LYRVANE_TESTDATA_DIR;

    RhymeDictBuilder builder;
    std::istringstream words(readFile(data + "/rhyme_words.tsv"));
    for (std::string line; std::getline(words, line);) {
      std::istringstream fields(line);
      std::string word;
      int vowel = 0, letter = 0, partOfSpeech = 0, frequency = 0;
      fields >> word >> vowel >> letter >> partOfSpeech >> frequency;
      builder.addWord(Platform::utf8ToCp1251(word), letter, partOfSpeech, frequency);
    }
    ASSERT_TRUE(builder.build());
    CoreLib::CPtr<RhymeDict> description(new RhymeDict);
    ASSERT_TRUE(builder.write(wide(folder / "rus_rhymes.dic"), *description));

    std::vector<DictLib::MorphSourceLemma> lemmas;
    std::string error;
    ASSERT_TRUE(DictLib::parseMorphLemmaList(readFile(data + "/lemmas.txt"),
                                             DictLib::DGramTab::instance(0), lemmas, error))
        << error;
    DictLib::MorphSourceBuilder sources;
    for (const auto& lemma : lemmas) sources.addLemma(lemma);
    sources.writeText(wide(folder / "morph"));
    std::ofstream(folder / "morph.txt").flush();
    DictLib::MorphDict morph;
    ASSERT_TRUE(morph.loadFromText(wide(folder / "morph.txt")));
    ASSERT_TRUE(morph.saveToFile(wide(folder / "rus_morph.dic")));
  }
  static void TearDownTestSuite() { temp.reset(); }

  // The program folder's files are named relative to it, as the ini file names them.
  static std::u16string relative(const char* name) {
    fs::path module = Platform::utf16ToUtf8(CoreLib::getModuleDirectory());
    return wide(fs::relative(folder / name, module));
  }

  void SetUp() override {
    CoreLib::setLanguage(CoreLib::LangRussian);
    rhymes = new RhymeDict;
    morph = new DictLib::MorphDict;
    phonetic = new PhoneticsLib::PhoneticDict;
    list = new RhymedWords;
    out = std::make_unique<RhymeHtmlOutput>();
    out->setController(&view);
    out->setRhymeDict(rhymes.get());
    out->setDictionaries(CoreLib::LangRussian, morph.get(), phonetic.get());
    out->setResultWords(list.get());
    ASSERT_TRUE(out->resetParameters());
    out->getExtraParameters().MorphDictFileName = relative("rus_morph.dic");
    out->getExtraParameters().PhoneticDictFileName = relative("rus_phonetic.dic");
    RhymeQueryParameters& p = out->getRhymeParameters();
    p.DictFileName = relative("rus_rhymes.dic");
    p.GramInfoShow = false;
    p.TranscriptionShow = false;
    out->getParameters().AccentOutput = DictLib::AccentOutputMode::apostrophe;
  }

  bool query(const char* cp1251) {
    view.reset();
    out->getParameters().QueryText = cp1251;
    return out->run(OutputMode::bodyChunks);
  }
  int status() const { return out->getStatus(); }
  std::vector<std::string> messages() const {
    std::vector<std::string> texts;
    for (const auto& m : view.messages()) texts.push_back(utf8(m.text.c_str()));
    return texts;
  }
  std::string body() const { return utf8(out->getBody().c_str()); }
  std::vector<std::string> shownWords() const {
    std::vector<std::string> words;
    for (int i = 0; i < list->getCount(); ++i) {
      const DictLib::ResultWord& w = list->getShownWord(i);
      const CoreLib::WordT<CoreLib::StrEx> word(w.c_str(), w.accent);
      words.push_back(utf8(word.toMarkedText(true).c_str()));
    }
    return words;
  }
  bool shows(const char* utf8Word) const {
    for (const std::string& w : shownWords())
      if (w == utf8Word) return true;
    return false;
  }

  static inline std::unique_ptr<Platform::Testing::TempDir> temp;
  static inline fs::path folder;
  CoreLib::CPtr<RhymeDict> rhymes;
  CoreLib::CPtr<DictLib::MorphDict> morph;
  CoreLib::CPtr<PhoneticsLib::PhoneticDict> phonetic;
  CoreLib::CPtr<RhymedWords> list;
  DictLib::RecordingOutputController view;
  std::unique_ptr<RhymeHtmlOutput> out;
};

}  // namespace

TEST_F(RhymeOutput, RefusedQueriesGetTheirMessage) {
  const std::string tooLong(31, "ж"_w[0]);
  std::string longPhrase;
  while (longPhrase.size() < 129) longPhrase += "кошка "_w;
  struct Case {
    std::string query;
    unsigned message;
    bool headword;  // the word is shown before the message
  } cases[] = {
      {"   ", 1253, false},
      {" * ", 1253, false},
      {tooLong, 1205, false},
      {"кот "_w + tooLong, 1602, false},
      {"кот 12 "_w + tooLong, 1604, false},
      {"kot", 1207, true},
      {"12 34", 1600, true},
      {"к"_w, 1209, true},
      {"ко'т'"_w, 1215, true},
      {"к'ошка"_w, 1217, true},
      // A stress is a letter position up to 127: a longer phrase cannot carry one.
      {longPhrase, 1764, false},
      {"кот"_w + std::string(129, 'a'), 1205, false},
      // A run of marks is one more mark; refused (and echoed) in linear time.
      {"кот"_w + std::string(100000, '\''), 1215, true},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(query(c.query.c_str())) << utf8(c.query.c_str());
    EXPECT_EQ(status(), QueryStatus::error) << utf8(c.query.c_str());
    EXPECT_EQ(messages(), std::vector<std::string>{text(c.message)}) << utf8(c.query.c_str());
    EXPECT_EQ(body().find("headword") != std::string::npos, c.headword) << utf8(c.query.c_str());
    // A refused query leaves no query word behind.
    EXPECT_TRUE(out->getQueryWord().isEmpty());
  }
}

TEST_F(RhymeOutput, TheQueryWordIsEscapedInTheCard) {
  EXPECT_FALSE(query("<script>\"&"));
  EXPECT_EQ(messages(), std::vector<std::string>{text(1600)});
  EXPECT_EQ(body().find("<script>"), std::string::npos) << body();
  EXPECT_NE(body().find("&lt;script&gt;&quot;&amp;"), std::string::npos) << body();
}

TEST_F(RhymeOutput, LatinLettersAreTransliteratedWhenAsked) {
  out->getParameters().UseTransliteration = true;
  EXPECT_TRUE(query("kot"));
  EXPECT_EQ(utf8(out->getQueryWord().toMarkedText(true).c_str()), "ко'т");
  EXPECT_TRUE(shows("кро'т"));

  // The stress stays on the vowel of the same number.
  CoreLib::WordT<CoreLib::StrEx> word("shко'ла"_w, CoreLib::StressFromMarks);
  ASSERT_TRUE(DictLib::transliterateWord(word));
  EXPECT_EQ(utf8(word.toMarkedText(true).c_str()), "шко'ла");
}

TEST_F(RhymeOutput, AMissingRhymeDictionaryEndsTheRun) {
  out->getRhymeParameters().DictFileName = u"missing_rhymes.dic";
  EXPECT_FALSE(query("кошка"_w));
  EXPECT_EQ(status(), QueryStatus::unknown);
  EXPECT_EQ(messages(), std::vector<std::string>{text(1203)});
}

// A rhyme block that does not unpack is damage in the file: the query fails with a
// message that names it, and no rhyme found before the damaged block is shown.
TEST_F(RhymeOutput, ADamagedRhymeBlockFailsTheQuery) {
  const fs::path damaged = folder / "damaged_rhymes.dic";
  fs::copy_file(folder / "rus_rhymes.dic", damaged, fs::copy_options::overwrite_existing);
  std::vector<DictLib::CZipFile::BlockEntry> blocks;
  {
    DictLib::CInpZipFile reader;
    ASSERT_TRUE(reader.open(wide(damaged), DictLib::CInpZipFile::anySignature));
    const int c = reader.findComponent(RhymeDict::rhymeComponent);
    ASSERT_GE(c, 0);
    const auto& component = reader.getComponent(c);
    for (int b = 0; b < component.blkCount; ++b)
      blocks.push_back(reader.getBlock(int(component.startBlk) + b));
  }
  std::string bytes = readFile(damaged.string());
  int flipped = 0;
  for (const auto& b : blocks)
    if (b.zipSize < b.size) {
      bytes[b.offset + b.zipSize / 2] ^= 0x40;
      ++flipped;
    }
  ASSERT_GT(flipped, 0) << "the fixture's rhyme blocks are compressed";
  std::ofstream(damaged, std::ios::binary) << bytes;

  out->getRhymeParameters().DictFileName = relative("damaged_rhymes.dic");
  for (const char* word : {"кошка"_w, "любо'вь"_w}) {
    EXPECT_FALSE(query(word));
    EXPECT_EQ(status(), QueryStatus::unknown);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(namesFile(messages()[0], 1760, "damaged_rhymes.dic")) << messages()[0];
    EXPECT_TRUE(shownWords().empty());
    EXPECT_TRUE(rhymes->isDamaged());
  }
  // A load of the sound file starts afresh.
  out->getRhymeParameters().DictFileName = relative("rus_rhymes.dic");
  rhymes->closeFile();
  EXPECT_TRUE(query("кошка"_w)) << body();
  EXPECT_FALSE(rhymes->isDamaged());
}

// A missing orthoepic dictionary is no error; one that is there but unreadable is a
// warning, and the query is still answered.
TEST_F(RhymeOutput, AnUnreadableOrthoepicDictionaryIsAWarning) {
  std::ofstream(folder / "bad_phonetic.dic", std::ios::binary) << "not a dictionary";
  fs::create_directories(folder / "folder_phonetic.dic");
  for (const char* name : {"bad_phonetic.dic", "folder_phonetic.dic"}) {
    out->getExtraParameters().PhoneticDictFileName = relative(name);
    EXPECT_TRUE(query("кошка"_w)) << name;
    ASSERT_EQ(view.messages().size(), 1u) << name;
    EXPECT_EQ(view.messages()[0].type, MessageType::warning);
    EXPECT_TRUE(namesFile(messages()[0], 1762, name)) << messages()[0];
    EXPECT_TRUE(shows("око'шка"));
  }
}

TEST_F(RhymeOutput, KnownWordsAreRhymedWithoutAnOrthoepicDictionary) {
  ASSERT_TRUE(query("кошка"_w)) << body();
  EXPECT_EQ(status(), QueryStatus::success);
  EXPECT_TRUE(messages().empty());
  EXPECT_FALSE(phonetic->isLoaded());
  EXPECT_TRUE(shows("око'шка"));
  EXPECT_TRUE(shows("моро'шка"));
  EXPECT_FALSE(shows("ко'шка"));
  // The card: the settled word, a line break.
  EXPECT_EQ(body(), "<b class='headword'>ко&#769;шка</b><br>\n");

  ASSERT_TRUE(query("любо'вь"_w));
  EXPECT_TRUE(shows("кро'вь"));
  EXPECT_TRUE(shows("морко'вь"));
}

TEST_F(RhymeOutput, ThePhraseIsRhymedOnItsLastWord) {
  ASSERT_TRUE(query("чёрная кошка"_w)) << body();
  EXPECT_TRUE(shows("моро'шка"));
  EXPECT_EQ(utf8(out->getQueryWord().toMarkedText(true).c_str()), "чёрная ко'шка");
}

TEST_F(RhymeOutput, StressIsSettledOrAskedFor) {
  // Known under two stresses: the user chooses.
  EXPECT_TRUE(query("замок"_w));
  EXPECT_EQ(status(), QueryStatus::spellings);
  ASSERT_EQ(view.messages().size(), 1u);
  EXPECT_EQ(view.messages()[0].type, MessageType::question);
  std::string table = utf8(view.messages()[0].text.c_str());
  EXPECT_EQ(table.rfind(text(1257), 0), 0u) << table;
  EXPECT_NE(table.find("<a msg=\"за'мок\">"), std::string::npos) << table;
  EXPECT_NE(table.find("<a msg=\"замо'к\">"), std::string::npos) << table;

  // The typed stress is kept (nothing rhymes with it here).
  EXPECT_FALSE(query("за'мок"_w));
  EXPECT_EQ(status(), QueryStatus::noResults);
  EXPECT_EQ(out->getQueryWord().accent, 1);

  // The grammatical dictionary knows "из" only unstressed, first as a proper noun written
  // with a capital: the typed stress still stays.
  query("и'з"_w);
  EXPECT_NE(status(), QueryStatus::none) << body();
  EXPECT_EQ(out->getQueryWord().accent, 0) << body();
  const std::vector<std::string> shown = messages();
  EXPECT_EQ(std::find(shown.begin(), shown.end(), text(1211)), shown.end());

  // Unknown words: one predicted stress is searched with a warning.
  EXPECT_TRUE(query("прикошка"_w)) << body();
  EXPECT_EQ(status(), QueryStatus::success);
  EXPECT_EQ(messages(), std::vector<std::string>{text(1261)});
  EXPECT_EQ(utf8(out->getQueryWord().toMarkedText(true).c_str()), "прико'шка");
  EXPECT_TRUE(shows("око'шка"));

  // Two predicted stresses are offered.
  EXPECT_TRUE(query("призамок"_w));
  EXPECT_EQ(status(), QueryStatus::spellings);
  ASSERT_EQ(view.messages().size(), 1u);
  table = utf8(view.messages()[0].text.c_str());
  EXPECT_EQ(table.rfind(text(1259), 0), 0u) << table;
  EXPECT_EQ(utf8(view.messages()[0].help.c_str()), text(1263));
  EXPECT_NE(table.find("<a msg=\"приза'мок\">"), std::string::npos) << table;
  EXPECT_NE(table.find("<a msg=\"призамо'к\">"), std::string::npos) << table;

  // A comparative is never stressed on its last letter: of "кра'ше" and "краше'" (as
  // "ва'ше" and "саше'") only the first is predicted. The name's form "Краше" does not
  // count for the word typed in lower case.
  EXPECT_TRUE(query("краше"_w)) << body();
  EXPECT_EQ(status(), QueryStatus::success) << body();
  EXPECT_EQ(messages(), std::vector<std::string>{text(1261)});
  EXPECT_EQ(utf8(out->getQueryWord().toMarkedText(true).c_str()), "кра'ше");
  EXPECT_TRUE(query("Краше"_w)) << body();
  EXPECT_EQ(status(), QueryStatus::spellings) << body();
}

TEST_F(RhymeOutput, TheCardShowsTranscriptionAndGrammar) {
  RhymeQueryParameters& p = out->getRhymeParameters();
  p.GramInfoShow = true;
  ASSERT_TRUE(query("печь"_w));
  // Two readings: the first as a tooltip, the second after ";&nbsp; ".
  std::string card = body();
  EXPECT_EQ(card.rfind("<b class='headword'>пе&#769;чь</b>&ensp;&ensp;<abbr title=", 0), 0u)
      << card;
  EXPECT_NE(card.find(";&nbsp; "), std::string::npos) << card;

  // A typed stress shows on a reading the dictionary leaves unstressed, which is the
  // one the word in lower case names.
  ASSERT_TRUE(query("кра'ше"_w));
  card = body();
  EXPECT_EQ(card.rfind("<b class='headword'>кра&#769;ше</b>", 0), 0u) << card;
  EXPECT_NE(card.find("<b class='headword'>Кра&#769;ше</b>"), std::string::npos) << card;
  EXPECT_EQ(card.find(">краше<"), std::string::npos) << card;

  // An unknown word with a predicted part of speech is marked so.
  ASSERT_TRUE(query("прикошка"_w));
  EXPECT_NE(body().find(" (?)"), std::string::npos) << body();

  p.GramInfoShow = false;
  p.TranscriptionShow = true;
  ASSERT_TRUE(query("кот"_w));
  EXPECT_NE(body().find("</b>&ensp;&ensp;"), std::string::npos) << body();
  EXPECT_GT(body().size(), std::string("<b class='headword'>кот</b>&ensp;&ensp;<br>\n").size());

  // A view that shows the word itself gets no card.
  view.takesQueryWord = true;
  ASSERT_TRUE(query("кот"_w));
  EXPECT_EQ(body().find("headword"), std::string::npos);
  ASSERT_EQ(view.queryWords().size(), 1u);
  EXPECT_EQ(utf8(view.queryWords()[0].toMarkedText(true).c_str()), "ко'т");
}

TEST_F(RhymeOutput, TooManyRhymesAreNarrowedOrCutToTheBest) {
  RhymeQueryParameters& p = out->getRhymeParameters();
  auto run = [&](const char* word, int quality, int maximum) {
    p.MaxRhymesCount = maximum;
    p.Quality = static_cast<std::uint8_t>(quality);
    p.Badness = DictLib::ByteRange(0, 1);
    EXPECT_TRUE(query(word)) << utf8(word);
  };
  auto toldCut = [&] {
    ASSERT_EQ(view.messages().size(), 1u);
    EXPECT_EQ(view.messages()[0].type, MessageType::warning);
    EXPECT_EQ(utf8(view.messages()[0].text.c_str()), text(1221));
    EXPECT_EQ(utf8(view.messages()[0].help.c_str()), text(1223));
    EXPECT_EQ(utf8(view.messages()[0].comment.c_str()), text(1225));
  };

  // Ten rich rhymes and two perfect: the quality becomes perfect, which fits whole.
  run("кошка"_w, RhymeQualityLevel::rich, 2);
  EXPECT_EQ(p.Quality, RhymeQualityLevel::perfect);
  EXPECT_EQ(shownWords(), (std::vector<std::string>{"луко'шка", "око'шка"}));
  toldCut();

  // No perfect rhyme: rich is restored and cut to the maximum.
  run("любо'вь"_w, RhymeQualityLevel::rich, 2);
  EXPECT_EQ(p.Quality, RhymeQualityLevel::rich);
  EXPECT_EQ(list->getCount(), 2);
  toldCut();

  // The badness range is narrowed from its upper end.
  run("кошка"_w, RhymeQualityLevel::unknown, 2);
  EXPECT_EQ(p.Badness, DictLib::ByteRange(0, 0));
  EXPECT_EQ(list->getCount(), 2);

  // Nothing is stricter than the best quality: its list is cut to its best words, the
  // two perfect rhymes, wherever the dictionary holds them.
  run("кошка"_w, RhymeQualityLevel::best, 2);
  EXPECT_EQ(p.Quality, RhymeQualityLevel::best);
  EXPECT_EQ(shownWords(), (std::vector<std::string>{"луко'шка", "око'шка"}));
  toldCut();
  run("кошка"_w, RhymeQualityLevel::best, 3);
  EXPECT_EQ(list->getCount(), 3);
  EXPECT_TRUE(shows("око'шка"));
  EXPECT_TRUE(shows("луко'шка"));

  // Nor than a badness of 0: no wrap-round.
  p.Quality = RhymeQualityLevel::unknown;
  p.Badness = DictLib::ByteRange(0, 0);
  p.MaxRhymesCount = 1;
  EXPECT_TRUE(query("кошка"_w));
  EXPECT_EQ(p.Badness, DictLib::ByteRange(0, 0));
  EXPECT_EQ(list->getCount(), 1);
  toldCut();

  // A list within the maximum is not cut and nothing is said.
  run("кошка"_w, RhymeQualityLevel::perfect, 2);
  EXPECT_EQ(list->getCount(), 2);
  EXPECT_TRUE(view.messages().empty());
}

// The cache switch chooses how widely the list searches, never which rhymes it shows.
TEST_F(RhymeOutput, TheSearchCacheSwitchNeverChangesTheRhymes) {
  struct Case {
    int quality, maximum, partOfSpeech;
    DictLib::IntRange syllables;
  } cases[] = {
      {RhymeQualityLevel::best, 0, DictLib::PartOfSpeechClass::any, {0, 0}},
      {RhymeQualityLevel::best, 2, DictLib::PartOfSpeechClass::any, {0, 0}},
      {RhymeQualityLevel::perfect, 0, DictLib::PartOfSpeechClass::any, {0, 0}},
      {RhymeQualityLevel::rich, 3, DictLib::PartOfSpeechClass::any, {0, 0}},
      {RhymeQualityLevel::medium, 0, DictLib::PartOfSpeechClass::any, {0, 0}},
      {RhymeQualityLevel::any, 0, DictLib::PartOfSpeechClass::noun, {0, 0}},
      {RhymeQualityLevel::any, 4, DictLib::PartOfSpeechClass::any, {2, 3}},
  };
  RhymeQueryParameters& p = out->getRhymeParameters();
  for (const char* word : {"кошка"_w, "любо'вь"_w, "пальто"_w}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(utf8(word) + " " + std::to_string(c.quality) + " " + std::to_string(c.maximum));
      std::vector<std::string> words[2], said[2];
      for (int cached = 0; cached < 2; ++cached) {
        p.IsSearchCached = cached != 0;
        p.Quality = static_cast<std::uint8_t>(c.quality);
        p.MaxRhymesCount = c.maximum;
        p.PartOfSpeech = static_cast<DictLib::PartOfSpeechClass>(c.partOfSpeech);
        p.Syllables = c.syllables;
        query(word);
        words[cached] = shownWords();
        said[cached] = messages();
      }
      EXPECT_EQ(words[0], words[1]);
      EXPECT_EQ(said[0], said[1]);
    }
  }
}

TEST_F(RhymeOutput, AnEmptyResultIsExplained) {
  RhymeQueryParameters& p = out->getRhymeParameters();
  p.IsSearchCached = true;
  p.Quality = RhymeQualityLevel::perfect;
  EXPECT_FALSE(query("пальто"_w));
  EXPECT_EQ(status(), QueryStatus::noResults);
  ASSERT_EQ(view.messages().size(), 1u);
  EXPECT_EQ(utf8(view.messages()[0].text.c_str()), "Точные рифмы не найдены.");
  EXPECT_EQ(utf8(view.messages()[0].help.c_str()), text(1530));

  p.Quality = RhymeQualityLevel::unknown;
  p.Badness = DictLib::ByteRange(0, 0);
  EXPECT_FALSE(query("пальто"_w));
  ASSERT_EQ(view.messages().size(), 1u);
  EXPECT_EQ(utf8(view.messages()[0].text.c_str()), "Рифмы со штрафом 0 не найдены.");
}

TEST_F(RhymeOutput, ResultsAreWrittenAsHtmlWhenAsked) {
  RhymeQueryParameters& p = out->getRhymeParameters();
  p.ResultsOutputAsHtml = true;
  p.CognateWordsShow = false;
  out->getParameters().HasGroupsInWordList = false;
  ASSERT_TRUE(query("кошка"_w));
  std::string card = body();
  EXPECT_NE(card.find("<div class='wordlist"), std::string::npos) << card;
  EXPECT_NE(card.find("моро&#769;шка"), std::string::npos) << card;

  out->getParameters().HasGroupsInWordList = true;
  ASSERT_TRUE(query("кошка"_w));
  EXPECT_NE(body().find("<div class='group'>"), std::string::npos) << body();

  p.CognateWordsShow = true;
  ASSERT_TRUE(query("кошка"_w));
  EXPECT_NE(body().find("моро&#769;шка"), std::string::npos) << body();
}

TEST_F(RhymeOutput, ParametersComeFromTheStoreAndGoBack) {
  DictLib::IniTesting::MapParameterStore store;
  store.primary["Quality"] = "!";
  store.primary["PartOfSpeech"] = "adverb";
  out->setParameterStore(&store);
  EXPECT_FALSE(query("кошка"_w));  // the adverb is a rich rhyme
  EXPECT_EQ(status(), QueryStatus::noResults);
  const RhymeQueryParameters& p = out->getRhymeParameters();
  EXPECT_EQ(p.Quality, RhymeQualityLevel::perfect);
  EXPECT_EQ(p.PartOfSpeech, DictLib::PartOfSpeechClass::adverb);
  EXPECT_TRUE(out->areParametersChanged());
  // What the run used is written back to both sets.
  EXPECT_EQ(store.secondary["Quality"], "!");
  EXPECT_EQ(store.primary["MaxRhymesCount"], "5000");
}

TEST_F(RhymeOutput, InformationAndHelpPages) {
  out->getParameters().HelpMode = DictLib::HelpMode::information;
  EXPECT_TRUE(query(""));
  EXPECT_EQ(status(), QueryStatus::success);
  EXPECT_NE(body().find("<hr>"), std::string::npos) << body();

  // The help page is a file beside the program; a missing one adds nothing.
  out->getParameters().HelpMode = DictLib::HelpMode::description;
  EXPECT_TRUE(query(""));
  EXPECT_EQ(status(), QueryStatus::success);
}

TEST_F(RhymeOutput, LongListsAreHandedOnInPieces) {
  // 3,000 perfect rhymes of "кошка": consonant, vowel, consonant, vowel, then "ошка".
  const std::string consonants = "бвгджзклмнпрстфхцчшщ"_w, vowels = "аеиоуы"_w;
  RhymeDictBuilder builder;
  int n = 0;
  for (char a : consonants)
    for (char b : vowels)
      for (char c : consonants)
        for (char d : vowels)
          if (n++ < 3000) builder.addWord(std::string{a, b, c, d} + "ошка"_w, 4, 0, 4);
  ASSERT_TRUE(builder.build());
  CoreLib::CPtr<RhymeDict> description(new RhymeDict);
  ASSERT_TRUE(builder.write(wide(folder / "many_rhymes.dic"), *description));

  RhymeQueryParameters& p = out->getRhymeParameters();
  p.DictFileName = relative("many_rhymes.dic");
  p.ResultsOutputAsHtml = true;
  p.CognateWordsShow = false;
  out->getParameters().HasGroupsInWordList = false;
  ASSERT_TRUE(query("кошка"_w));
  ASSERT_GE(list->getCount(), 3000);
  int pieces = 0;
  for (const CoreLib::StrEx& chunk : view.chunks()) {
    // Each piece ends with the item that took the page past 1000 bytes.
    EXPECT_LT(chunk.length(), 1100);
    if (chunk.length() > 1000) ++pieces;
  }
  EXPECT_GT(pieces, 50);
  const std::string page = utf8(view.receivedHtml().c_str());
  EXPECT_EQ(page.rfind("<b class='headword'>ко&#769;шка</b><br>\n<div class='wordlist", 0), 0u);
  EXPECT_EQ(page.substr(page.size() - 11), "</b></div>\n");
}

TEST_F(RhymeOutput, TheMeterReachesTheSearches) {
  DictLib::MeterTesting::SilentMeter meter;
  out->setMeter(&meter);
  EXPECT_EQ(rhymes->getMeter(), &meter);
  EXPECT_EQ(list->getMeter(), &meter);
  EXPECT_EQ(out->getLemmas()->getMeter(), &meter);
  RhymeHtmlOutput bare;
  EXPECT_THROW(bare.setMeter(&meter), std::invalid_argument);
}
