/*
 * Tests the morphological dictionary on the fixture lemma list, built by two roads from the same
 * parsed lemmas. The text road's sources are written under base "t" and the data road's under base
 * "d", and the text builder's statistics are the figures every road must reproduce. The tests then
 * check saving and loading back, both fully and lazily, and what happens when a component of the
 * saved file is damaged. Further tests check paradigms and their filters, form ids, ending lookups
 * and stripping, stress placement, lemma record lines, the statistics page and the thirty-letter
 * cap on a form.
 */
#include "morphology/MorphDict.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "corelib/HtmlPage.h"
#include "dictlib/container/InpZipFile.h"
#include "dictlib/container/OutZipFile.h"
#include "dictlib/grammar/DGramTab.h"
#include "dictlib/grammar/FormAndLemma.h"
#include "morphology/FsaBuilder.h"
#include "morphology/LemmaParadigm.h"
#include "morphology/MorphLemmaList.h"
#include "morphology/MorphSourceBuilder.h"
#include "morphology/morphtest_util.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;
using namespace DictLib;

namespace {

// The whole file is read as bytes; a failed parse is reported as a test failure with the parser's
// message, but whatever was parsed is still returned so the fixture goes on.
std::vector<MorphSourceLemma> fixtureLemmas() {
  std::ifstream in(std::string(LYRVANE_TESTDATA_DIR) + "/fixture_lemmas.txt", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  std::vector<MorphSourceLemma> lemmas;
  std::string error;
  EXPECT_TRUE(parseMorphLemmaList(text, DGramTab::instance(0), lemmas, error)) << error;
  return lemmas;
}

// The grammar a code list holds after loading: plural adjective-like codes get genders.
DGramInfo asLoaded(const DGramInfo& info) {
  // The single code is set as a one-entry code list, adjusted by addPluralGenders and read back,
  // so expectations hold the same grammar the loaded dictionary shows; comparing the raw parsed
  // info would fail on those codes.
  auto table = DGramTab::create(0);
  table->setCodes({info});
  table->addPluralGenders();
  return table->codes().front();
}

// Truncation replaces any earlier file of that name; SetUp writes an empty text here.
void writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Every lemma's paradigm, by the letters of its first form.
std::map<std::string, std::vector<Form>> paradigms(MorphDict& dict) {
  // Keyed by the first form, so a later lemma with the same first form replaces an earlier one,
  // and lemmas with an empty paradigm are left out; the fixture gives 12 keys.
  std::map<std::string, std::vector<Form>> all;
  for (LemmaIterator it(dict); !it.atEnd(); it.next()) {
    LemmaParadigm p(dict, it);
    std::vector<Form> forms;
    for (int i = 0; i < p.getSize(); ++i) forms.push_back(p.form(i));
    if (!forms.empty()) all[forms[0].c_str()] = forms;
  }
  return all;
}

class MorphDictTest : public ::testing::Test {
 protected:
  // Both builders get every lemma in the same order, so the two roads start from identical input
  // and the text builder's statistics can serve as expectations for both.
  void SetUp() override {
    CoreLib::setCurrentAlphabet(CoreLib::LangRussian);
    lemmas = fixtureLemmas();
    MorphSourceBuilder text, data;
    for (const auto& l : lemmas) {
      text.addLemma(l);
      data.addLemma(l);
    }
    text.writeText(dir.path16("t"));
    data.writeData(dir.path16("d"));
    stats = text.statistics();
    // The empty t.txt is the path every test gives loadFromText.
    writeText(dir.path("t.txt"), "");
  }

  // The figures the builder counted, as the dictionary must show them.
  void expectStatistics(MorphDict& dict) {
    // Entry and stem counts both equal the lemma count here; gram table row 0 must total the
    // lemmas and row 1 the forms, and frequency table row 0 must count the lemmas of each
    // frequency class.
    EXPECT_EQ(dict.getEntryCount(), std::uint32_t(stats.lemmas));
    EXPECT_EQ(dict.getStemCount(), stats.lemmas);
    EXPECT_EQ(dict.getWordFormCount(), stats.forms);
    EXPECT_EQ(dict.getFullStressCount(), std::uint32_t(stats.fullStress));
    EXPECT_EQ(dict.getPartialStressCount(), std::uint32_t(stats.partialStress));
    EXPECT_EQ(dict.getYoParadigmCount(), std::uint32_t(stats.yoParadigms));
    EXPECT_EQ(dict.getErrorCount(), 0u);
    EXPECT_EQ(dict.getGramTable().getRowTotal(0), stats.lemmas);
    EXPECT_EQ(dict.getGramTable().getRowTotal(1), stats.forms);
    for (int f = 0; f < MorphDict::kFrequencyClasses; ++f)
      EXPECT_EQ(dict.getFrequencyTable().getCounter(0, f), stats.lemmasByFrequency[std::size_t(f)])
          << f;
    EXPECT_EQ(dict.getEndings().headerNumber(), std::uint32_t(stats.endings));
    EXPECT_TRUE(dict.hasFrequencies());
    EXPECT_TRUE(dict.hasLemmaNumbers());
  }

  // Every file of one test, sources and saved dictionaries alike, lives in this temporary folder.
  morphtest::TempDir dir;
  std::vector<MorphSourceLemma> lemmas;
  MorphSourceBuilder::Statistics stats;
};

}  // namespace

// The same checks run on the text road, the data road, reloads of saved files in both load modes,
// a saved-again copy, and files with one damaged component.
TEST_F(MorphDictTest, BuildsByBothRoadsSavesAndLoadsBack) {
  MorphDict fromText;
  ASSERT_TRUE(fromText.loadFromText(dir.path16("t.txt"))) << fromText.getSourceError().c_str();
  expectStatistics(fromText);
  MorphDict fromData;
  ASSERT_TRUE(fromData.build(dir.path16("d"))) << fromData.getSourceError().c_str();
  expectStatistics(fromData);
  // 12 is the number of distinct first forms among the fixture lemmas.
  EXPECT_EQ(paradigms(fromText).size(), 12u);

  // The text road's dictionary saved beside its sources, and loaded fully and lazily.
  ASSERT_TRUE(fromText.saveToFile(dir.path16("t.dic")));
  std::filesystem::copy_file(dir.path("t.dic"), dir.path("rus_morph.dic"));
  // Both load modes must give the same statistics, entries and content; the lazy mode leaves parts
  // in the file until they are asked for.
  for (bool fully : {true, false}) {
    MorphDict loaded;
    loaded.setLoadFully(fully);
    ASSERT_TRUE(loaded.loadFromFile(dir.path16("rus_morph.dic"))) << fully;
    expectStatistics(loaded);
    EXPECT_TRUE(loaded.getReversedEndings().isLoaded());
    // The entry numbers, left in the file by the lazy load, give the same entries.
    for (int e = -1; e <= int(fromText.getEntryCount()); ++e)
      EXPECT_STREQ(loaded.getEntry(e).getMarkedText().c_str(),
                   fromText.getEntry(e).getMarkedText().c_str())
          << e;
    EXPECT_FALSE(loaded.isDamaged());
    // Paradigms are matched by first form, then form by form on letters, stress and grammar, and
    // lemma frequencies entry by entry.
    auto expectSameContent = [&](MorphDict& dict) {
      EXPECT_EQ(paradigms(dict).size(), 12u);
      for (const auto& [head, forms] : paradigms(fromText)) {
        const auto other = paradigms(dict).at(head);
        ASSERT_EQ(other.size(), forms.size()) << head;
        for (std::size_t i = 0; i < forms.size(); ++i) {
          EXPECT_TRUE(other[i].equals(forms[i]));
          EXPECT_EQ(other[i].gramInfo, forms[i].gramInfo);
        }
      }
      for (int i = 0; i < int(fromText.getEntryCount()); ++i)
        EXPECT_EQ(dict.lemmaFrequency(i), fromText.lemmaFrequency(i)) << i;
    };
    expectSameContent(loaded);
    // Saved again (beside its automata's sources), a lazily read dictionary loses none of
    // what it had left in its file.
    MorphDict again;
    // The same object is reloaded from t.dic, so the save below writes from a dictionary whose
    // unread parts, when lazy, are still in its file.
    loaded.setLoadFully(fully);
    ASSERT_TRUE(loaded.loadFromFile(dir.path16("t.dic")));
    ASSERT_TRUE(loaded.saveToFile(dir.path16("again.dic")));
    ASSERT_TRUE(again.loadFromFile(dir.path16("again.dic")));
    expectSameContent(again);
  }
  // Parts left in the file that then do not unpack: the damage shows when they are asked
  // for, and the dictionary says it is damaged; loaded fully, the file is refused at once.
  const struct {
    // The container component id to damage, and a query that makes the dictionary read that
    // component.
    std::uint16_t component;
    void (*ask)(MorphDict&);
  } parts[] = {
      {MorphDict::kLemmaNumbers,
       [](MorphDict& d) {
         EXPECT_TRUE(d.getEntry(0).getText().isEmpty());
         EXPECT_EQ(d.entryToLemma(0), -1);
       }},
      {MorphDict::kFrequencies, [](MorphDict& d) { EXPECT_EQ(d.lemmaFrequency(1), 0); }},
      {MorphDict::kAccentModels, [](MorphDict& d) { (void)paradigms(d); }},
      {MorphDict::kFlexionModels, [](MorphDict& d) { EXPECT_TRUE(paradigms(d).empty()); }},
  };
  // Each part starts from a fresh copy of t.dic, so only one component is damaged at a time.
  for (const auto& part : parts) {
    auto bytes = morphtest::readBytes(dir.path("t.dic"));
    CInpZipFile in;
    ASSERT_TRUE(in.open(dir.path16("t.dic"), ContainerSignature(DictType::morphologic)));
    const int component = in.findComponent(part.component);
    ASSERT_GE(component, 0);
    const CZipFile::BlockEntry& block = in.getBlock(int(in.getComponent(component).startBlk));
    // A compressed block has its bytes from offset 2 to its packed size flipped with 0x5A; the
    // first two bytes stay as they were.
    if (block.zipSize < block.size) {
      for (std::uint32_t k = 2; k < block.zipSize; ++k) bytes[block.offset + k] ^= 0x5A;
    } else {
      // Stored as it is (the frequencies): a leading count beyond what follows it.
      ASSERT_EQ(part.component, MorphDict::kFrequencies);
      // For k from 0 to 3 this writes FF, FF, FF, 7F over the block's first four bytes.
      for (std::uint32_t k = 0; k < 4; ++k) bytes[block.offset + k] = k < 3 ? 0xFF : 0x7F;
    }
    // The reader of t.dic is closed before the damaged copy is written and loaded.
    in.close();
    morphtest::writeBytes(dir.path("rus_morph.dic"), bytes);
    MorphDict lazy;
    lazy.setLoadFully(false);
    ASSERT_TRUE(lazy.loadFromFile(dir.path16("rus_morph.dic"))) << part.component;
    // The lazy load succeeds and reports no damage until ask reaches the broken component;
    // afterwards isDamaged is true and a save is refused.
    EXPECT_FALSE(lazy.isDamaged());
    part.ask(lazy);
    EXPECT_TRUE(lazy.isDamaged()) << part.component;
    EXPECT_FALSE(lazy.saveToFile(dir.path16("again.dic"))) << part.component;
    MorphDict full;
    EXPECT_FALSE(full.loadFromFile(dir.path16("rus_morph.dic"))) << part.component;
  }
  // The current grammatical table is the last loaded one's, and never outlives it.
  {
    // Built in an inner scope so the check after it sees the table cleared once this dictionary is
    // destroyed, even though fromText and fromData are still alive.
    MorphDict other;
    ASSERT_TRUE(other.build(dir.path16("d")));
    EXPECT_EQ(DGramTab::current(), other.getGramTab());
  }
  EXPECT_EQ(DGramTab::current(), nullptr);
  // The data road's dictionary saves too (its path is the base of its sources).
  ASSERT_TRUE(fromData.saveToFile(dir.path16("d.dic")));
  MorphDict loaded;
  ASSERT_TRUE(loaded.loadFromFile(dir.path16("d.dic")));
  expectStatistics(loaded);
}

// Each fixture lemma is found case-insensitively, because paradigm keys keep capitals while the
// compared key is lowered; its forms must match in letters, stress and loaded grammar.
TEST_F(MorphDictTest, EveryFixtureFormWithLettersGrammarAndStress) {
  MorphDict dict;
  ASSERT_TRUE(dict.loadFromText(dir.path16("t.txt")));
  const auto all = paradigms(dict);
  for (const auto& lemma : lemmas) {
    // The fixture writes names as they are shown.
    const auto& head = lemma.forms[0].text;
    // A source form with negative stress is expected as kStressUndetermined below.
    std::string key = head;
    CoreLib::toLower(key.data());
    auto found = std::find_if(all.begin(), all.end(), [&](const auto& p) {
      std::string k = p.first;
      CoreLib::toLower(k.data());
      return k == key;
    });
    ASSERT_NE(found, all.end()) << key;
    const auto& forms = found->second;
    ASSERT_EQ(forms.size(), lemma.forms.size()) << key;
    for (std::size_t i = 0; i < forms.size(); ++i) {
      const MorphSourceForm& expected = lemma.forms[i];
      EXPECT_STREQ(forms[i].c_str(), expected.text.c_str()) << key << " " << i;
      EXPECT_EQ(forms[i].accent,
                expected.stress >= 0 ? expected.stress : CoreLib::kStressUndetermined)
          << key << " " << i;
      EXPECT_EQ(forms[i].gramInfo, asLoaded(expected.info)) << key << " " << i;
    }
  }
  // A few forms as text, checked by hand.
  const struct {
    const char* head;
    int form;
    const char* text;
  } table[] = {
      {"гора"_w, 6, "го'ры [С но, жр, им, мн]"_w},
      {"красивый"_w, 27, "покраси'вее [П сравн]"_w},
      {"красивый"_w, 29, "покраси'вей [П сравн]"_w},
      {"красивый"_w, 22, "краси'в [КР_П мр, ед]"_w},
      {"читать"_w, 13, "чита'ющий [ПРИЧ дст, пе, нс, нст, мр, им, ед]"_w},
      {"Москва"_w, 4, "Москво'й [С лок, но, жр, тв, ед]"_w},
      {"Римский-Корсаков"_w, 1, "Римского-Ко'рсакова [С фам, од, мр, рд, ед]"_w},
      {"МГУ"_w, 0, "МГУ' [С орг, аббр, неизм, но, мр]"_w},
      {"ёж"_w, 0, "ёж [С од, мр, им, ед]"_w},
      {"в"_w, 0, "в [ПРЕДЛ]"_w},
      {"стол"_w, 0, "стол [С но, мр, им, ед]"_w},
  };
  // Each row takes one form by its index in the paradigm; the expected text marks stress with an
  // apostrophe after the stressed vowel and ends with the grammar in brackets.
  for (const auto& row : table) {
    ASSERT_TRUE(all.count(row.head)) << row.head;
    EXPECT_STREQ(all.at(row.head)[std::size_t(row.form)].toTextWithGram().c_str(), row.text);
  }
  // Entry 0 is the first headword in letter order, with its stress.
  EXPECT_STREQ(dict.getEntry(0).getMarkedText().c_str(), "бы'стро"_w);
  // 12 is one past the last entry and -1 is before the first; both give an empty text.
  EXPECT_TRUE(dict.getEntry(12).getText().isEmpty());
  EXPECT_TRUE(dict.getEntry(-1).getText().isEmpty());
}

// Checks paradigms filtered by part of speech and by grammemes, paradigms of forms found without a
// record, and the order and packing of form ids.
TEST_F(MorphDictTest, FilteredParadigmsAndFormIds) {
  MorphDict dict;
  ASSERT_TRUE(dict.loadFromText(dir.path16("t.txt")));
  LemmaRecord adjective;
  for (LemmaIterator it(dict); !it.atEnd(); it.next())
    if (std::string(it.record().stem.c_str()) == "красив"_w) adjective = it.record();
  ASSERT_FALSE(adjective.isEmpty());
  const DGramTab& tab = *dict.getGramTab();
  const int shortAdjective = tab.findPartOfSpeech("КР_П"_w);
  // The part-of-speech filter is a mask with one bit per part-of-speech index; only the 4 short
  // forms pass.
  LemmaParadigm shortForms(dict, adjective, std::uint32_t{1} << shortAdjective);
  ASSERT_EQ(shortForms.getSize(), 4);
  EXPECT_STREQ(shortForms.form(0).c_str(), "красив"_w);
  EXPECT_EQ(shortForms.partOfSpeechFilter, std::uint32_t{1} << shortAdjective);
  // Only forms whose every grammeme is among masculine, feminine, singular, nominative
  // and genitive stay; the filter then holds what they have.
  auto bit = [&](const char* name) { return grammemeBit(tab.findGrammeme(name)); };
  const std::uint64_t filter = bit("мр"_w) | bit("жр"_w) | bit("ед"_w) | bit("им"_w) | bit("рд"_w);
  LemmaParadigm some(dict, adjective, 0, filter);
  std::vector<std::string> kept;
  for (int i = 0; i < some.getSize(); ++i) kept.push_back(some.form(i).c_str());
  EXPECT_EQ(kept, (std::vector<std::string>{"красивый"_w, "красивого"_w, "красивая"_w, "красивой"_w,
                                            "красив"_w, "красива"_w}));
  EXPECT_EQ(some.grammemeFilter, filter);
  EXPECT_EQ(some.commonGrammemes, bit("ед"_w));
  // A plural-only filter keeps no form, so the grammeme filter is left at 0.
  LemmaParadigm none(dict, adjective, 0, bit("мн"_w));
  EXPECT_EQ(none.getSize(), 0);
  EXPECT_EQ(none.grammemeFilter, 0u);

  // A found form's paradigm comes from its record, or from its lemma id without one.
  Form form;
  const int index = dict.findLemmaIndex(adjective);
  ASSERT_GE(index, 0);
  ASSERT_TRUE(dict.getForm(index, 27, form));
  EXPECT_STREQ(form.c_str(), "красивее"_w);  // a single form knows nothing of "по"
  // An empty record makes the found form incomplete; its paradigm is rebuilt from the lemma index
  // and still has all 30 forms.
  FormAndLemma found(form, LemmaRecord(), std::uint32_t(index), 27);
  EXPECT_TRUE(found.isIncomplete());
  EXPECT_EQ(LemmaParadigm(dict, found).getSize(), 30);
  EXPECT_FALSE(FormAndLemma(form, adjective, std::uint32_t(index), 27).isIncomplete());

  // Ids of no lemma still compare as numbers among themselves.
  FormId wide;
  wide.lemmaId = 0x1000000;
  const struct {
    FormId a, b;
    int sign;
  } ids[] = {
      {FormId(kNoLemmaId, 3), FormId(5, 0), -1},
      {FormId(5, 0), FormId(kNoLemmaId, 0), 1},
      {FormId(5, 1), FormId(5, 2), -1},
      {FormId(4, 9), FormId(5, 0), -1},
      {FormId(7, 2), FormId(7, 2), 0},
      {FormId(kNoLemmaId, 5), wide, -1},
      {wide, FormId(5, 9), -1},
  };
  // Only the sign of compare is checked: (r > 0) - (r < 0) maps any result to -1, 0 or 1.
  for (const auto& c : ids) {
    const int r = c.a.compare(c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign);
  }
  // The form number goes in the top byte and the lemma id in the low three bytes, so (0x123456, 7)
  // packs to 0x07123456.
  EXPECT_EQ(FormId::unpack(FormId(0x123456, 7).pack()), FormId(0x123456, 7));
  EXPECT_EQ(FormId(0x123456, 7).pack(), 0x07123456u);
}

TEST_F(MorphDictTest, FormOperations) {
  MorphDict dict;
  ASSERT_TRUE(dict.loadFromText(dir.path16("t.txt")));
  const int gora = dict.findLemmaIndex([&] {
    LemmaRecord r;
    for (LemmaIterator it(dict); !it.atEnd(); it.next())
      if (std::string(it.record().stem.c_str()) == "гор"_w) r = it.record();
    return r;
  }());
  ASSERT_GE(gora, 0);
  const LemmaRecord record = dict.lemmaRecord(gora);
  // The lemma's 12 forms are indices 0 to 11, so buildForm with 12 below fails.
  EXPECT_EQ(dict.formCount(record), 12);
  EXPECT_TRUE(dict.isFormOfLemma(record, "горами"_w));
  EXPECT_TRUE(dict.isFormOfLemma(record, "гор"_w));  // the "#" ending
  EXPECT_FALSE(dict.isFormOfLemma(record, "горою"_w));
  EXPECT_FALSE(dict.isFormOfLemma(record, "го"_w));
  DGramInfo filter;
  ASSERT_TRUE(filter.parse("С мн, тв"_w));
  EXPECT_EQ(dict.findFormForGram(record, filter), 10);
  Form form;
  ASSERT_TRUE(dict.buildFormForGram(record, filter, form));
  EXPECT_STREQ(form.toMarkedText(true).c_str(), "гора'ми"_w);
  EXPECT_FALSE(dict.buildForm(record, 12, form));
  EXPECT_FALSE(dict.getForm(gora, -1, form));
  // 12 is one past the last lemma index, so getForm fails, as lemmaRecord(12) below gives an empty
  // record.
  EXPECT_FALSE(dict.getForm(12, 0, form));
  EXPECT_TRUE(dict.lemmaRecord(12).isEmpty());
  EXPECT_TRUE(dict.lemmaRecord(-1).isEmpty());
  // An index out of range, such as 99, gives frequency 0.
  EXPECT_EQ(dict.lemmaFrequency(gora), 2);
  EXPECT_EQ(dict.lemmaFrequency(99), 0);

  EXPECT_TRUE(dict.hasEnding(""));
  EXPECT_TRUE(dict.hasEnding("ами"_w));
  EXPECT_FALSE(dict.hasEnding("ъъ"_w));
  // Endings spelled out one by one before the cache is filled are the automaton's, in its
  // order, and stay where they were once it is.
  std::vector<std::string> walked;
  for (fsaIterator it(dict.getEndings()); !it.atEnd(); it.next()) walked.emplace_back(it.word());
  ASSERT_EQ(walked.size(), std::size_t(stats.endings));
  std::vector<const char*> spelled;
  // The endings are spelled from last to first, so lookups run out of walk order before the cache
  // exists; the list is then reversed into walk order.
  for (int n = int(walked.size()) - 1; n >= 0; --n) spelled.push_back(dict.endingText(n));
  std::reverse(spelled.begin(), spelled.end());
  // The pointers taken before the cache is filled are read after it, so filling the cache must
  // leave them valid.
  dict.fillEndingCache();
  for (std::size_t n = 0; n < walked.size(); ++n) {
    ASSERT_NE(spelled[n], nullptr) << n;
    EXPECT_EQ(spelled[n], walked[n]) << n;
    EXPECT_EQ(dict.endingText(int(n)), walked[n]) << n;
  }
  // stats.endings is one past the last ending number, so, like -1, it gives null.
  EXPECT_EQ(dict.endingText(stats.endings), nullptr);
  EXPECT_EQ(dict.endingText(-1), nullptr);

  // Endings are stripped so that two letters always stay.
  const struct {
    const char* word;
    const char* stripped;  // null: nothing stripped
  } strip[] = {
      {"горами"_w, "гор"_w}, {"столу"_w, "стол"_w}, {"она"_w, "он"_w},
      {"ах"_w, nullptr},     {"пхъ"_w, nullptr},
  };
  // stripKnownEnding returns whether it stripped and leaves the word unchanged otherwise; "она"
  // loses only "а", keeping "он", and "ах" keeps both letters.
  for (const auto& s : strip) {
    CoreLib::StrEx w(s.word);
    EXPECT_EQ(dict.stripKnownEnding(w), s.stripped != nullptr) << s.word;
    EXPECT_STREQ(w.c_str(), s.stripped ? s.stripped : s.word);
  }

  const struct {
    const char* a;
    const char* b;
    int length;  // -1: false
  } stems[] = {
      {"гора"_w, "горы"_w, 3},      {"гора"_w, "гора"_w, -1}, {"горка"_w, "горн"_w, -1},
      {"гора"_w, "горами"_w, -1},   {"горы"_w, "горою"_w, 3}, {"го"_w, "гор"_w, -1},
      {"горам"_w, "горбами"_w, -1},
  };
  for (const auto& s : stems) {
    // "гора" and "горы" share the 3-letter stem "гор"; two equal words give false.
    int length = 0;
    EXPECT_EQ(commonStemLength(s.a, s.b, length), s.length >= 0) << s.a << " " << s.b;
    if (s.length >= 0) {
      EXPECT_EQ(length, s.length);
    }
  }
  int length = 0;
  // "горы" and "горой" differ only in known endings after the 3 letters "гор".
  EXPECT_TRUE(dict.differOnlyInEndings("горы"_w, "горой"_w, length));
  EXPECT_EQ(length, 3);
  EXPECT_FALSE(dict.differOnlyInEndings("гора"_w, "горуъ"_w, length));
}

// n counts vowels from the end, 0 being the last, and accent is a letter index; in "молоко" n = 0,
// 1, 2 give 5, 3, 1. Without n + 1 vowels the stress is -2 unless the word has "ё", which then
// takes it (index 2 in "трёхэтажный"); a word with no vowel gets -1.
TEST(MorphStress, VowelFromEnd) {
  CoreLib::setCurrentAlphabet(CoreLib::LangRussian);
  const struct {
    const char* word;
    int n;
    int accent;
  } cases[] = {
      {"молоко"_w, 0, 5},      {"молоко"_w, 1, 3},
      {"молоко"_w, 2, 1},      {"молоко"_w, 5, -2},  // too few vowels, no "ё": undetermined
      {"трёхэтажный"_w, 7, 2},                       // too few vowels: the "ё"
      {"дом"_w, 3, 1},                               // one vowel
      {"вдрызг"_w, 1, 3},                            // "ы" is the only vowel
      {"пст"_w, 0, -1},                              // no vowel
  };
  for (const auto& c : cases) {
    Form::Word w;
    w.assign(c.word);
    setStressOnVowelFromEnd(w, c.n);
    EXPECT_EQ(w.accent, c.accent) << c.word << " " << c.n;
  }
  Form::Word w;
  w.assign("молоко"_w);
  w.accent2 = 4;
  setStressOnVowelFromEnd(w, 1);
  EXPECT_EQ(w.accent2, -1);  // a secondary stress behind the primary one goes
  Form::Word empty;
  setStressOnVowelFromEnd(empty, 0);
  // An empty word gets -1 for both stresses.
  EXPECT_EQ(empty.accent, -1);
  EXPECT_EQ(empty.accent2, -1);
}

TEST(MorphLemmaRecord, ParsesAndWritesLines) {
  const struct {
    const char* line;
    bool ok;
    int flexion, grammar, accent;
  } cases[] = {
      {"стол+,-./", true, 1, 259, 0},
      {"стол+,-./A", true, 1, 259, 21},
      {"+,,,,", true, 0, 0, 0},
      {"стол+,-.", false, 0, 0, 0},
      {"стол,-./", false, 0, 0, 0},
      {"стол+,-./A,-", false, 0, 0, 0},
      {"стол+ -./", false, 0, 0, 0},
      {"стол+,-./-,", true, 1, 259, 128},
      {"стол+\xFF\xFF,,", false, 0, 0, 0},
  };
  // An accepted line leaves a non-empty record and is written back by toLine exactly as it was
  // read; a rejected one leaves the record empty.
  for (const auto& c : cases) {
    LemmaRecord r;
    EXPECT_EQ(r.parse(c.line), c.ok) << c.line;
    EXPECT_EQ(r.isEmpty(), !c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(r.flexionModel, c.flexion);
    EXPECT_EQ(r.grammarModel, c.grammar);
    EXPECT_EQ(r.accentModel, c.accent);
    EXPECT_STREQ(r.toLine().c_str(), c.line);
  }
  // A single accent character holds any number from 0 to 211; above 127 it is written
  // back as two.
  LemmaRecord wide;
  // One accent byte 0xFF parses to 211, which is above 127, so toLine writes it as the two bytes
  // "-\x7F".
  ASSERT_TRUE(wide.parse("dom+,-./\xFF"));
  EXPECT_EQ(wide.accentModel, 211);
  EXPECT_STREQ(wide.toLine().c_str(), "dom+,-./-\x7F");
  LemmaRecord tooLong;
  // 31 stem letters make the line unparsable.
  EXPECT_FALSE(tooLong.parse((std::string(31, '\xE0') + "+,,,,").c_str()));
  // An empty record writes an empty line.
  EXPECT_TRUE(LemmaRecord().toLine().isEmpty());
}

TEST_F(MorphDictTest, StatisticsRowsShowTheBuildersCounts) {
  MorphDict dict;
  ASSERT_TRUE(dict.loadFromText(dir.path16("t.txt")));
  CoreLib::HtmlPage page;
  dict.writeStatisticsXml(page, true);
  const std::string html = page.getHtml().c_str();
  // Each expected row is a header cell followed by the builder's count; the stressed-paradigm row
  // shows full plus partial stress, and the indented row only the full ones.
  auto row = [](const char* header, int n) {
    return std::string("<tr><th>") + header + "</th><td>" + std::to_string(n) + "</td></tr>";
  };
  for (const std::string& expected :
       {row("Статьи (леммы)"_w, stats.lemmas), row("Словоформы"_w, stats.forms),
        row("Флексии"_w, stats.endings),
        row("Парадигмы с ударениями"_w, stats.fullStress + stats.partialStress),
        row("<span style='font-size:90%;padding-left:2em;'>целиком заполнены</span>"_w,
            stats.fullStress),
        row("Парадигмы с буквой <i>Ё</i>"_w, stats.yoParadigms)})
    EXPECT_NE(html.find(expected), std::string::npos) << expected;
  // With no errors and this fixture, the page has no error row and no frequency-dictionary
  // heading, but has the frequency table.
  EXPECT_EQ(html.find("Ошибки"_w), std::string::npos);
  EXPECT_EQ(html.find("Частотный словарь"_w), std::string::npos);
  EXPECT_NE(html.find("Частотность"_w), std::string::npos);  // the frequency table follows
}

TEST(MorphForm, InsertedTextNeverRunsPastThirtyLetters) {
  CoreLib::setCurrentAlphabet(CoreLib::LangRussian);
  Form form;
  // 29 letters plus the 2 inserted make 31, so the form is cut to 30; the accent at 28 would move
  // to 30, past the end, and becomes undetermined.
  form.assign(std::string(29, "а"_w[0]).c_str());
  form.accent = 28;
  form.insertText(0, "по"_w);
  EXPECT_EQ(form.length(), 30);
  EXPECT_EQ(std::string(form.c_str(), 2), "по"_w);
  EXPECT_EQ(form.accent, CoreLib::kStressUndetermined);  // its letter was cut off
  // Inserting text into a form with kNoStress also leaves it undetermined.
  Form plain;
  plain.assign("дом"_w);
  plain.accent = CoreLib::kNoStress;
  plain.insertText(0, "по"_w);
  EXPECT_STREQ(plain.c_str(), "подом"_w);
  EXPECT_EQ(plain.accent, CoreLib::kStressUndetermined);
}
