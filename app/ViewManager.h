// The dictionary views of the main window: which dictionaries there are, in which order,
// which of them have their files, which one is shown; creating the views and switching
// between them, with or without the query word. The list is kept in the settings as
// "current,type=+,type=-,...".
#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

#include "corelib/StrEx.h"
#include "dictlib/container/DictType.h"
#include "views/ShellView.h"
#include "views/ViewList.h"

class QStackedWidget;

class CViewManager : public IViewList {
 public:
  using ViewFactory = std::function<CShellView*(DictLib::DictType type, QWidget* parent)>;
  // Tells whether a dictionary file is there; the program folder by default.
  using FileCheck = std::function<bool(const CoreLib::StrEx& fileName)>;

  // Views are created inside `stack`, one page each.
  CViewManager(QStackedWidget* stack, ViewFactory factory, FileCheck fileCheck = {});
  ~CViewManager() override;

  static const std::vector<DictViewInfo>& DefaultRows();

  // Builds the list from the settings text; false when the text was not valid (the
  // default order and the rhyme dictionary are then used). Availability is found anew.
  bool LoadViewList(const CoreLib::StrEx& text);
  CoreLib::StrEx SaveViewList() const;

  // Creates the current view at once and the others once its first page is drawn (or
  // after kRestWaitMs); `allMade` is called when every view is made.
  void CreateViews(std::function<void()> allMade = {});
  static constexpr int kRestWaitMs = 3000;
  bool CreateView(int i);
  bool ActivateView(int i, bool carryQuery);
  bool SelectNextAvailable(bool carryQuery);
  bool SelectPrevAvailable(bool carryQuery);
  int FindViewByCommand(int command, bool alsoSearch) const;
  bool IsAvailable(int i = -1) const override;
  // A view whose dictionary did not load leaves the list for this run only: the saved
  // list keeps the user's choice, and the next start tries the file again.
  bool SetAvailable(int i, bool available);
  // std::invalid_argument when no view is current.
  CShellView* GetActiveView() const;
  // The current view, or null.
  CShellView* ActiveViewOrNull() const;
  int FindView(const CShellView* view) const;
  bool CanServeMode(int i = -1) const override;

  int GetCurrentIndex() const override { return _current; }
  int GetCount() const override { return int(_rows.size()); }
  const DictViewInfo& GetInfo(int i) const override { return _rows.at(size_t(i)); }
  // std::invalid_argument when none is current.
  const DictViewInfo& GetCurrentInfo() const;

 private:
  bool CarryQuery(CShellView* from, CShellView* to, const QString& word, bool wasInfoPage,
                  bool wasDescription);
  bool SelectAvailable(bool carryQuery, int step);

  QStackedWidget* _stack;
  ViewFactory _factory;
  FileCheck _fileCheck;
  std::vector<DictViewInfo> _rows;
  std::vector<bool> _loadFailed;  // per row: made unavailable by a failed load
  int _current = -1;
};
