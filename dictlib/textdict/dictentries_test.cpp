/*
 * Tests DictEntries searches over two small FixtureDict dictionaries with the Russian alphabet
 * set. FakeMorphology stands in for the morphology: the tests fill its maps with lemma results,
 * aspect partners and spelling suggestions per word. It records the options, limit and maximum
 * DictEntries passes to it, so the tests check both what is found and what was asked. Found
 * entries are compared as the strings texttest::foundEntries makes, and entries of the second
 * dictionary carry "@2".
 */
#include "dictlib/textdict/DictEntries.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "corelib/Alphabet.h"
#include "dictlib/textdict/texttest_util.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;
using namespace DictLib;
using texttest::FixtureDict;

namespace {

// Grammemes of the Russian table used below.
constexpr std::uint64_t kSg = 1, kPl = 2, kNom = 4, kGen = 8, kInstr = 64, kFem = 256;
// FakeSearch compares these codes, and isVerbFamily treats kVerb and kInf alike.
constexpr std::uint8_t kNoun = 0, kAdj = 1, kVerb = 2, kInf = 21;

// Builds a form whose stress comes from the marks in the text, with the given part of speech and
// grammemes.
Form form(const char* marked, std::uint8_t pos, std::uint64_t grammemes) {
  Form f(Phrase::Word(marked, CoreLib::StressFromMarks));
  f.setGramInfo(DGramInfo(pos, grammemes));
  return f;
}

// One lemma result: the form the query word was found as, its lemma form, the lemma id that
// findAspectPartners is keyed by, and the paradigm that buildForm indexes.
struct FakeResult {
  Form found;
  Form result;
  std::uint32_t lemmaId;
  std::vector<Form> paradigm;
};

// 255 as the wanted part of speech matches any part of speech; every wanted grammeme must be
// present in the form.
bool passes(const DGramInfo& form, const DGramInfo& wanted) {
  return (wanted.partOfSpeech == 255 || form.partOfSpeech == wanted.partOfSpeech) &&
         form.hasAllGrammemes(wanted.grammemes);
}

class FakeSearch : public EntryLemmaSearch {
 public:
  explicit FakeSearch(std::vector<FakeResult> results) : _results(std::move(results)) {}
  int getCount() const override { return static_cast<int>(_results.size()); }
  Form getResult(int i) const override { return _results[i].result; }
  Form getFoundForm(int i) const override { return _results[i].found; }
  std::uint32_t getLemmaId(int i) const override { return _results[i].lemmaId; }
  // findByGramInfo filters on the found form and findFormByGramInfo on the lemma form; each
  // returns the first index that passes, or -1.
  int findByGramInfo(const DGramInfo& info) const override {
    for (int i = 0; i < getCount(); ++i)
      if (passes(_results[i].found.gramInfo, info)) return i;
    return -1;
  }
  int findFormByGramInfo(const DGramInfo& info) const override {
    for (int i = 0; i < getCount(); ++i)
      if (passes(_results[i].result.gramInfo, info)) return i;
    return -1;
  }
  // Searches result i's paradigm; buildForm returns the form at that index, so both need the
  // paradigm filled in the table.
  int formIndexForGram(int i, const DGramInfo& info) const override {
    const auto& p = _results[i].paradigm;
    for (int n = 0; n < static_cast<int>(p.size()); ++n)
      if (passes(p[n].gramInfo, info)) return n;
    return -1;
  }
  Form buildForm(int i, int n) const override { return _results[i].paradigm[n]; }
  bool isVerbFamily(int i) const override {
    const int pos = _results[i].result.gramInfo.partOfSpeech;
    return pos == kVerb || pos == kInf;
  }

 private:
  std::vector<FakeResult> _results;
};

// A morphology that answers from tables written by the test.
class FakeMorphology : public EntryMorphology {
 public:
  // A word with no table entry yields a null search, so such a word has no lemmas.
  std::unique_ptr<EntryLemmaSearch> searchLemmas(DictEx&, const CoreLib::StrEx& word, int options,
                                                 int limit) override {
    lastOptions = options;
    lastLimit = limit;
    auto it = lemmas.find(word.c_str());
    if (it == lemmas.end()) return nullptr;
    return std::make_unique<FakeSearch>(it->second);
  }
  // operator[] gives an empty list for an id with no partners.
  std::vector<Form> findAspectPartners(DictEx&, std::uint32_t lemmaId) override {
    return partners[lemmaId];
  }
  std::vector<Form> buildSpellingSuggestions(DictEx&, const CoreLib::StrEx& word,
                                             int maximum) override {
    lastMaximum = maximum;
    return spellings[word.c_str()];
  }
  std::uint64_t grammemeCategory(std::uint64_t grammemes) const override {
    return grammemes & 0xFC ? 0xFC : 0;  // the cases
  }

  std::map<std::string, std::vector<FakeResult>> lemmas;
  std::map<std::uint32_t, std::vector<Form>> partners;
  std::map<std::string, std::vector<Form>> spellings;
  int lastOptions = 0, lastLimit = 0, lastMaximum = 0;
};

// A DictEx with nothing in it, given to the first dictionary as its morph dictionary.
class MorphStub : public DictEx {
 public:
  Phrase getEntry(int) override { return Phrase(); }
  void clearData() override {}
};

class EntrySearch : public ::testing::Test {
 protected:
  // "кот" is in both dictionaries, and "дом" is a reference entry, as
  // ReferenceEntriesFollowKeepFlagged shows.
  void SetUp() override {
    CoreLib::setLanguage(CoreLib::LangRussian);
    first = new FixtureDict;
    second = new FixtureDict;
    ASSERT_TRUE(first->importLines({"кот = мурлыка"_w, "кошка = зверь"_w, "красная роза = цветок"_w,
                                    "очень красная роза = ярче"_w, "роза = цветок"_w,
                                    "ножницы = инструмент"_w, "писать = выводить буквы"_w,
                                    "дом = см. здание"_w, "бить баклуши = бездельничать"_w}));
    ASSERT_TRUE(second->importLines({"кот = усатый"_w, "конь = лошадь"_w,
                                     "очень не красная роза = бледнее"_w, "красный = цвет"_w}));
    dictionaries.add(first);
    dictionaries.add(second);
  }

  std::vector<std::string> found(const DictEntries& entries) const {
    return texttest::foundEntries(entries, first.get());
  }

  // Sets both the first dictionary's morph dictionary and the entries' morphology. fake is a
  // fixture member, so it lives as long as the entries that point to it.
  void attachMorphology(DictEntries& entries) {
    morph = new MorphStub;
    first->setMorphDict(morph.get());
    entries.setMorphology(&fake);
  }

  CoreLib::CPtr<FixtureDict> first;
  CoreLib::CPtr<FixtureDict> second;
  CoreLib::CPtr<DictEx> morph;
  DictEntries::Dictionaries dictionaries;
  FakeMorphology fake;
};

using Found = std::vector<std::string>;

}  // namespace

TEST_F(EntrySearch, ExactKeyIsFoundOnceFirstDictionaryWins) {
  DictEntries entries(dictionaries);
  EXPECT_TRUE(entries.search("кот"_w, 3, -1, true));
  EXPECT_EQ(found(entries), Found{"кот:3"_w});
  // With false as the last argument the earlier results stay, so "конь" below is added after
  // "кот".
  EXPECT_FALSE(entries.search("кот"_w, 3, -1, false));  // already there
  EXPECT_TRUE(entries.search("конь"_w, 3, -1, false));
  EXPECT_EQ(found(entries), (Found{"кот:3"_w, "конь:3@2"_w}));
  EXPECT_FALSE(entries.search("кит"_w, 3, -1, true));
  EXPECT_FALSE(entries.search("", 3, -1, true));
  // Modes 0 and 5 throw std::invalid_argument, and a DictEntries with no dictionaries finds
  // nothing.
  EXPECT_THROW(entries.search("кот"_w, 0, -1, true), std::invalid_argument);
  EXPECT_THROW(entries.search("кот"_w, 5, -1, true), std::invalid_argument);
  EXPECT_FALSE(DictEntries().search("кот"_w, 3, -1, true));
}

TEST_F(EntrySearch, PrefixListingMergesTheDictionariesInKeyOrder) {
  DictEntries entries(dictionaries);
  EXPECT_TRUE(entries.search("ко"_w, 1, -1, true));
  // "конь" of the second dictionary comes before "кот" of the first: the listing is in key order
  // across both dictionaries.
  EXPECT_EQ(found(entries), (Found{"конь:1@2"_w, "кот:1"_w, "кошка:1"_w}));
  EXPECT_TRUE(entries.search("ко"_w, 1, 2, true));
  EXPECT_EQ(found(entries).size(), 2u);
  // An empty query lists from the first entry on.
  EXPECT_TRUE(entries.search("", 1, 3, true));
  EXPECT_EQ(found(entries), (Found{"бить баклуши:1"_w, "дом:1"_w, "конь:1@2"_w}));
  EXPECT_TRUE(entries.search("очень"_w, 1, -1, true));
  EXPECT_EQ(found(entries), (Found{"очень красная роза:1"_w, "очень не красная роза:1@2"_w}));
  EXPECT_TRUE(entries.search("красная "_w, 1, -1, true));
  EXPECT_EQ(found(entries), (Found{"красная роза:9"_w}));
  // setSecondOption returns true only when the setting changes; with it off, the prefix listing
  // finds nothing.
  EXPECT_TRUE(entries.setSecondOption(false));
  EXPECT_FALSE(entries.setSecondOption(false));
  EXPECT_FALSE(entries.search("ко"_w, 1, -1, true));
}

TEST_F(EntrySearch, ReferenceEntriesFollowKeepFlagged) {
  DictEntries entries(dictionaries);
  EXPECT_TRUE(entries.search("дом"_w, 3, -1, true));
  EXPECT_EQ(entries.getEntry(0).isReference, 1);
  EXPECT_TRUE(entries.search("кот"_w, 3, -1, false));
  // Turning keepFlagged off drops the reference entry already found and keeps it out of later
  // searches.
  EXPECT_TRUE(entries.setKeepFlagged(false));
  EXPECT_EQ(found(entries), Found{"кот:3"_w});
  EXPECT_FALSE(entries.search("дом"_w, 3, -1, true));
  EXPECT_FALSE(entries.setKeepFlagged(false));
}

TEST_F(EntrySearch, CombinationsOfTheAlternativesInTheQuery) {
  DictEntries entries(dictionaries);
  // The optional word is expanded and each combination is looked up in both dictionaries; a limit
  // of 1 stops after one entry.
  EXPECT_TRUE(entries.search("очень [не] красная роза"_w, 10, -1, true));
  EXPECT_EQ(found(entries), (Found{"очень красная роза:10"_w, "очень не красная роза:10@2"_w}));
  EXPECT_TRUE(entries.search("очень [не] красная роза"_w, 10, 1, true));
  EXPECT_EQ(entries.getCount(), 1);
  EXPECT_TRUE(entries.search("роза"_w, 10, -1, true));
  EXPECT_EQ(found(entries), Found{"роза:3"_w});
  EXPECT_FALSE(entries.wasQueryTooComplex());

  // Nine optional words make 2^9 = 512 combinations, over the cap: the search fails, reports the
  // query as too complex and leaves no results.
  std::string many = "очень"_w;
  for (int i = 0; i < 9; ++i) many += " [не]"_w;
  EXPECT_FALSE(entries.search((many + " красная роза"_w).c_str(), 10, -1, true));
  EXPECT_TRUE(entries.wasQueryTooComplex());
  EXPECT_EQ(entries.getCount(), 0);
}

TEST_F(EntrySearch, PartsOfAPhrase) {
  DictEntries entries(dictionaries);
  EXPECT_TRUE(entries.setSecondOption(false));
  // The phrase itself has no entry; its parts "красная роза" and "роза" are found.
  EXPECT_TRUE(entries.search("большая красная роза"_w, 11, -1, true));
  EXPECT_EQ(found(entries), (Found{"красная роза:11"_w, "роза:3"_w}));
  // Without the second option the limit stops the mode after the first entry.
  EXPECT_TRUE(entries.search("большая красная роза"_w, 11, 1, true));
  EXPECT_EQ(found(entries), Found{"красная роза:11"_w});
  EXPECT_FALSE(entries.search("роза"_w, 11, -1, true));  // not a phrase

  // With the second option on, the same parts are found but with different numbers recorded.
  EXPECT_TRUE(entries.setSecondOption(true));
  EXPECT_TRUE(entries.search("большая красная роза"_w, 11, -1, true));
  EXPECT_EQ(found(entries), (Found{"красная роза:9"_w, "роза:3"_w}));
  // The alternatives written in the phrase are taken word by word.
  EXPECT_TRUE(entries.search("совсем [очень] красный"_w, 11, -1, true));
  EXPECT_EQ(found(entries), Found{"красный:3@2"_w});
}

TEST_F(EntrySearch, LemmasOfTheQueryWord) {
  DictEntries entries(dictionaries);
  EXPECT_FALSE(entries.search("кошки"_w, 6, -1, true));  // no morphology yet
  attachMorphology(entries);
  const Form koshka = form("ко'шка"_w, kNoun, kSg | kNom | kFem);
  // "кошками" is found as a plural instrumental whose lemma is "кошка"; the paradigm holds the
  // lemma and its nominative plural for the plural lookup further down.
  fake.lemmas["кошками"_w] = {{form("ко'шками"_w, kNoun, kPl | kInstr | kFem),
                               koshka,
                               1,
                               {koshka, form("ко'шки"_w, kNoun, kPl | kNom | kFem)}}};
  const Form scissors = form("но'жницы"_w, kNoun, kPl | kNom);
  fake.lemmas["ножницами"_w] = {{form("но'жницами"_w, kNoun, kPl | kInstr), scissors, 2, {}}};
  const Form write = form("написа'ть"_w, kInf, 0);
  // "написать", the lemma with id 7, has no entry, while its aspect partner "писать" does.
  fake.lemmas["напишет"_w] = {{form("напи'шет"_w, kVerb, 0), write, 7, {}}};
  fake.partners[7] = {form("писа'ть"_w, kInf, 0)};

  EXPECT_TRUE(entries.search("кошками"_w, 6, 2, true));
  EXPECT_EQ(found(entries), Found{"кошка:6"_w});
  // The option bits passed to the morphology are pinned as they stand.
  EXPECT_EQ(fake.lastOptions, 0x8010C);
  EXPECT_EQ(fake.lastLimit, 10);  // limit 2 keeps up to 10 lemma results
  EXPECT_TRUE(entries.search("ножницами"_w, 6, -1, true));
  EXPECT_EQ(found(entries), Found{"ножницы:6"_w});
  EXPECT_EQ(fake.lastLimit, -1);
  // A verb whose lemma has no entry is looked up by its aspect partner.
  EXPECT_TRUE(entries.search("напишет"_w, 6, -1, true));
  EXPECT_EQ(found(entries), Found{"писать:6"_w});
  // The plural of a singular noun is looked up too.
  first->addEntry("кошки = стая"_w);
  first->getEntries().sort();
  EXPECT_TRUE(entries.search("кошками"_w, 6, -1, true));
  EXPECT_EQ(found(entries), (Found{"кошка:6"_w, "кошки:6"_w}));
  EXPECT_FALSE(entries.search("красная роза"_w, 6, -1, true));
  EXPECT_FALSE(entries.search("неведомо"_w, 6, -1, true));
}

TEST_F(EntrySearch, SpellingVariants) {
  DictEntries entries(dictionaries);
  attachMorphology(entries);
  // Of the three suggestions "кит" has no entry, so only "кот" and "конь" are found, in suggestion
  // order.
  fake.spellings["кт"_w] = {form("ки'т"_w, kNoun, 0), form("ко'т"_w, kNoun, 0),
                            form("ко'нь"_w, kNoun, 0)};
  EXPECT_TRUE(entries.search("кт"_w, 7, -1, true));
  EXPECT_EQ(found(entries), (Found{"кот:7"_w, "конь:7@2"_w}));
  // The maximum passed is -1 without a limit and 3 with limit 1.
  EXPECT_EQ(fake.lastMaximum, -1);
  EXPECT_TRUE(entries.search("кт"_w, 7, 1, true));
  EXPECT_EQ(found(entries), Found{"кот:7"_w});
  EXPECT_EQ(fake.lastMaximum, 3);
  EXPECT_FALSE(entries.search("кот кот"_w, 7, -1, true));
}

TEST_F(EntrySearch, PhrasePartsThroughLemmasAndAgreement) {
  DictEntries entries(dictionaries);
  entries.setSecondOption(false);
  attachMorphology(entries);
  // The tables give a verb with an infinitive lemma, and an adjective and a noun in the genitive
  // singular feminine, each with a nominative in its paradigm.
  fake.lemmas["бьёт"_w] = {{form("бьёт"_w, kVerb, 0), form("би'ть"_w, kInf, 0), 3, {}}};
  const Form redGen = form("кра'сной"_w, kAdj, kSg | kGen | kFem);
  const Form redNom = form("кра'сная"_w, kAdj, kSg | kNom | kFem);
  fake.lemmas["красной"_w] = {{redGen, form("кра'сный"_w, kAdj, kSg | kNom), 4, {redNom, redGen}}};
  const Form roseGen = form("ро'зы"_w, kNoun, kSg | kGen | kFem);
  const Form roseNom = form("ро'за"_w, kNoun, kSg | kNom | kFem);
  fake.lemmas["розы"_w] = {{roseGen, roseNom, 5, {roseNom, roseGen}}};

  // The verb is replaced by its infinitive.
  EXPECT_TRUE(entries.search("бьёт баклуши"_w, 11, -1, true));
  EXPECT_EQ(found(entries), Found{"бить баклуши:11"_w});
  // The adjective and its noun are put in the nominative together.
  EXPECT_TRUE(entries.search("красной розы"_w, 11, -1, true));
  // Besides the agreed phrase, the lemmas of both words are found on their own.
  EXPECT_EQ(found(entries), (Found{"красная роза:11"_w, "красный:6@2"_w, "роза:6"_w}));
  // Forms that do not agree are left alone; the words' lemmas are still found.
  fake.lemmas["розами"_w] = {{form("ро'зами"_w, kNoun, kPl | kInstr | kFem), roseNom, 5, {}}};
  EXPECT_TRUE(entries.search("красной розами"_w, 11, -1, true));
  EXPECT_EQ(found(entries), (Found{"красный:6@2"_w, "роза:6"_w}));
}

TEST_F(EntrySearch, MergingEntriesOfAnotherSearch) {
  DictEntries a(dictionaries);
  ASSERT_TRUE(a.search("ко"_w, 1, -1, true));
  DictEntries::Entries taken;
  // The found entries are copied into a separate list that b then takes.
  for (const auto& e : a.getFound()) taken.add(e);
  DictEntries b;
  // The first merge takes all three entries and the dictionaries they come from. A second merge of
  // the same list adds nothing and empties it.
  EXPECT_TRUE(b.mergeEntries(taken));
  EXPECT_EQ(taken.getSize(), 3);
  EXPECT_EQ(b.getDictionaries().getSize(), 2);
  EXPECT_FALSE(b.mergeEntries(taken));  // every one already there
  EXPECT_TRUE(taken.isEmpty());
  EXPECT_EQ(b.getCount(), 3);
}
