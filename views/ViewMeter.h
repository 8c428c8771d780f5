// The progress meter of a view: the operation meter through which its dictionaries report
// long operations (loading, searching), shown by a display made on the first report and
// dropped when the operation ends.
#pragma once

#include <QRect>
#include <cstdint>
#include <functional>
#include <memory>

#include "controls/ProgressMeters.h"
#include "dictlib/meter/OperationMeter.h"

class QWidget;

class CViewMeter : public DictLib::COperationMeter {
 public:
  // How the meter shows an operation: not at all, in a progress dialog, or as a bar over
  // the word input (every view's).
  enum class Kind : std::uint8_t { none = 0, dialog = 1, inputBar = 4 };

  CViewMeter() = default;
  ~CViewMeter() override;

  // The display of `kind` (made when missing); null for a kind without one.
  IMeterImp* GetMeterImp();
  // Drops the display; false when there was none.
  bool DestroyMeterImp();
  IMeterImp* PeekMeterImp() const { return imp.get(); }
  // A value outside Kind is std::invalid_argument (when the display is made).
  Kind kind = Kind::inputBar;

 protected:
  bool onStart() override;
  void onEnd() override;
  bool onCancelRequest() override;
  bool onRangeChanged() override;
  bool onPositionChanged() override;
  bool onTextChanged() override;
  bool onTitleChanged() override;
  virtual std::unique_ptr<IMeterImp> CreateMeterImp();

  // Where the displays go: the view that holds the bar, the word input's rectangle and the
  // main window for the dialog. Set by the view.
  QWidget* meterView = nullptr;
  std::function<QRect()> meterInputRect;
  std::function<QWidget*()> meterMainWindow;

 private:
  std::unique_ptr<IMeterImp> imp;
};
