/*
 * Tests ResultParameters: its defaults, the exact bytes of its stored record, a round trip, range
 * checks on writing and reading, and how its setters report changes. writeRecord stores parameters
 * in component 7 of a temporary container file and returns that component's raw bytes; readRecord
 * stores given raw bytes in component 7 and reads parameters back from them. Together they let a
 * test patch single bytes of a real record before reading it.
 */
#include "dictlib/results/ResultParameters.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "dictlib/container/InpZipFile.h"
#include "dictlib/container/OutZipFile.h"
#include "dictlib/container/ziptest_util.h"

using namespace DictLib;

namespace {

// The same signature is passed when each file is written and when it is opened again for reading.
constexpr std::uint32_t kSignature = 0x02931AFE;

std::vector<std::uint8_t> writeRecord(const ziptest::TempDir& dir,
                                      const ResultParameters& parameters) {
  const std::u16string path = dir.path16("params.dat");
  {
    COutZipFile out;
    EXPECT_TRUE(out.open(path, kSignature));
    EXPECT_TRUE(out.beginComponent(7));
    EXPECT_TRUE(parameters.write(out));
    out.close();
  }
  CInpZipFile in;
  CoreLib::HeapBuffer buffer;
  EXPECT_TRUE(in.open(path, kSignature));
  // findComponent must be given the key used in beginComponent.
  EXPECT_TRUE(in.readComponent(in.findComponent(7), buffer));
  return std::vector<std::uint8_t>(buffer.data(), buffer.data() + buffer.size());
}

bool readRecord(const ziptest::TempDir& dir, const std::vector<std::uint8_t>& bytes,
                ResultParameters& parameters) {
  const std::u16string path = dir.path16("raw.dat");
  {
    COutZipFile out;
    EXPECT_TRUE(out.open(path, kSignature));
    EXPECT_TRUE(out.beginComponent(7));
    // The bytes are stored without any check, so a damaged record reaches ResultParameters::read
    // as it is.
    out.write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    out.close();
  }
  CInpZipFile in;
  EXPECT_TRUE(in.open(path, kSignature));
  // Positions the reader at the component's start so that read consumes the record from its first
  // byte.
  EXPECT_TRUE(in.selectComponent(in.findComponent(7)));
  return parameters.read(in);
}

}  // namespace

TEST(ResultParameters, DefaultsAreTheBoundsAndThePartOfSpeechOrder) {
  ResultParameters p;
  EXPECT_EQ(p.sortOrder, SortOrder(WordField::partOfSpeech, 0));
  EXPECT_TRUE(p.ascending);
  EXPECT_EQ(p.syllables, IntRange(1, 15));
  EXPECT_EQ(p.partOfSpeech, PartOfSpeechClass::any);
  EXPECT_EQ(p.badness, ByteRange(0, 15));
  EXPECT_EQ(p.frequency, ByteRange(0, 8));
  EXPECT_EQ(p.gramFilter.partOfSpeech, 255);
  EXPECT_FALSE(p.hasRangeOutOfBounds());
}

TEST(ResultParameters, DefaultRecordIsExactly28Bytes) {
  ziptest::TempDir dir;
  // Offsets: sort order 0..2, syllables 3..10 as two 4-byte little-endian ints, part of speech 11,
  // truncated 12, badness 13..14, variants 15, frequency 16..17, grammatical filter 18..26,
  // initial form 27: 3 + 8 + 2 + 2 + 1 + 2 + 9 + 1 = 28.
  const std::vector<std::uint8_t> expected = {
      2,   0,  1,                 // sort key "part of speech", from the word start, ascending
      1,   0,  0, 0,              // syllables 1..15
      15,  0,  0, 0,              //
      11,  0,                     // any part of speech, not truncated
      0,   15,                    // badness 0..15
      0,                          // no variants
      0,   8,                     // frequency classes 0..8
      255,                        // no grammatical filter
      0,   0,  0, 0, 0, 0, 0, 0,  //
      0,                          // not only initial forms
  };
  ASSERT_EQ(expected.size(), 28u);
  EXPECT_EQ(writeRecord(dir, ResultParameters()), expected);
}

TEST(ResultParameters, RecordRoundTripsFieldByField) {
  ziptest::TempDir dir;
  ResultParameters p;
  p.setSortOrder(SortOrder(WordField::word, 1));
  p.setAscending(false);
  p.setSyllableRange(2, 9);
  p.setBadnessRange(1, 3);
  p.setFrequencyRange(2, 3);
  p.setVariants(true);
  // Setting the filter also sets partOfSpeech, which is checked after the round trip.
  p.setGramFilter(DGramInfo(0, grammemeBit(32) | grammemeBit(63)));
  // truncated and initialForm are plain fields set without a setter.
  p.truncated = 1;
  p.initialForm = true;
  ResultParameters back;
  EXPECT_TRUE(readRecord(dir, writeRecord(dir, p), back));
  EXPECT_EQ(back.sortOrder, p.sortOrder);
  EXPECT_EQ(back.ascending, false);
  EXPECT_EQ(back.syllables, IntRange(2, 9));
  EXPECT_EQ(back.badness, ByteRange(1, 3));
  EXPECT_EQ(back.frequency, ByteRange(2, 3));
  EXPECT_TRUE(back.variants);
  EXPECT_EQ(back.gramFilter, p.gramFilter);
  EXPECT_EQ(back.partOfSpeech, PartOfSpeechClass::properNoun);  // toponym
  EXPECT_EQ(back.truncated, 1);
  EXPECT_TRUE(back.initialForm);
}

TEST(ResultParameters, RangesOutOfBounds) {
  ziptest::TempDir dir;
  ResultParameters p;
  p.setBadnessRange(0, 16);
  EXPECT_TRUE(p.hasRangeOutOfBounds());
  COutZipFile out;
  ASSERT_TRUE(out.open(dir.path16("bad.dat"), kSignature));
  ASSERT_TRUE(out.beginComponent(1));
  // A range beyond its bounds makes write throw rather than store it.
  EXPECT_THROW(p.write(out), std::invalid_argument);
  out.abort();

  // Stored reversed ranges are ordered; a range beyond its bounds or a short record fails.
  std::vector<std::uint8_t> bytes = writeRecord(dir, ResultParameters());
  // Bytes 13 and 14 hold the badness bounds; storing 9 then 4 gives a reversed range that read
  // turns into 4..9.
  bytes[13] = 9;
  bytes[14] = 4;
  ResultParameters back;
  EXPECT_TRUE(readRecord(dir, bytes, back));
  EXPECT_EQ(back.badness, ByteRange(4, 9));
  // Byte 17 is the upper frequency bound; 9 exceeds the bound of 8, so read fails, yet the range
  // it read is left in place.
  bytes[17] = 9;
  EXPECT_FALSE(readRecord(dir, bytes, back));
  EXPECT_EQ(back.frequency, ByteRange(0, 9));
  // 20 bytes end inside the grammatical filter, so the read comes up short and fails.
  bytes.resize(20);
  EXPECT_FALSE(readRecord(dir, bytes, back));
}

TEST(ResultParameters, SettersReportChangesAndKeepTheFilterConsistent) {
  ResultParameters p;
  EXPECT_FALSE(p.setSortOrder(SortOrder(WordField::partOfSpeech, 0)));
  EXPECT_TRUE(p.setSortOrder(SortOrder(WordField::none, 0)));
  // With the key "none" a different from-end flag does not count as a change.
  EXPECT_FALSE(p.setSortOrder(SortOrder(WordField::none, 1)));
  EXPECT_FALSE(p.setSyllableRange(1, 15));
  EXPECT_TRUE(p.setSyllableRange(2, 15));

  // A filter with part-of-speech code 1 also sets the class to adjective; setting that same class
  // again keeps the filter's code.
  EXPECT_TRUE(p.setGramFilter(DGramInfo(1, 0)));  // an adjective
  EXPECT_EQ(p.partOfSpeech, PartOfSpeechClass::adjective);
  EXPECT_FALSE(p.setPartOfSpeech(PartOfSpeechClass::adjective));
  EXPECT_EQ(p.gramFilter.partOfSpeech, 1);
  // A different class clears the filter's part of speech, so the two never disagree.
  EXPECT_TRUE(p.setPartOfSpeech(PartOfSpeechClass::verb));
  EXPECT_EQ(p.gramFilter.partOfSpeech, DGramInfo::kNoPartOfSpeech);

  p.truncated = 1;
  // resetFilters also clears truncated and restores the default sort order.
  p.resetFilters();
  EXPECT_EQ(p.truncated, 0);
  EXPECT_EQ(p.sortOrder, SortOrder(WordField::partOfSpeech, 0));
}
