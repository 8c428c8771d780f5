#include "views/ViewMeter.h"

#include <QMetaObject>
#include <QWidget>
#include <stdexcept>

CViewMeter::~CViewMeter() { imp.reset(); }

IMeterImp* CViewMeter::GetMeterImp() {
  if (!imp) imp = CreateMeterImp();
  return imp.get();
}

bool CViewMeter::DestroyMeterImp() {
  if (!imp) return false;
  imp.reset();
  return true;
}

std::unique_ptr<IMeterImp> CViewMeter::CreateMeterImp() {
  switch (kind) {
    case Kind::dialog:
      return std::make_unique<CProgressDlgMeterImp>(
          this, meterMainWindow ? meterMainWindow() : nullptr, true);
    case Kind::inputBar: {
      if (!meterView) return nullptr;
      auto bar = std::make_unique<CMenuBarMeterImp>(this, meterView, meterInputRect);
      bar->textFromMeter = false;
      return bar;
    }
    case Kind::none:
      return nullptr;
    default:
      throw std::invalid_argument("CViewMeter: unknown display kind");
  }
}

bool CViewMeter::onStart() {
  IMeterImp* display = GetMeterImp();
  return !display || display->Start();
}

void CViewMeter::onEnd() {
  if (imp) imp->End();
  DestroyMeterImp();
}

bool CViewMeter::onCancelRequest() {
  if (!imp) return true;
  if (!meterView) return imp->EndOnCancel();
  // A click on the stop bar asks to stop from inside the bar's own mouse event: the bar is
  // taken down once that event is over, never under it (the toolkit still reads the widget
  // after its click handler returns). The display may be gone by then, with its run.
  IMeterImp* display = imp.get();
  QMetaObject::invokeMethod(
      meterView,
      [this, display] {
        if (imp.get() == display) imp->EndOnCancel();
      },
      Qt::QueuedConnection);
  return true;
}

bool CViewMeter::onRangeChanged() { return !imp || imp->UpdateRange(); }

bool CViewMeter::onPositionChanged() { return !imp || imp->UpdatePosition(); }

bool CViewMeter::onTextChanged() {
  IMeterImp* display = GetMeterImp();
  return !display || display->UpdateText();
}

bool CViewMeter::onTitleChanged() {
  IMeterImp* display = GetMeterImp();
  return !display || display->UpdateCaption();
}
