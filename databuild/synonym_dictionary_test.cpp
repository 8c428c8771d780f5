// The synonym dictionary that data/build.sh made, read whole: the faults its builder once
// let through are gone. The thesaurus it was made from lies in the data cache beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "corelib/Letters.h"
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

// The texts of the elements `name` in an entry's XML (Windows-1251), without their inner
// elements' text (a word's label).
std::vector<std::string> elementTexts(const std::string& xml, const std::string& name) {
  std::vector<std::string> texts;
  const std::string open = "<" + name + ">";
  for (std::size_t at = 0; (at = xml.find(open, at)) != std::string::npos;) {
    at += open.size();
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
    // The thesaurus's own words, as it writes them.
    DataTools::MythesThesaurus t;
    ASSERT_TRUE(t.read(readAll(thesaurus)));
    for (const auto& h : t.headwords())
      for (const auto& line : h.lines)
        for (const auto& w : line.words)
          for (const std::string& word : wordsOf(Platform::utf8ToCp1251(w.text)))
            sourceWords.insert(word);
    // Our supplement's entries are written by hand: their headwords are ours.
    std::vector<DataTools::SupplementEntry> ours;
    std::string error;
    for (const auto& part :
         fs::directory_iterator(fs::path(LYRVANE_SOURCE_DIR) / "resources/synonyms")) {
      if (part.path().extension() != ".xml") continue;
      ASSERT_TRUE(DataTools::readSupplement(readAll(part.path()), ours, error)) << error;
    }
    for (const auto& e : ours) supplement.insert(folded(Platform::utf8ToCp1251(e.headword)));
  }

  // Every entry: its heading and the words of its senses (Windows-1251, marks kept).
  template <typename F>
  void forEachEntry(F&& f) {
    const int count = dict->getEntries().getCount();
    for (int i = 0; i < count; ++i) {
      const std::string xml = dict->getEntryXml(i).c_str();
      const std::vector<std::string> headings = elementTexts(xml, "Heading");
      if (headings.empty()) continue;
      std::vector<std::string> words = elementTexts(xml, "w");
      for (const std::string& a : elementTexts(xml, "ant")) words.push_back(a);
      f(headings.front(), words);
    }
  }

  bool fromThesaurus(const std::string& heading) const {
    return !supplement.count(folded(withoutMarks(heading)));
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
  std::set<std::string> sourceWords;
  std::set<std::string> supplement;
};

// A capital stands in a card only where the source wrote it: "рука об руку", not "рука ОБ
// руку"; "кроме того", not "кроме Того".
TEST_F(RealSynonymDictionary, NoCapitalThatTheSourceLacks) {
  std::vector<std::string> faults;
  forEachEntry([&](const std::string& heading, const std::vector<std::string>& words) {
    if (!fromThesaurus(heading)) return;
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
  forEachEntry([&](const std::string& heading, const std::vector<std::string>& words) {
    if (!fromThesaurus(heading)) return;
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

// No card lists its headword among its own words, and no damaged piece of the source
// reaches a card: "мног" (of "многолюдный") under людный, "вом объеме" and "нгда" under
// всё, the lines of "всегда" glued into the block "все".
TEST_F(RealSynonymDictionary, NoSelfSynonymAndNoDamagedLine) {
  std::vector<std::string> self;
  std::set<std::string> damaged;
  const std::set<std::string> pieces = {"мног",    "вом объеме", "вом объёме", "нгда",
                                        "спа что", "зся",        "издревле"};
  forEachEntry([&](const std::string& heading, const std::vector<std::string>& words) {
    const std::string head = folded(withoutMarks(heading));
    const std::string utf8Head = Platform::cp1251ToUtf8(withoutMarks(heading));
    for (const std::string& item : words) {
      const std::string plain = folded(withoutMarks(item));
      if (plain == head) self.push_back(Platform::cp1251ToUtf8(heading));
      if ((utf8Head == "людный" || utf8Head == "всё") &&
          pieces.count(Platform::cp1251ToUtf8(withoutMarks(item))))
        damaged.insert(utf8Head + ": " + Platform::cp1251ToUtf8(item));
    }
  });
  EXPECT_TRUE(self.empty()) << self.size() << " cards, the first: " << self.front();
  EXPECT_TRUE(damaged.empty()) << *damaged.begin();
}

}  // namespace
