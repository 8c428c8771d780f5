/*
 * Runs one operation at a time through the meter. setRange starts it, every position passes
 * through _takePosition, which decides what reaches the display, and end or a refused start leaves
 * the meter idle at position -1. A false answer from the display refuses the change, or for a
 * position puts the old one back.
 */
#include "dictlib/meter/OperationMeter.h"

#include "platform/Encoding.h"

namespace DictLib {

// A zero total is refused before anything else. Example: total 1000 in 20 parts gives a step of
// 50, and 10 in 100 parts gives 0, raised to 1.
bool COperationMeter::setRange(std::uint32_t total, int parts) {
  if (total == 0 || (isRunning() && total == _total)) return false;
  std::uint32_t oldTotal = _total;
  _total = total;
  _step = parts > 1 ? total / static_cast<std::uint32_t>(parts) : total;
  if (_step == 0) _step = 1;
  if (!isRunning()) return _start();
  if (static_cast<std::uint32_t>(_position) >= total) {
    end();
    return true;
  }
  if (!onRangeChanged()) {
    _total = oldTotal;
    return false;
  }
  return true;
}

bool COperationMeter::_start() {
  _lastReported = -1;
  _lastReportTime.clear();
  if (!onStart()) return false;
  _stop = false;
  _takePosition(0);
  return true;
}

bool COperationMeter::setPosition(std::int32_t position) {
  // An idle meter has no operation to report on; only a start moves it off -1.
  if (!isRunning()) return false;
  return _takePosition(position);
}

bool COperationMeter::_takePosition(std::int32_t p) {
  if (p < 0 || p == _position || static_cast<std::uint32_t>(p) > _total) return false;
  std::int32_t previous = _position;
  _position = p;
  // These are 64 bits so last + step cannot overflow. A report is worthwhile at a full step either
  // way from the last one, or at the total: with step 50 and 1000 last reported, 950 is reported
  // and 960 is not.
  std::int64_t last = _lastReported, step = _step, pos = p;
  bool worthwhile = last == -1 || pos >= last + step || pos + step <= last ||
                    static_cast<std::uint32_t>(p) == _total;
  if (!worthwhile) return true;
  PerfTimer now = PerfTimer::now();
  // Within the interval the position is kept and true returned; only the report is dropped.
  if (_minInterval != 0 && _lastReportTime.isSet() &&
      !(_lastReportTime + _minInterval).isBefore(now))
    return true;
  if (!onPositionChanged()) {
    _position = previous;
    return false;
  }
  _lastReported = p;
  _lastReportTime = now;
  return true;
}

bool COperationMeter::end() {
  if (!isRunning()) return false;
  // This reports the total as the last position, unless the position already is the total.
  if (_total > 0) _takePosition(static_cast<std::int32_t>(_total));
  setText(u"");
  _stop = false;
  onEnd();
  _lastReportTime.clear();
  _position = -1;
  _lastReported = -1;
  return true;
}

bool COperationMeter::cancel() {
  if (!isRunning() || _stop) return false;
  // The text is cleared even when the display then refuses the cancel.
  setText(u"");
  if (!onCancelRequest()) return false;
  _stop = true;
  return true;
}

bool COperationMeter::setText(std::u16string_view text) {
  if (text == _text) return false;
  _text = text;
  return onTextChanged();
}

bool COperationMeter::setTitle(std::u16string_view title) {
  if (title == _title) return false;
  _title = title;
  return onTitleChanged();
}

bool COperationMeter::setTextFromAnsi(std::string_view text) {
  return setText(Platform::cp1251ToUtf16(text));
}

// The path stays wide, so a name the 8-bit code page cannot hold is still shown whole.
bool COperationMeter::showLoadingFile(std::u16string_view path) {
  return setText(u"Loading from text-file '" + std::u16string(path) + u"'...");
}

bool COperationMeter::showSavingPath(std::u16string_view path) {
  return setText(u"Saving to text-file '" + std::u16string(path) + u"'...");
}

void throwOperationException() { throw COperationException(); }

}  // namespace DictLib
