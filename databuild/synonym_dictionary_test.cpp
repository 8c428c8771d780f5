// The synonym dictionary that data/build.sh made, read whole: a user meets only our
// supplement's entries and the thesaurus cards a review kept, and the faults the builder
// once let through are gone. The thesaurus lies in the data cache; the builder's faults
// are sought in what it writes of every one of the thesaurus's cards, so that a card a
// review keeps later is already checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "corelib/Letters.h"
#include "databuild/MorphReadings.h"
#include "databuild/MythesThesaurus.h"
#include "databuild/SynonymSource.h"
#include "morphology/Lemmas.h"
#include "morphology/MorphDict.h"
#include "platform/Encoding.h"
#include "platform/testing/RealData.h"
#include "semantics/SemanticDicts.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The texts of the elements `name` in an entry's XML (Windows-1251), with or without
// attributes (a homonym's number), without their inner elements' text (a word's label).
std::vector<std::string> elementTexts(const std::string& xml, const std::string& name) {
  std::vector<std::string> texts;
  const std::string open = "<" + name;
  for (std::size_t at = 0; (at = xml.find(open, at)) != std::string::npos;) {
    at += open.size();
    if (at >= xml.size() || (xml[at] != '>' && xml[at] != ' ')) continue;
    at = xml.find('>', at) + 1;
    texts.push_back(xml.substr(at, xml.find('<', at) - at));
  }
  return texts;
}

std::string withoutMarks(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '^'), text.end());
  return text;
}

// Lower case, "ё" as "е" (Windows-1251).
std::string folded(std::string text) {
  for (char& c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u == 0xA8 || u == 0xB8) u = 0xE5;
    if (u >= 0xC0 && u <= 0xDF) u += 0x20;
    c = static_cast<char>(u);
  }
  return text;
}

bool hasCapital(const std::string& text) {
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u == 0xA8 || (u >= 0xC0 && u <= 0xDF)) return true;
  }
  return false;
}

std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

class RealSynonymDictionary : public ::testing::Test {
 protected:
  void SetUp() override {
    LYRVANE_SKIP_WITHOUT_REAL_DATA("rus_synonyms_all.dic", "rus_morph.dic");
    const fs::path thesaurus =
        fs::path(LYRVANE_DATA_CACHE_DIR) / "mythes-ru/usr/share/mythes/th_ru_RU_v2.dat";
    if (!fs::exists(thesaurus))
      LYRVANE_SKIP_WITHOUT_REAL_DATA_BECAUSE(thesaurus.string() + " is not in the data cache");
    CoreLib::setLanguage(CoreLib::LangRussian);
    const fs::path bin = Platform::Testing::realDataFolder();
    dict = new SemanticsLib::SynonymDict;
    ASSERT_TRUE(dict->loadFromFile(Platform::utf8ToUtf16((bin / "rus_synonyms_all.dic").string())));
    morph = new DictLib::MorphDict;
    ASSERT_TRUE(morph->loadFromFile(Platform::utf8ToUtf16((bin / "rus_morph.dic").string())));
    thesaurusPath = thesaurus;
    // Our supplement's entries are written by hand: their headwords are ours.
    std::string error;
    for (const auto& part :
         fs::directory_iterator(fs::path(LYRVANE_SOURCE_DIR) / "resources/synonyms")) {
      if (part.path().extension() != ".xml") continue;
      ASSERT_TRUE(DataTools::readSupplement(readAll(part.path()), ours, error)) << error;
    }
    for (const auto& e : ours) supplement.insert(folded(Platform::utf8ToCp1251(e.headword)));
    ASSERT_TRUE(DataTools::readReview(
        readAll(fs::path(LYRVANE_SOURCE_DIR) / "data/thesaurus_review.tsv"), kept, error))
        << error;
  }

  // Every entry of an XML text (Windows-1251): its heading and the words of its senses
  // (marks kept).
  template <typename F>
  static void forEachEntryOf(const std::string& xml, F&& f) {
    const std::vector<std::string> headings = elementTexts(xml, "Heading");
    if (headings.empty()) return;
    std::vector<std::string> words = elementTexts(xml, "w");
    for (const std::string& a : elementTexts(xml, "ant")) words.push_back(a);
    f(headings.front(), words);
  }

  // Every entry of the built dictionary.
  template <typename F>
  void forEachEntry(F&& f) {
    const int count = static_cast<int>(dict->getEntryCount());
    for (int i = 0; i < count; ++i) forEachEntryOf(dict->getEntryXml(i).c_str(), f);
  }

  // Every card of the thesaurus as the builder writes it where a review keeps it, and the
  // thesaurus's own words as it writes them.
  template <typename F>
  void forEachThesaurusCard(F&& f) {
    DataTools::MythesThesaurus t;
    ASSERT_TRUE(t.read(readAll(thesaurusPath)));
    std::set<std::string> all;
    for (const auto& h : t.headwords()) {
      for (const auto& line : h.lines)
        for (const auto& w : line.words)
          for (const std::string& word : wordsOf(Platform::utf8ToCp1251(w.text)))
            sourceWords.insert(word);
      std::string text = h.headword.text;
      for (std::size_t at; (at = text.find("ё")) != std::string::npos;) text.replace(at, 2, "е");
      all.insert(text);
    }
    DataTools::MorphReadings readings(*morph);
    DataTools::SynonymSourceStats stats;
    const std::string xml = DataTools::makeSynonymSource(
        t, readings, "<DictDescription></DictDescription>", "s.xsl", all, stats);
    ASSERT_GT(stats.entries, 9000);
    for (std::size_t at = 0; (at = xml.find("<Entry>", at)) != std::string::npos;) {
      const std::size_t end = xml.find("</Entry>", at);
      forEachEntryOf(Platform::utf8ToCp1251(xml.substr(at, end - at)), f);
      at = end;
    }
  }

  // Whether the stress on `word` could have come from a form of another lexeme spelled
  // alike: two lexemes have that spelling and that stress (one record of the lexicon fits
  // both), and they are not one word's derivatives (an adverb and a short adjective, a noun
  // made of an adjective): a verb's form beside another word, or nouns alone.
  bool stressMayBeLent(const std::string& marked) {
    const std::size_t mark = marked.find('^');
    const std::string word = withoutMarks(marked);
    const int accent = static_cast<int>(mark) - 1;
    std::vector<std::pair<std::uint32_t, int>> stressedSo;  // lexeme, part of speech
    DictLib::Lemmas search(*morph, DictLib::Lemmas::Borrowed{});
    DictLib::Form query;
    query.assign(word.c_str());
    if (!search.searchWord(query, DictLib::LemmaFlag::yoVariants | DictLib::LemmaFlag::form))
      return false;
    for (int i = 0; i < search.count(); ++i) {
      const DictLib::FormAndLemma& f = search.formAt(i);
      if (folded(f.c_str()) != folded(word) || (hasCapital(f.c_str()) && !hasCapital(word)))
        continue;
      if (f.accent == accent) stressedSo.push_back({f.lemmaId, f.gramInfo.partOfSpeech});
    }
    // Parts of speech of the Russian table: noun 0, verb 2, gerund 19, infinitive 21.
    const auto verbal = [](int pos) { return pos == 2 || pos == 19 || pos == 21; };
    bool several = false, allNouns = true;
    for (const auto& a : stressedSo) {
      allNouns = allNouns && a.second == 0;
      for (const auto& b : stressedSo) {
        if (a.first == b.first) continue;
        several = true;
        if (verbal(a.second) != verbal(b.second)) return true;
      }
    }
    return several && allNouns;
  }

  CoreLib::CPtr<SemanticsLib::SynonymDict> dict;
  CoreLib::CPtr<DictLib::MorphDict> morph;
  fs::path thesaurusPath;
  std::set<std::string> sourceWords;
  std::vector<DataTools::SupplementEntry> ours;
  std::set<std::string> supplement;  // the supplement's headwords, folded (Windows-1251)
  std::set<std::string> kept;        // the headwords whose thesaurus cards a review kept
};

// A user meets no card of the thesaurus that no review kept: every card of the dictionary
// is one of our supplement's entries, word for word, or a card the review kept. The words
// are compared, not only the headword: a thesaurus card under a headword the supplement
// also has would pass a look at the headword alone.
TEST_F(RealSynonymDictionary, OnlyReviewedCards) {
  std::map<std::string, std::vector<std::vector<std::string>>> ourWords;  // headword -> entries
  for (const auto& e : ours)
    forEachEntryOf(Platform::utf8ToCp1251(e.xml),
                   [&](const std::string& heading, const std::vector<std::string>& words) {
                     ourWords[folded(withoutMarks(heading))].push_back(words);
                   });
  std::vector<std::string> unreviewed;
  int cards = 0;
  forEachEntry([&](const std::string& heading, const std::vector<std::string>& words) {
    ++cards;
    const std::string head = folded(withoutMarks(heading));
    const auto found = ourWords.find(head);
    const bool fromSupplement =
        found != ourWords.end() &&
        std::find(found->second.begin(), found->second.end(), words) != found->second.end();
    if (!fromSupplement && !kept.count(Platform::cp1251ToUtf8(withoutMarks(head))))
      unreviewed.push_back(Platform::cp1251ToUtf8(heading));
  });
  EXPECT_GE(cards, static_cast<int>(ours.size()));
  EXPECT_TRUE(unreviewed.empty()) << unreviewed.size()
                                  << " cards, the first: " << unreviewed.front();
}

// Every headword of the dictionary a user meets carries its stress, so that a typed stress
// chooses the reading: an unstressed "мука" answered "мука'" (flour) with the card of
// му́ка (torment) and no word that flour has none.
TEST_F(RealSynonymDictionary, EveryHeadwordIsStressed) {
  std::vector<std::string> unstressed;
  forEachEntry([&](const std::string& heading, const std::vector<std::string>&) {
    const bool yo = heading.find_first_of("\xA8\xB8") != std::string::npos;
    if (heading.find('^') == std::string::npos && !yo && heading.find(' ') == std::string::npos &&
        CoreLib::countVowels(heading.c_str()) >= 2)
      unstressed.push_back(Platform::cp1251ToUtf8(heading));
  });
  EXPECT_TRUE(unstressed.empty()) << unstressed.size()
                                  << " headwords, the first: " << unstressed.front();
}

// A capital stands in a card only where the source wrote it: "рука об руку", not "рука ОБ
// руку"; "кроме того", not "кроме Того".
TEST_F(RealSynonymDictionary, NoCapitalThatTheSourceLacks) {
  std::vector<std::string> faults;
  forEachThesaurusCard([&](const std::string& heading, const std::vector<std::string>& words) {
    for (const std::string& item : words)
      for (const std::string& w : wordsOf(withoutMarks(item)))
        if (hasCapital(w) && !sourceWords.count(w))
          faults.push_back(Platform::cp1251ToUtf8(heading + ": " + item));
  });
  EXPECT_TRUE(faults.empty()) << faults.size() << " words, the first: " << faults.front();
}

// A word is stressed only where its own reading is certain: no "пекло́" under зной, no
// "силу́", which the grammatical dictionary's other lexemes spelled alike lent.
TEST_F(RealSynonymDictionary, NoStressFromAnotherLexeme) {
  std::vector<std::string> faults;
  int stressed = 0;
  forEachThesaurusCard([&](const std::string& heading, const std::vector<std::string>& words) {
    std::vector<std::string> all = words;
    all.push_back(heading);
    for (const std::string& item : all) {
      const std::vector<std::string> parts = wordsOf(item);
      for (const std::string& w : parts) {
        if (w.find('^') == std::string::npos) continue;
        ++stressed;
        if (stressMayBeLent(w)) faults.push_back(Platform::cp1251ToUtf8(heading + ": " + item));
      }
    }
  });
  EXPECT_GT(stressed, 50000);
  EXPECT_TRUE(faults.empty()) << faults.size() << " words, the first: " << faults.front();
}

// No card lists its headword among its own words, neither ours nor the thesaurus's as the
// builder writes it, and no damaged piece of the source reaches a card: "мног" (of
// "многолюдный") under людный, "вом объеме" and "нгда" under всё, the lines of "всегда"
// glued into the block "все".
TEST_F(RealSynonymDictionary, NoSelfSynonymAndNoDamagedLine) {
  std::vector<std::string> self;
  std::set<std::string> damaged;
  const std::set<std::string> pieces = {"мног",    "вом объеме", "вом объёме", "нгда",
                                        "спа что", "зся",        "издревле"};
  const auto check = [&](const std::string& heading, const std::vector<std::string>& words) {
    const std::string head = folded(withoutMarks(heading));
    const std::string utf8Head = Platform::cp1251ToUtf8(withoutMarks(heading));
    for (const std::string& item : words) {
      const std::string plain = folded(withoutMarks(item));
      if (plain == head) self.push_back(Platform::cp1251ToUtf8(heading));
      if ((utf8Head == "людный" || utf8Head == "всё") &&
          pieces.count(Platform::cp1251ToUtf8(withoutMarks(item))))
        damaged.insert(utf8Head + ": " + Platform::cp1251ToUtf8(item));
    }
  };
  forEachEntry(check);
  forEachThesaurusCard(check);
  EXPECT_TRUE(self.empty()) << self.size() << " cards, the first: " << self.front();
  EXPECT_TRUE(damaged.empty()) << *damaged.begin();
}

}  // namespace
