// The main frame as the dictionary views see it: the window around them, the place of
// their filter panels (at the left of the views), the shared tooltip and menu images, the
// dictionary list and switching, the frame's commands, the clipboard and the questions to
// the user.
#pragma once

#include "views/ViewHost.h"

class CMainFrame;
class QHBoxLayout;
class QWidget;

class CFrameViewHost : public IViewHost {
 public:
  // `panels` is the row that holds the views' stack: the panels go before it.
  CFrameViewHost(CMainFrame* frame, QHBoxLayout* panels);

  QWidget* GetMainWindow() override;
  CXSuperTooltip* GetSuperTooltip() override;
  void HideSuperTooltip() override;
  void SetTooltipLinkHandler(std::function<void(const QString&)> handler) override;
  MenuCommandImages* GetMenuImages() override;
  bool IsActiveView(const CShellView* view) const override;
  QString GetDictionaryTitle(DictLib::DictType type) const override;
  QString GetDictionaryShortTitle(DictLib::DictType type) const override;
  bool SetViewAvailable(const CShellView* view, bool available) override;
  IViewList* GetViewList() override;
  CCommandRouter* GetFrameRouter() override;
  void ShowControlBar(QWidget* bar, bool show) override;
  QString GetClipboardText() override;
  bool IsClipboardChordPending() const override;
  bool HasUpdateSite() const override;
  bool SetClipboardText(const QString& text) override;
  void AppendDictionaryMenuItems(QMenu* menu) override;
  bool ActivateDictionaryByCommand(int command) override;
  void QueryInActiveView(const QString& text) override;
  void ExecuteFrameCommand(int command) override;
  void PublishHookSwitches() override;
  bool ShowFromTray() override;

 private:
  CMainFrame* _frame;
  QHBoxLayout* _panels;
};
