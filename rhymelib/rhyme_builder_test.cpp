// The rhyme-dictionary builder on small word lists: splitting, sharing, ordering, what it
// drops and how it counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "corelib/Alphabet.h"
#include "platform/Cp1251Literal.h"
#include "rhymelib/RhymeDictBuilder.h"
#include "rhymelib/RhymeRecords.h"

using namespace CoreLib::literals;
using namespace RhymeLib;
using Result = RhymeDictBuilder::AddResult;

namespace {

class RhymeBuilder : public ::testing::Test {
 protected:
  void SetUp() override { CoreLib::setLanguage(CoreLib::LangRussian); }

  Result add(const char* word, int accent, int cls = 0, int frequency = 4) {
    return builder.addWord(word, accent, cls, frequency);
  }

  RhymeDictBuilder builder;
};

}  // namespace

TEST_F(RhymeBuilder, WordsSharingAClausulaShareOneRecord) {
  EXPECT_EQ(add("кошка"_w, 1), Result::added);
  EXPECT_EQ(add("окошка"_w, 2), Result::added);
  EXPECT_EQ(add("морошка"_w, 3), Result::added);
  EXPECT_EQ(add("окошка"_w, 2, 0, 2), Result::duplicate);  // more frequent reading wins
  EXPECT_EQ(add("окошка"_w, 2, 2), Result::added);         // same word, another class
  EXPECT_EQ(add("да"_w, 1, 9), Result::added);
  EXPECT_EQ(add("вода"_w, 3), Result::added);
  EXPECT_EQ(add("берег"_w, 1), Result::added);  // two stresses: two records
  EXPECT_EQ(add("берег"_w, 3), Result::added);
  ASSERT_TRUE(builder.build());

  // Prefixes in alphabet order, the empty prefix first.
  std::vector<std::string> prefixes = {"", "б"_w, "бер"_w, "во"_w, "к"_w, "мор"_w, "ок"_w};
  EXPECT_EQ(builder.prefixes(), prefixes);

  // "да" and "вода" share the clausula "да"; records in interval order.
  std::vector<std::string> clausulas;
  for (const Rhyme& r : builder.records()) clausulas.push_back(r.clausula());
  std::vector<std::string> expected = {"да"_w, "ег"_w, "ерег"_w, "ошка"_w};
  EXPECT_EQ(clausulas, expected);

  const Rhyme& oshka = builder.records()[3];
  EXPECT_EQ(oshka.classMask(), 0x5);
  ASSERT_EQ(oshka.prefixes.getSize(), 4);
  EXPECT_EQ(oshka.prefixes[0].prefixIndex(), 4u);  // к
  EXPECT_EQ(oshka.prefixes[2].prefixIndex(), 6u);  // ок, class 0 with frequency class 2
  EXPECT_EQ(oshka.prefixes[2].frequencyClass(), 2);
  EXPECT_EQ(oshka.prefixes[3].partOfSpeech(), 2);
  const Rhyme& da = builder.records()[0];
  ASSERT_EQ(da.prefixes.getSize(), 2);
  EXPECT_EQ(da.classMask(), (1 << 0) | (1 << 9));

  const RhymeHeader& h = builder.header();
  EXPECT_EQ(h.rhymeCount, 4u);
  EXPECT_EQ(builder.wordCount(), 8u);  // word forms with their class
  EXPECT_EQ(h.formCount, 9u);
  EXPECT_EQ(h.lemmaCount, 6u);  // distinct spellings
  EXPECT_EQ(h.maxRhymeSylls, 2);
  EXPECT_EQ(h.maxWordSylls, 3);
  EXPECT_EQ(h.maxWordLength, 7);
  EXPECT_EQ(h.PrefixPerClausula.max, 4);
  EXPECT_EQ(h.ClausulaPerPrefix.max, 1);
  EXPECT_TRUE(h.isConsistent(builder.wordCount()));

  // Intervals: (1 syllable, а) "да", (1, е) "ег", (2, е) "ерег", (2, о) "ошка".
  const RhymeIntervals& index = builder.intervals();
  EXPECT_EQ(index.size(0, 0), 1u);
  EXPECT_EQ(index.size(0, 1), 1u);
  EXPECT_EQ(index.size(1, 1), 1u);
  EXPECT_EQ(index.size(1, 4), 1u);
  EXPECT_EQ(builder.blocks().size(), 4u);
  EXPECT_EQ(builder.classCounts()[0], 6u);
}

TEST_F(RhymeBuilder, AProperNounKeepsItsCapitalsInItsPrefix) {
  // Sources write names in lower case; the list shows the prefix as stored and capitalises
  // only a clausula that starts the name ("Ира"), so the capitals go into the prefix.
  EXPECT_EQ(add("бебко"_w, 4, 1), Result::added);
  EXPECT_EQ(add("молоко"_w, 5), Result::added);
  EXPECT_EQ(add("ростов-на-дону"_w, 13, 1), Result::added);
  EXPECT_EQ(add("ира"_w, 0, 1), Result::added);
  EXPECT_EQ(add("Бебко"_w, 4, 1), Result::duplicate);
  // A name spelled and stressed as a common word is listed once, as that word.
  EXPECT_EQ(add("сухой"_w, 3, 2), Result::added);
  EXPECT_EQ(add("сухой"_w, 3, 1), Result::added);
  ASSERT_TRUE(builder.build());
  EXPECT_EQ(builder.counts().namesAsWords, 1u);
  std::vector<std::string> prefixes = {"", "Беб"_w, "моло"_w, "Ростов-на-До"_w, "сух"_w};
  EXPECT_EQ(builder.prefixes(), prefixes);
  std::vector<std::string> clausulas;
  for (const Rhyme& r : builder.records()) clausulas.push_back(r.clausula());
  EXPECT_NE(std::find(clausulas.begin(), clausulas.end(), "ира"_w), clausulas.end());
}

TEST_F(RhymeBuilder, DropsWhatTheFormatCannotHoldAndCountsIt) {
  EXPECT_EQ(add("кошка"_w, 1), Result::added);
  EXPECT_EQ(add("кошка"_w, 0), Result::bad);        // not a vowel
  EXPECT_EQ(add("кошка"_w, 5), Result::bad);        // outside
  EXPECT_EQ(add("kошка"_w, 2), Result::bad);        // Latin letter
  EXPECT_EQ(add("кошка"_w, 1, 11), Result::bad);    // class "any"
  EXPECT_EQ(add("кошка"_w, 1, 0, 9), Result::bad);  // frequency class
  EXPECT_EQ(add("идёт"_w, 0), Result::bad);         // stress before "ё"
  EXPECT_EQ(add("трёхсот"_w, 5), Result::added);    // stress after "ё"
  std::string longWord(31, "а"_w[0]);
  EXPECT_EQ(add(longWord.c_str(), 0), Result::excluded);
  EXPECT_EQ(add("обороноспособность"_w, 2), Result::excluded);  // clausula of 16 letters
  EXPECT_EQ(add("аааааааа"_w, 0), Result::excluded);            // 8 syllables
  EXPECT_EQ(add("баааааааа"_w, 1), Result::excluded);
  EXPECT_EQ(add("баааааааа"_w, 2), Result::added);  // 7 syllables from the stress
  builder.addBadWord();
  ASSERT_TRUE(builder.build());
  const RhymeHeader& h = builder.header();
  EXPECT_EQ(h.formCount, 14u);
  EXPECT_EQ(h.badWordCount, 7u);
  EXPECT_EQ(h.excludedWordCount, 4u);
  EXPECT_EQ(h.rhymeCount, 3u);
  EXPECT_EQ(h.maxRhymeSylls, 7);
  EXPECT_TRUE(h.isConsistent(builder.wordCount()));
  const auto& c = builder.counts();
  EXPECT_EQ(c.tooLong, 1u);
  EXPECT_EQ(c.longClausula, 1u);
  EXPECT_EQ(c.manySyllables, 2u);
}

TEST_F(RhymeBuilder, MinimumPrefixCountDropsSmallRecords) {
  builder.setMinPrefixCount(2);
  add("кошка"_w, 1);
  add("окошка"_w, 2);
  add("вода"_w, 3);
  ASSERT_TRUE(builder.build());
  EXPECT_EQ(builder.header().rhymeCount, 1u);
  EXPECT_EQ(builder.header().minPrefixCount, 2);
  EXPECT_EQ(builder.header().excludedWordCount, 1u);
  EXPECT_EQ(builder.prefixes().size(), 2u);  // "в" is gone with its record

  RhymeDictBuilder empty;
  EXPECT_FALSE(empty.build());
}

TEST_F(RhymeBuilder, OverfullRecordKeepsTheMostFrequentEntries) {
  // 8200 distinct prefixes of one clausula: the 9 rarest go.
  for (int i = 0; i < 8200; ++i) {
    std::string prefix;
    for (int k = i; k > 0 || prefix.empty(); k /= 20)
      prefix += static_cast<char>("б"_w[0] + k % 20);
    std::string word = prefix + "ать"_w;
    builder.addWord(word, static_cast<int>(prefix.size()), 4, i < 8191 ? 3 : 8);
  }
  ASSERT_TRUE(builder.build());
  ASSERT_EQ(builder.records().size(), 1u);
  EXPECT_EQ(builder.records()[0].prefixes.getSize(), kMaxPrefixCount);
  for (const PrefixID& id : builder.records()[0].prefixes) EXPECT_EQ(id.frequencyClass(), 3);
  EXPECT_EQ(builder.counts().recordOverflow, 9u);
  EXPECT_EQ(builder.header().excludedWordCount, 9u);
}

TEST_F(RhymeBuilder, BlocksReadBackAsTheRecordsBuilt) {
  const char* words[] = {"мама"_w, "рама"_w, "яма"_w, "дама"_w, "мам"_w,  "сам"_w, "там"_w,
                         "нам"_w,  "вам"_w,  "дам"_w, "хлам"_w, "слон"_w, "он"_w,  "звон"_w};
  for (const char* w : words) {
    const char* a = std::strchr(w, "а"_w[0]);
    add(w, static_cast<int>((a ? a : std::strchr(w, "о"_w[0])) - w));
  }
  add("яма"_w, 2, 4);  // the record "ма" under two classes: 4-byte entries
  ASSERT_TRUE(builder.build());
  std::size_t next = 0;
  for (const std::string& block : builder.blocks()) {
    RhymeBlockReader reader;
    reader.start(reinterpret_cast<const std::uint8_t*>(block.data()),
                 static_cast<std::uint32_t>(block.size()),
                 static_cast<std::uint32_t>(builder.prefixes().size()));
    Rhyme r;
    while (reader.read(r)) {
      ASSERT_LT(next, builder.records().size());
      const Rhyme& expected = builder.records()[next++];
      EXPECT_STREQ(r.clausula(), expected.clausula());
      EXPECT_EQ(r.classMask(), expected.classMask());
      ASSERT_EQ(r.prefixes.getSize(), expected.prefixes.getSize());
      for (int i = 0; i < r.prefixes.getSize(); ++i)
        EXPECT_EQ(r.prefixes[i].value, expected.prefixes[i].value);
    }
    EXPECT_TRUE(reader.atEnd());
  }
  EXPECT_EQ(next, builder.records().size());
}
