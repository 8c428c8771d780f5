#include "hook/ChordDetector.h"

namespace LyrvaneHook {

Chord ChordDetector::press(ChordKey key, bool ctrlOnly, std::uint32_t timeMs) {
  if (key == ChordKey::other || !ctrlOnly) {
    _last = ChordKey::other;
    return Chord::none;
  }
  // Server time wraps every 49 days; unsigned subtraction keeps the interval right.
  if (_last == key && std::uint32_t(timeMs - _lastTime) <= kMaxIntervalMs) {
    // A third press starts a new pair rather than firing again.
    _last = ChordKey::other;
    return key == ChordKey::c ? Chord::ctrlCc : Chord::ctrlInsIns;
  }
  _last = key;
  _lastTime = timeMs;
  return Chord::none;
}

}  // namespace LyrvaneHook
