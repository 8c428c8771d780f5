// Progress and cancellation of long operations. An operation advances the meter and stops
// when the meter says so; the display side (a dialog, a bar in a view) derives from the
// meter and answers its virtual calls. Reports are throttled here, so operations may call
// setPosition as often as they like.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "corelib/BufFile.h"
#include "dictlib/meter/PerfTimer.h"

namespace DictLib {

class COperationMeter {
 public:
  COperationMeter() = default;
  virtual ~COperationMeter() = default;
  COperationMeter(const COperationMeter&) = delete;
  COperationMeter& operator=(const COperationMeter&) = delete;

  // Sets the range of the operation and the least change worth reporting (total / parts,
  // at least 1). Starts an idle meter; on a running one only the total changes, and a
  // total the position has already reached ends the operation. False when refused.
  bool setRange(std::uint32_t total, int parts);
  // False when the position was not taken: unchanged, beyond the total, the meter idle,
  // or the display asked to stop.
  bool setPosition(std::int32_t position);
  // Finishes a running operation; false when idle.
  bool end();
  // Asks the running operation to stop; false when idle, already stopping or refused.
  bool cancel();

  bool setText(std::u16string_view text);
  bool setTitle(std::u16string_view title);
  bool setTextFromAnsi(std::string_view text);  // Windows-1251
  bool showLoadingFile(std::u16string_view path);
  bool showSavingPath(std::u16string_view path);
  // The same with the name (without its folder) of an open file.
  bool startFileLoad(const CoreLib::CBufFile& file) { return showLoadingFile(file.getFileName()); }
  bool showSavingFile(const CoreLib::CBufFile& file) { return showSavingPath(file.getFileName()); }

  std::uint32_t getTotal() const { return _total; }
  std::int32_t getPosition() const { return _position; }  // -1 while idle
  std::int32_t getLastReported() const { return _lastReported; }
  std::uint32_t getStep() const { return _step; }
  bool isRunning() const { return _position >= 0; }
  bool isStopRequested() const { return _stop; }
  // What long loops test between reports.
  bool shouldStop() const { return isRunning() && _stop; }
  const std::u16string& getTitle() const { return _title; }
  const std::u16string& getText() const { return _text; }
  std::uint32_t getMinInterval() const { return _minInterval; }

 protected:
  // The display side. False from onStart, onRangeChanged or onCancelRequest refuses;
  // false from onPositionChanged stops the operation.
  virtual bool onStart() = 0;
  virtual void onEnd() = 0;
  virtual bool onCancelRequest() { return false; }
  virtual bool onRangeChanged() = 0;
  virtual bool onPositionChanged() = 0;
  virtual bool onTextChanged() = 0;
  virtual bool onTitleChanged() = 0;

  // Milliseconds between two reports; 0 lifts the time limit.
  void setMinInterval(std::uint32_t ms) { _minInterval = ms; }

 private:
  bool _start();
  bool _takePosition(std::int32_t position);

  std::uint32_t _total = 0;
  std::int32_t _position = -1;
  std::int32_t _lastReported = -1;
  std::uint32_t _step = 0;
  bool _stop = false;
  std::u16string _title;
  std::u16string _text;
  std::uint32_t _minInterval = 100;
  PerfTimer _lastReportTime;
};

// Unwinds a cancelled operation to the place that started it.
class COperationException : public std::exception {
 public:
  const char* what() const noexcept override { return "operation cancelled"; }
};

[[noreturn]] void throwOperationException();

}  // namespace DictLib
