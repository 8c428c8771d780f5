#include "app/FrameViewHost.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>

#include "app/MainFrame.h"

CFrameViewHost::CFrameViewHost(CMainFrame* frame, QHBoxLayout* panels)
    : _frame(frame), _panels(panels) {}

QWidget* CFrameViewHost::GetMainWindow() { return _frame; }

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

void CFrameViewHost::ShowControlBar(QWidget* bar, bool show) {
  if (!bar) return;
  if (_panels->indexOf(bar) < 0) _panels->insertWidget(0, bar);
  bar->setVisible(show);
}

QString CFrameViewHost::GetClipboardText() { return CMainFrame::GetClipboardText(); }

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
    const int command = row.searchCommand;
    QObject::connect(action, &QAction::triggered, _frame,
                     [this, command] { _frame->GetRouter().Execute(command); });
  }
}

bool CFrameViewHost::ActivateDictionaryByCommand(int command) {
  return _frame->ActivateDictionaryByCommand(command);
}

void CFrameViewHost::QueryInActiveView(const QString& text) { _frame->QueryInActiveView(text); }

bool CFrameViewHost::ShowFromTray() { return _frame->ShowFromTray(); }
