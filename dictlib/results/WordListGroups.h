// A word list shown in groups: the categories of the list with an expanded and a ticked
// status per group, and the HTML headers of the groups for the HTML word list.
#pragma once

#include <cstdint>

#include "corelib/Array.h"
#include "corelib/StrEx.h"
#include "dictlib/results/Categories.h"

namespace DictLib {

class WordListGroups : public Categories {
 public:
  struct Status {
    std::uint8_t expanded = 1;
    std::uint8_t checked = 0;
  };

  ~WordListGroups() override;

  // Group i's status, made (with every missing one before it) when first asked for.
  Status& getStatus(int i);
  bool isExpanded(int i) { return getStatus(i).expanded != 0; }
  bool isChecked(int i) { return getStatus(i).checked != 0; }
  // Each setter returns whether the status changed.
  bool setExpanded(int i, bool flag);
  bool setChecked(int i, bool flag);
  bool setAllChecked(bool flag);
  // Both are true for a list without groups.
  bool areAllExpanded();
  bool areAllCollapsed();
  void removeAll();

 private:
  CoreLib::Array<Status> _statuses;
};

class WordListGroupsHtml {
 public:
  explicit WordListGroupsHtml(WordListGroups& groups);

  // The dictionary the first header links to: an empty name takes the title as the name
  // and the default tooltip. False when nothing changed.
  bool setDictionary(const CoreLib::StrEx& name, const CoreLib::StrEx& title);
  // The inner HTML of group i's header: icon, name, count and, in the first group, the
  // link to the dictionary's description.
  CoreLib::StrEx writeGroupHeader(int i);
  // The header in its element: "<div class='group'>...</div>".
  CoreLib::StrEx writeGroup(int i);

  bool allFlagged() const { return _allFlagged; }

 private:
  WordListGroups& _groups;
  bool _allFlagged;
  CoreLib::StrEx _dictName;
  CoreLib::StrEx _dictTitle;
};

}  // namespace DictLib
