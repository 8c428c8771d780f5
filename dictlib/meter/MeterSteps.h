// Progress of one operation on an optional meter: steps that tell the operation to stop
// once the user has cancelled, and the end of the meter when the operation is done.
#pragma once

#include <cstdint>

#include "dictlib/meter/OperationMeter.h"

namespace DictLib {

class MeterRun {
 public:
  explicit MeterRun(COperationMeter* meter, bool endOnExit = true)
      : _meter(meter), _end(endOnExit) {}
  ~MeterRun() {
    if (_meter && _end) _meter->end();
  }
  MeterRun(const MeterRun&) = delete;
  MeterRun& operator=(const MeterRun&) = delete;

  // Moves the meter to `position`; false when the operation must stop: the user cancelled,
  // or the display refused the position. A position that is not taken because it is the
  // current one or lies beyond the total is no reason to stop.
  bool step(std::int32_t position) {
    if (!_meter) return true;
    if (!_meter->setPosition(position) && _meter->isRunning() &&
        position != _meter->getPosition() && position >= 0 &&
        static_cast<std::uint32_t>(position) <= _meter->getTotal())
      return false;
    return !_meter->shouldStop();
  }
  bool shouldStop() const { return _meter && _meter->shouldStop(); }
  void cancel() {
    if (_meter) _meter->cancel();
  }
  // Leaves the meter running when the operation returns.
  void keepRunning() { _end = false; }

 private:
  COperationMeter* _meter;
  bool _end;
};

}  // namespace DictLib
