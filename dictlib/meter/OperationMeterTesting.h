// A progress display for tests and fuzz walks: it shows nothing and lets every operation
// go on. Test meters derive from it and override only the calls they watch.
//
// Include from tests and fuzz targets only.
#pragma once

#include "dictlib/meter/OperationMeter.h"

namespace DictLib::MeterTesting {

class SilentMeter : public COperationMeter {
 public:
  // With `everyStep` the time limit between reports is lifted, so each step is reported.
  explicit SilentMeter(bool everyStep = false) {
    if (everyStep) setMinInterval(0);
  }

 protected:
  bool onStart() override { return true; }
  void onEnd() override {}
  bool onRangeChanged() override { return true; }
  bool onPositionChanged() override { return true; }
  bool onTextChanged() override { return true; }
  bool onTitleChanged() override { return true; }
};

}  // namespace DictLib::MeterTesting
