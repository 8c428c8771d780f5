#include "views/ViewMeter.h"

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
    case dialog:
      return std::make_unique<CProgressDlgMeterImp>(
          this, meterMainWindow ? meterMainWindow() : nullptr, true);
    case inputBar: {
      if (!meterView) return nullptr;
      auto bar = std::make_unique<CMenuBarMeterImp>(this, meterView, meterInputRect, 179);
      bar->textFromMeter = false;
      return bar;
    }
    case 0:
    case 2:
    case 3:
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

bool CViewMeter::onCancelRequest() { return !imp || imp->EndOnCancel(); }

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
