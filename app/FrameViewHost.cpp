#include "app/FrameViewHost.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>

#include "app/MainFrame.h"
#include "controls/SuperTooltip.h"

namespace {

// A filter panel in a scroll area of its own: in a window too low for the whole panel its
// lower controls are reached by scrolling. The area is as wide as the panel, and wider by
// the scroll bar while that shows, so the panel is never cut at its side.
class PanelScroll : public QScrollArea {
 public:
  explicit PanelScroll(QWidget* panel) {
    setObjectName(QStringLiteral("panelScroll"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setWidget(panel);
  }
  QSize sizeHint() const override {
    QSize size = widget() ? widget()->sizeHint() : QSize(0, 0);
    if (NeedsBar()) size.rwidth() += verticalScrollBar()->sizeHint().width();
    return size;
  }
  QSize minimumSizeHint() const override { return QSize(sizeHint().width(), 0); }

 protected:
  // The panel asks for another size (its width grows with its longest choice once that is
  // known): the area asks the row for it in turn.
  bool viewportEvent(QEvent* e) override {
    if (e->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::viewportEvent(e);
  }
  void resizeEvent(QResizeEvent* e) override {
    QScrollArea::resizeEvent(e);
    // Taller or lower than the panel now: the width follows once the layout asks again.
    if (NeedsBar() != _bar) {
      _bar = !_bar;
      updateGeometry();
    }
  }

 private:
  // Judged by the heights alone, never by the scroll bar's state, which follows the width
  // given and would make the width swing.
  bool NeedsBar() const { return widget() && widget()->minimumSizeHint().height() > height(); }
  bool _bar = false;
};

}  // namespace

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

QString CFrameViewHost::GetDictionaryShortTitle(DictLib::DictType type) const {
  const CViewManager& views = _frame->GetViewManager();
  for (int i = 0; i < views.GetCount(); ++i)
    if (views.GetInfo(i).dictType == type) return views.GetInfo(i).shortName;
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
  QWidget* viewport = bar->parentWidget();
  auto* scroll = dynamic_cast<PanelScroll*>(viewport ? viewport->parentWidget() : nullptr);
  if (!scroll) {
    // A panel keeps the width its controls ask for; the views take the rest.
    scroll = new PanelScroll(bar);
    _panels->insertWidget(0, scroll);
    QObject::connect(bar, &QObject::destroyed, scroll, &QObject::deleteLater);
  }
  bar->setVisible(show);
  scroll->setVisible(show);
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
