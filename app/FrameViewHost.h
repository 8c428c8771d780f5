// The main frame as the dictionary views see it: the window around them, the place of
// their filter panels (at the left of the views), the dictionary list and switching, the
// clipboard and the questions to the user.
#pragma once

#include <QPointer>

#include "views/ViewHost.h"

class CMainFrame;
class QHBoxLayout;
class QWidget;

class CFrameViewHost : public IViewHost {
 public:
  // `panels` is the row that holds the views' stack: the panels go before it.
  CFrameViewHost(CMainFrame* frame, QHBoxLayout* panels);

  QWidget* GetMainWindow() override;
  bool IsActiveView(const CShellView* view) const override;
  QString GetDictionaryTitle(DictLib::DictType type) const override;
  bool SetViewAvailable(const CShellView* view, bool available) override;
  void ShowControlBar(QWidget* bar, bool show) override;
  QString GetClipboardText() override;
  bool SetClipboardText(const QString& text) override;
  void AppendDictionaryMenuItems(QMenu* menu) override;
  bool ActivateDictionaryByCommand(int command) override;
  void QueryInActiveView(const QString& text) override;
  bool ShowFromTray() override;

 private:
  CMainFrame* _frame;
  QHBoxLayout* _panels;
};
