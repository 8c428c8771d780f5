#include "hook/ChordDetector.h"

#include <gtest/gtest.h>

namespace LyrvaneHook {
namespace {

struct Press {
  ChordKey key;
  bool ctrl;
  std::uint32_t time;
};

struct Case {
  const char* name;
  std::vector<Press> presses;
  Chord last;  // what the last press gives
};

TEST(ChordDetector, RecognisesTwoPressesOfTheSameChord) {
  const Case cases[] = {
      {"Ctrl+C twice", {{ChordKey::c, true, 100}, {ChordKey::c, true, 300}}, Chord::ctrlCc},
      {"Ctrl+Insert twice",
       {{ChordKey::insert, true, 100}, {ChordKey::insert, true, 300}},
       Chord::ctrlInsIns},
      {"the second press too late",
       {{ChordKey::c, true, 100}, {ChordKey::c, true, 100 + ChordDetector::kMaxIntervalMs + 1}},
       Chord::none},
      {"just in time",
       {{ChordKey::c, true, 100}, {ChordKey::c, true, 100 + ChordDetector::kMaxIntervalMs}},
       Chord::ctrlCc},
      {"Control released before the second",
       {{ChordKey::c, true, 100}, {ChordKey::c, false, 200}},
       Chord::none},
      {"another key between",
       {{ChordKey::c, true, 100}, {ChordKey::other, true, 150}, {ChordKey::c, true, 200}},
       Chord::none},
      {"two different chords",
       {{ChordKey::c, true, 100}, {ChordKey::insert, true, 200}},
       Chord::none},
      {"a third press does not fire again",
       {{ChordKey::c, true, 100}, {ChordKey::c, true, 200}, {ChordKey::c, true, 300}},
       Chord::none},
      {"the fourth press completes a new pair",
       {{ChordKey::c, true, 100},
        {ChordKey::c, true, 200},
        {ChordKey::c, true, 300},
        {ChordKey::c, true, 400}},
       Chord::ctrlCc},
      {"server time wrapping between the presses",
       {{ChordKey::c, true, 0xFFFFFF00u}, {ChordKey::c, true, 0x40}},
       Chord::ctrlCc},
  };
  for (const Case& c : cases) {
    ChordDetector d;
    Chord got = Chord::none;
    for (const Press& p : c.presses) got = d.press(p.key, p.ctrl, p.time);
    EXPECT_EQ(got, c.last) << c.name;
  }
}

}  // namespace
}  // namespace LyrvaneHook
