#include "app/FrameViewHost.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>

#include "app/MainFrame.h"
#include "controls/SuperTooltip.h"

CFrameViewHost::CFrameViewHost(CMainFrame* frame, QHBoxLayout* panels)
    : _frame(frame), _panels(panels) {}

QWidget* CFrameViewHost::GetMainWindow() { return _frame; }

CXSuperTooltip* CFrameViewHost::GetSuperTooltip() { return &_frame->GetSuperTooltip(); }

void CFrameViewHost::HideSuperTooltip() { _frame->GetSuperTooltip().hide(); }

void CFrameViewHost::SetTooltipLinkHandler(std::function<void(const QString&)> handler) {
  _frame->SetTooltipLinkHandler(std::move(handler));
}

MenuCommandImages* CFrameViewHost::GetMenuImages() { return &_frame->GetMenuImages(); }

bool CFrameViewHost::IsActiveView(const CShellView* view) const {
  return view && _frame->GetViewManager().ActiveViewOrNull() == view;
}

QString CFrameViewHost::GetDictionaryTitle(DictLib::DictType type) const {
  const CViewManager& views = _frame->GetViewManager();
  for (int i = 0; i < views.GetCount(); ++i)
    if (views.GetInfo(i).dictType == type) return views.GetInfo(i).fullName;
  return {};
}

bool CFrameViewHost::SetViewAvailable(const CShellView* view, bool available) {
  CViewManager& views = _frame->GetViewManager();
  const int i = views.FindView(view);
  return i >= 0 && views.SetAvailable(i, available);
}

IViewList* CFrameViewHost::GetViewList() { return &_frame->GetViewManager(); }

CCommandRouter* CFrameViewHost::GetFrameRouter() { return &_frame->GetRouter(); }

void CFrameViewHost::ShowControlBar(QWidget* bar, bool show) {
  if (!bar) return;
  if (_panels->indexOf(bar) < 0) {
    // A panel keeps the width its controls ask for; the views take the rest.
    bar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    _panels->insertWidget(0, bar);
  }
  bar->setVisible(show);
}

bool CFrameViewHost::IsClipboardChordPending() const { return _frame->IsClipboardChordPending(); }

QString CFrameViewHost::GetClipboardText() { return CMainFrame::GetClipboardText(); }

bool CFrameViewHost::HasUpdateSite() const { return CMainFrame::HasUpdateSite(); }

bool CFrameViewHost::SetClipboardText(const QString& text) {
  return CMainFrame::SetClipboardText(text);
}

void CFrameViewHost::AppendDictionaryMenuItems(QMenu* menu) {
  const CViewManager& views = _frame->GetViewManager();
  for (int i = 0; i < views.GetCount(); ++i) {
    const DictViewInfo& row = views.GetInfo(i);
    if (!row.available || i == views.GetCurrentIndex()) continue;
    QAction* action = menu->addAction(row.fullName);
    action->setData(row.searchCommand);
  }
}

bool CFrameViewHost::ActivateDictionaryByCommand(int command) {
  CViewManager& views = _frame->GetViewManager();
  const int i = views.FindViewByCommand(command, true);
  if (i < 0) return false;
  const bool changed = views.ActivateView(i, false);
  _frame->UpdateTrayTip();
  return changed;
}

void CFrameViewHost::QueryInActiveView(const QString& text) { _frame->QueryInActiveView(text); }

void CFrameViewHost::ExecuteFrameCommand(int command) { _frame->GetRouter().Execute(command); }

void CFrameViewHost::PublishHookSwitches() { emit _frame->hookSwitchesChanged(); }

bool CFrameViewHost::ShowFromTray() { return _frame->ShowFromTray(); }
