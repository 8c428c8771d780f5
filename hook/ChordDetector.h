// Recognises a key chord pressed twice in a row (Ctrl+C, Ctrl+C) from the raw stream of
// key presses, without any window system, so the rules can be tested on their own.
#pragma once

#include <cstdint>

namespace LyrvaneHook {

enum class ChordKey { other, c, insert };
enum class Chord { none, ctrlCc, ctrlInsIns };

class ChordDetector {
 public:
  // The second press must follow the first within this time.
  static constexpr std::uint32_t kMaxIntervalMs = 600;

  // A key press: which key, whether Control was down (and no Alt, Shift or Super), and
  // the server time in milliseconds. Gives the chord the press completes, if any.
  Chord press(ChordKey key, bool ctrlOnly, std::uint32_t timeMs);
  void reset() { _last = ChordKey::other; }

 private:
  ChordKey _last = ChordKey::other;
  std::uint32_t _lastTime = 0;
};

}  // namespace LyrvaneHook
