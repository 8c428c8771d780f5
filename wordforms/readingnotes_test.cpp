// Readings printed alike in a list of found words, told apart by the first form in which
// their paradigms differ.
#include "wordforms/ReadingNotes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "morphology/lemmatest_util.h"
#include "platform/Encoding.h"

namespace {

std::string cp(const std::string& utf8Text) { return Platform::utf8ToCp1251(utf8Text); }

std::string typed(const DictLib::Form& f) {
  const CoreLib::WordT<CoreLib::StrEx> w(f.c_str(), f.accent);
  const CoreLib::StrEx marked = w.toMarkedText(true);
  return Platform::cp1251ToUtf8({marked.c_str(), std::size_t(marked.length())});
}

// Two readings of "ветер" that part only at the genitive plural, a third that parts at the
// dictionary form itself (so it is printed otherwise), and "ветр" alone.
const char kLemmas[] =
    "= 3\n"
    "ве'тер\tС мр,ед,им,но\nве'тра\tС мр,ед,рд,но\nве'тры\tС мр,мн,им,но\nве'тров\tС мр,мн,рд,но\n"
    "= 3\n"
    "ве'тер\tС мр,ед,им,но\nве'тра\tС мр,ед,рд,но\nве'тры\tС мр,мн,им,но\nветро'в\tС мр,мн,рд,но\n"
    "= 7\n"
    "ветер\tС мр,ед,им,но\nве'тра\tС мр,ед,рд,но\n";

TEST(ReadingNotes, ReadingsPrintedAlikeNameTheirFirstDifferentForm) {
  CoreLib::setLanguage(CoreLib::LangRussian);
  CoreLib::setCurrentAlphabet(CoreLib::LangRussian);
  morphtest::TempDir dir;
  const std::string list = dir.path("lemmas.txt");
  std::ofstream(list, std::ios::binary) << kLemmas;
  auto dict = morphtest::buildSearchDictionary(dir, {list});

  DictLib::Lemmas search(*dict, DictLib::Lemmas::Borrowed{});
  DictLib::Form word;
  word.assign(cp("ветер").c_str());
  ASSERT_TRUE(search.searchWord(word, 0));
  ASSERT_EQ(search.count(), 3);
  std::vector<const DictLib::FormAndLemma*> rows;
  for (int i = 0; i < search.count(); ++i) rows.push_back(&search.formAt(i));

  const std::vector<DictLib::Form> notes = DictLib::distinguishingForms(*dict, rows);
  ASSERT_EQ(notes.size(), 3u);
  std::vector<std::string> told;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i]->accent < 0) {
      EXPECT_TRUE(notes[i].isEmpty()) << "the unstressed row is printed otherwise";
      continue;
    }
    ASSERT_FALSE(notes[i].isEmpty());
    told.push_back(typed(notes[i]));
  }
  std::sort(told.begin(), told.end());
  EXPECT_EQ(told, (std::vector<std::string>{"ве'тров", "ветро'в"}));

  // A row alone in the list needs no note.
  EXPECT_TRUE(DictLib::distinguishingForms(*dict, {rows[0]}).front().isEmpty());
}

}  // namespace
