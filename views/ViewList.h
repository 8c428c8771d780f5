// The main window's list of dictionaries as the dictionary views see it: one row per
// dictionary, in the user's order. The view manager of the application keeps it; the
// filter panel reads it to offer the switch between dictionaries.
#pragma once

#include <QPointer>
#include <QString>

#include "dictlib/container/DictType.h"
#include "views/ShellView.h"

struct DictViewInfo {
  DictLib::DictType dictType;
  bool available = false;
  QString shortName;
  QString fullName;
  int switchCommand = 0;
  int searchCommand = 0;
  QPointer<CShellView> view;
  // The view was shown at least once (a query carried to it then runs after it shows).
  bool activated = false;
};

class IViewList {
 public:
  virtual ~IViewList() = default;
  virtual int GetCount() const = 0;
  // std::out_of_range for a row that is not there.
  virtual const DictViewInfo& GetInfo(int i) const = 0;
  // -1 when no dictionary is current.
  virtual int GetCurrentIndex() const = 0;
  // The dictionary's files are there (-1: the current one).
  virtual bool IsAvailable(int i) const = 0;
  // The row's view can show the current view's list mode (history, favourites), or has
  // no view yet (-1: the current one).
  virtual bool CanServeMode(int i) const = 0;
};
