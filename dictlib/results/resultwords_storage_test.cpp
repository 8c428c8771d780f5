/*
 * Tests how a ResultWords list is stored in a container as two components, texts under one key and
 * records under the next, and read back whole or only in part. It checks that damaged components
 * are rejected without leaving data behind, how a search list and its linked list of selected
 * words pass words between them, and the exact stored bytes. FixedList supplies fixed words as a
 * search, and storedList makes the empty list that a stored list is read into.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "dictlib/container/InpZipFile.h"
#include "dictlib/container/OutZipFile.h"
#include "dictlib/container/ziptest_util.h"
#include "dictlib/grammar/FormAndLemma.h"
#include "dictlib/results/FixedListTesting.h"
#include "dictlib/results/ResultWords.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"

using namespace DictLib;
using namespace CoreLib::literals;

namespace {

// The texts component's key; the records are stored under kKey + 1.
constexpr std::uint16_t kKey = 200;

using Testing::FixedList;

// Writes n in base 14 using the letter table, each digit followed by "а", after a leading "к", so
// every n gives a different word: 0 gives "кба", 15 gives "квава".
std::string wordFor(int n) {
  static const std::string letters = "бвгдзклмнпрстф"_w;
  std::string w = "к"_w;
  do {
    w += letters[std::size_t(n % int(letters.size()))];
    w += "а"_w;
    n /= int(letters.size());
  } while (n);
  return w;
}

// A fresh list for reading stored words into.
CoreLib::CPtr<ResultWords> storedList() {
  return CoreLib::CPtr<ResultWords>(
      new ResultWords(CoreLib::WordT<CoreLib::StrEx>("кот"_w, 1), DGramInfo(), true));
}

class ResultStorage : public ::testing::Test {
 protected:
  void SetUp() override { CoreLib::setLanguage(CoreLib::LangRussian); }

  // 120 words in English (language 1); every stress byte is 2 or 4, so a language read
  // from the record after the last one read would not be 1.
  void fill(FixedList& list, int n = 120) {
    for (int i = 0; i < n; ++i) {
      std::string w = wordFor(i);
      // The values after the stress cycle with different periods, so neighbouring records differ.
      list.add({w, w.size() > 4 && i % 2 ? 4 : 2, i % 11, i % 16, i % 9});
    }
    // With immediate set, restartSearch fills the found list at once.
    list.setImmediate(true);
    list.setBadnessRange({0, 15});
    list.setLanguage(CoreLib::LangEnglish);
    list.restartSearch();
  }

  bool write(ResultWords& list, const std::string& name, CInpZipFile* source = nullptr) {
    COutZipFile out;
    EXPECT_TRUE(out.open(dir.path16(name), HistoryFileSignature));
    // A list read only in part needs the file it came from to be written.
    bool ok = list.writeToContainer(out, kKey, source);
    out.close();
    return ok;
  }

  bool open(CInpZipFile& in, const std::string& name) {
    return in.open(dir.path16(name), HistoryFileSignature);
  }

  // The two stored components of a written list, as bytes.
  void readStored(const std::string& name, std::string& texts, std::string& records) {
    // A helper's ASSERT only leaves the helper, so callers check HasFatalFailure afterwards.
    CInpZipFile in;
    ASSERT_TRUE(open(in, name));
    CoreLib::HeapBuffer t, r;
    ASSERT_TRUE(in.readComponent(in.findComponent(kKey), t));
    ASSERT_TRUE(in.readComponent(in.findComponent(kKey + 1), r));
    texts.assign(reinterpret_cast<const char*>(t.data()), t.size());
    records.assign(reinterpret_cast<const char*>(r.data()), r.size());
  }

  ziptest::TempDir dir;
};

void expectSameWords(const ResultWords& a, const ResultWords& b, int n) {
  for (int i = 0; i < n; ++i) {
    const ResultWord& x = a.getFoundWord(i);
    const ResultWord& y = b.getFoundWord(i);
    EXPECT_STREQ(x.c_str(), y.c_str()) << i;
    EXPECT_EQ(x.accent, y.accent) << i;
    EXPECT_EQ(x.partOfSpeech, y.partOfSpeech) << i;
    EXPECT_EQ(x.getBadness(), y.getBadness()) << i;
    EXPECT_EQ(x.getFrequencyClass(), y.getFrequencyClass()) << i;
  }
}

}  // namespace

TEST_F(ResultStorage, AListReadsBackWhole) {
  FixedList list;
  fill(list);
  ASSERT_TRUE(write(list, "whole.dat"));
  CInpZipFile in;
  ASSERT_TRUE(open(in, "whole.dat"));
  CoreLib::CPtr<ResultWords> back = storedList();
  ASSERT_TRUE(back->readFromContainer(in, kKey));
  // After a whole read the list is no longer tied to the file; reload still succeeds.
  EXPECT_FALSE(back->isStored());
  ASSERT_EQ(back->getFoundCount(), 120);
  expectSameWords(list, *back, 120);
  EXPECT_EQ(back->getLanguage(), CoreLib::LangEnglish);
  EXPECT_EQ(back->foundList().badnessCount(15), list.foundList().badnessCount(15));
  EXPECT_EQ(back->getComponentKey(), kKey);
  EXPECT_TRUE(back->reload(in));
}

// The language byte lies after the last record: a list read in part takes it from there,
// not from the record that follows the last one it read.
TEST_F(ResultStorage, APartlyReadListKeepsItsLanguageAndTravelsWhole) {
  FixedList list;
  fill(list);
  ASSERT_TRUE(write(list, "full.dat"));
  CInpZipFile in;
  ASSERT_TRUE(open(in, "full.dat"));
  CoreLib::CPtr<ResultWords> part = storedList();
  // Reading 50 of the 120 words leaves the list tied to the file, and the preview ends in "..."
  // for the words not read.
  ASSERT_TRUE(part->readFromContainer(in, kKey, 50));
  EXPECT_TRUE(part->isStored());
  ASSERT_EQ(part->getFoundCount(), 50);
  expectSameWords(list, *part, 50);
  EXPECT_EQ(part->getLanguage(), CoreLib::LangEnglish);
  std::string preview = Platform::utf16ToUtf8(part->getWordsPreview(0));
  EXPECT_EQ(preview.substr(preview.size() - 3), "...");

  // Written back, its two components are copied from the file it came from.
  EXPECT_THROW(write(*part, "nosource.dat"), std::invalid_argument);
  ASSERT_TRUE(write(*part, "copy.dat", &in));
  CInpZipFile copy;
  ASSERT_TRUE(open(copy, "copy.dat"));
  for (std::uint16_t key : {kKey, std::uint16_t(kKey + 1)}) {
    CoreLib::HeapBuffer a, b;
    ASSERT_TRUE(in.readComponent(in.findComponent(key), a));
    ASSERT_TRUE(copy.readComponent(copy.findComponent(key), b));
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size()), 0);
  }
  // Reloading from the copy reads all 120 words and ends the tie to the file.
  ASSERT_TRUE(part->reload(copy));
  EXPECT_FALSE(part->isStored());
  EXPECT_EQ(part->getFoundCount(), 120);
  EXPECT_EQ(part->getLanguage(), CoreLib::LangEnglish);
}

TEST_F(ResultStorage, StoredStressStandsOnlyOnAVowel) {
  FixedList list;
  list.add({"кот"_w, 1});
  // Position 0 in "кот" is the consonant "к", so the stress reads back as undetermined.
  list.add({"кот"_w, 0});   // no vowel there
  list.add({"ёлка"_w, 3});  // behind the ё: the ё keeps it
  list.setImmediate(true);
  list.restartSearch();
  ASSERT_TRUE(write(list, "stress.dat"));
  CInpZipFile in;
  ASSERT_TRUE(open(in, "stress.dat"));
  CoreLib::CPtr<ResultWords> back = storedList();
  ASSERT_TRUE(back->readFromContainer(in, kKey));
  EXPECT_EQ(back->getFoundWord(0).accent, 1);
  EXPECT_EQ(back->getFoundWord(1).accent, CoreLib::kStressUndetermined);
  EXPECT_EQ(back->getFoundWord(2).accent, 3);
}

TEST_F(ResultStorage, ListsThatCannotBeStoredAreNotWritten) {
  FixedList empty;
  empty.setImmediate(true);
  empty.restartSearch();
  EXPECT_FALSE(write(empty, "empty.dat"));
  FixedList control;
  // Byte 0x01 may not appear in a stored word, so the list is not written.
  control.add({"a\x01z", 0});  // a byte the coding needs for its counts
  control.setImmediate(true);
  control.restartSearch();
  EXPECT_FALSE(write(control, "control.dat"));
}

TEST_F(ResultStorage, DamagedComponentsLeaveTheListEmpty) {
  FixedList list;
  fill(list, 20);
  ASSERT_TRUE(write(list, "good.dat"));
  std::string t, r;
  readStored("good.dat", t, r);
  ASSERT_FALSE(HasFatalFailure());

  struct Case {
    const char* name;
    std::string texts, records;
  } cases[] = {
      {"threshold1", t.substr(0, 8) + '\x01' + t.substr(9), r},
      {"count0", std::string(4, '\0') + t.substr(4), r},
      {"shorttexts", t.substr(0, t.size() / 2), r},
      {"badness16", t, r.substr(0, 2) + '\x10' + r.substr(3)},
      {"frequency9", t, r.substr(0, 3) + '\x09' + r.substr(4)},
      {"nolanguage", t, r.substr(0, r.size() - 1)},
      {"badlanguage", t, r.substr(0, r.size() - 1) + '\x09'},
      {"norecords", t, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = std::string(c.name) + ".dat";
    {
      COutZipFile out;
      ASSERT_TRUE(out.open(dir.path16(file), HistoryFileSignature));
      out.beginComponent(kKey);
      out.write(c.texts.data(), std::uint32_t(c.texts.size()));
      if (!c.records.empty()) {
        out.beginComponent(kKey + 1);
        out.write(c.records.data(), std::uint32_t(c.records.size()));
      }
      out.close();
    }
    CInpZipFile in;
    ASSERT_TRUE(open(in, file));
    CoreLib::CPtr<ResultWords> back = storedList();
    EXPECT_FALSE(back->readFromContainer(in, kKey));
    EXPECT_EQ(back->getFoundCount(), 0);
    // A failed read frees everything it allocated as well as the words.
    EXPECT_EQ(back->arena().totalBytes(), 0);
  }
}

// The selected words follow a search result: words move between the two lists.
TEST_F(ResultStorage, WordsMoveBetweenASearchAndItsSelectedWords) {
  FixedList search;
  search.add({"кот"_w, 1, PartOfSpeechClass::noun, 0});
  search.add({"рот"_w, 1, PartOfSpeechClass::noun, 1});
  search.add({"ход"_w, 1, PartOfSpeechClass::noun, 2});
  search.setImmediate(true);
  search.setBadnessRange({0, 2});
  search.setSortOrder(SortOrder(WordField::word, 0), true);
  search.restartSearch();
  ASSERT_EQ(search.getCount(), 3);

  CoreLib::CPtr<ResultWords> selected = storedList();
  selected->setImmediate(true);
  selected->setLanguage(CoreLib::LangRussian);
  // Linking makes the search take the selected list's language, and linking the same list again
  // returns false.
  ASSERT_TRUE(search.setNextList(selected.get()));
  EXPECT_EQ(search.getLanguage(), CoreLib::LangRussian);
  EXPECT_EQ(selected->getLinked(), &search);
  EXPECT_FALSE(search.setNextList(selected.get()));

  CoreLib::Array<int> indexes;
  indexes.add(1);  // "рот"
  int lowest = 1;
  // Moves the shown words at the given indexes into the selected list; lowest is passed by
  // reference.
  EXPECT_EQ(search.removeShownWords(indexes, lowest), 1);
  EXPECT_EQ(search.getFoundCount(), 2);
  ASSERT_EQ(selected->getFoundCount(), 1);
  EXPECT_STREQ(selected->getFoundWord(0).c_str(), "рот"_w);
  EXPECT_EQ(selected->getFoundWord(0).getBadness(), 1);
  EXPECT_TRUE(search.findInSorted(search.getShownWord(0)) == false);

  // Back again: it still passes the search's filters, so the search has it again.
  indexes.removeAll();
  indexes.add(0);
  EXPECT_EQ(selected->removeShownWords(indexes, lowest), 1);
  EXPECT_EQ(selected->getFoundCount(), 0);
  EXPECT_EQ(search.getFoundCount(), 3);

  // A typed word (badness unknown) takes the search's data for it and leaves the search.
  ResultWord typed;
  // Badness 15 and class 8 are the unknown values; addWord replaces them with the search's data
  // for the same word, badness 2 and a noun, and takes that word out of the search.
  typed.init("ход"_w, 1, PartOfSpeechClass::any, 15, 8);
  ASSERT_TRUE(search.addWord(typed));
  ASSERT_EQ(selected->getFoundCount(), 1);
  EXPECT_EQ(selected->getFoundWord(0).getBadness(), 2);
  EXPECT_EQ(selected->getFoundWord(0).partOfSpeech, PartOfSpeechClass::noun);
  EXPECT_EQ(search.getFoundCount(), 2);
  EXPECT_TRUE(search.findInSorted(selected->getFoundWord(0)));
  EXPECT_FALSE(search.addWord(selected->getFoundWord(0)));  // already selected

  // Searched again for perfect rhymes only, the search would not keep "ход": given back,
  // it does not return there.
  search.setBadnessRange({0, 0});
  search.restartSearch();
  ASSERT_EQ(search.getFoundCount(), 1);
  indexes.removeAll();
  indexes.add(0);
  EXPECT_EQ(selected->removeShownWords(indexes, lowest), 1);
  EXPECT_EQ(selected->getFoundCount(), 0);
  EXPECT_EQ(search.getFoundCount(), 1);

  // The selected list cannot link back to its search; clearing the search's link also clears the
  // selected list's side.
  EXPECT_THROW(selected->setNextList(&search), std::invalid_argument);
  ASSERT_TRUE(search.setNextList(nullptr));
  EXPECT_FALSE(selected->hasLinked());
}

TEST_F(ResultStorage, ListsOfDifferentLanguagesDoNotLink) {
  FixedList search;
  search.setLanguage(CoreLib::LangEnglish);
  CoreLib::CPtr<ResultWords> selected = storedList();
  selected->setLanguage(CoreLib::LangRussian);
  EXPECT_FALSE(search.setNextList(selected.get()));
  EXPECT_FALSE(search.hasNext());
  FixedList other;
  // Only a stored list can be linked after a search; a FixedList throws.
  EXPECT_THROW(search.setNextList(&other), std::invalid_argument);  // not a stored list
  ResultWord w;
  w.init("кот"_w, 1, 0, 0, 0);
  EXPECT_THROW(search.addWord(w), std::invalid_argument);  // no next list
}

// A stored list is all there is: a filter wider than its words never clears it.
TEST_F(ResultStorage, AStoredListKeepsItsWordsUnderAnyFilter) {
  FixedList list;
  fill(list, 10);
  ASSERT_TRUE(write(list, "keep.dat"));
  CInpZipFile in;
  ASSERT_TRUE(open(in, "keep.dat"));
  CoreLib::CPtr<ResultWords> stored = storedList();
  ASSERT_TRUE(stored->readFromContainer(in, kKey));
  stored->setImmediate(true);
  // A syllable filter narrower than the stored words leaves the found count at 10.
  stored->setSyllableRange(0, 5);
  EXPECT_EQ(stored->getFoundCount(), 10);
  EXPECT_GT(stored->getCount(), 0);
}

namespace {

class OneFormList : public ResultWords {
 public:
  // Adds one word carrying a FormAndLemma source and one plain word, then builds the shown list
  // from them.
  bool search() override {
    DictLib::Form form(CoreLib::WordT<CoreLib::StrT<31>>("коты"_w, 1),
                       DGramInfo(0, grammemeBit(5) | grammemeBit(40)));
    // Lemma id 0x123456 and form index 7 reappear as the stored form id.
    CoreLib::CPtr<FormAndLemma> source(new FormAndLemma(form, LemmaRecord(), 0x123456, 7));
    // Frequency class 3 and badness 1, as read back below.
    addFoundWord(ResultWord(*source, 3, 1));
    ResultWord plain;
    plain.init("мяу"_w, 1, PartOfSpeechClass::syntactic, 2, 4);
    addFoundWord(plain);
    return rebuildShownList();
  }
};

}  // namespace

TEST_F(ResultStorage, AWordsFormTravelsWithIt) {
  OneFormList list;
  list.setImmediate(true);
  list.setBadnessRange({0, 15});
  list.restartSearch();
  ASSERT_TRUE(write(list, "forms.dat"));
  CInpZipFile in;
  ASSERT_TRUE(open(in, "forms.dat"));
  CoreLib::CPtr<ResultWords> back = storedList();
  ASSERT_TRUE(back->readFromContainer(in, kKey));
  ASSERT_EQ(back->getFoundCount(), 2);
  CoreLib::CPtr<FormAndLemma> form = back->getFoundWord(0).getFormAndLemma();
  ASSERT_TRUE(form);
  EXPECT_STREQ(form->c_str(), "коты"_w);
  EXPECT_EQ(form->accent, 1);
  EXPECT_EQ(form->gramInfo, DGramInfo(0, grammemeBit(5) | grammemeBit(40)));
  EXPECT_EQ(form->lemmaId, 0x123456u);
  EXPECT_EQ(form->formIndex, 7);
  EXPECT_TRUE(form->lemma.isEmpty());
  EXPECT_EQ(back->getFoundWord(0).getBadness(), 1);
  EXPECT_EQ(back->getFoundWord(0).getFrequencyClass(), 3);
  EXPECT_FALSE(back->getFoundWord(1).hasSource());
  EXPECT_EQ(back->getFoundWord(1).partOfSpeech, PartOfSpeechClass::syntactic);
}

// The stored form, field by field: other programs of the suite read these components.
TEST_F(ResultStorage, TheStoredComponentsHoldTheirFieldsInOrder) {
  OneFormList list;
  list.setImmediate(true);
  list.setBadnessRange({0, 15});
  // Ukrainian is stored as the language byte 2, the last byte of the records.
  list.setLanguage(CoreLib::LangUkrainian);
  list.restartSearch();
  ASSERT_TRUE(write(list, "layout.dat"));
  std::string texts, records;
  readStored("layout.dat", texts, records);
  ASSERT_FALSE(HasFatalFailure());

  // Total 5 + 4, count 2, the smallest byte ("к", 0xEA), then the texts, which share no
  // start and so stand whole.
  const std::string expectedTexts =
      std::string("\x09\0\0\0\x02\0\0\0\xEA", 9) + "коты"_w + '\0' + "мяу"_w + '\0';
  // The total 9 is the byte length of both texts with their terminators, 5 + 4.
  EXPECT_EQ(texts, expectedTexts);

  // Stress, class, badness, frequency, lemma code; with a source its grammemes and form
  // id (lemma id low, form index high); the language after the last record.
  const std::string expectedRecords =
      std::string("\x01\x00\x01\x03\x00", 5) + std::string("\x20\0\0\0\0\x01\0\0", 8) +
      std::string("\x56\x34\x12\x07", 4) + std::string("\x01\x09\x02\x04\xFF", 5) + '\x02';
  // Grammeme 5 sets bit 5 of the first grammeme byte (0x20) and grammeme 40 sets bit 0 of the
  // sixth byte (0x01); then come the lemma id 0x123456 in three little-endian bytes and form index
  // 7. The second word has class 9, badness 2, frequency class 4 and lemma code 0xFF, and is
  // stored with no source fields.
  EXPECT_EQ(records, expectedRecords);
}
