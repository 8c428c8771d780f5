/*
 * Keeps an expanded flag and a ticked flag for each category a word list is grouped into, and
 * builds the HTML header of each group. WordListGroups grows its status array only when a group is
 * first asked for in getStatus, and every getter and setter goes through that call.
 * WordListGroupsHtml reads the groups by reference and decides once, in its constructor, whether
 * every group is truncated, so the categories must be in place before it is made. setDictionary
 * supplies the link that only the first header carries.
 */
#include "dictlib/results/WordListGroups.h"

#include <stdexcept>

#include "corelib/HtmlText.h"

namespace DictLib {

namespace {

// Ids of language strings looked up with loadLangString: the icon's alt text for each state, and
// the link tooltip used when no dictionary title is set.
constexpr unsigned kCollapseTextId = 1410;
constexpr unsigned kExpandTextId = 1412;
constexpr unsigned kAboutDictionaryId = 1414;
// The element and class that writeGroup wraps around a header.
constexpr char kElement[] = "div";
constexpr char kClass[] = "group";

}  // namespace

WordListGroups::~WordListGroups() {
  // The statuses go before the categories.
  _statuses.removeAll();
}

WordListGroups::Status& WordListGroups::getStatus(int i) {
  // The index is checked against the categories, not the statuses, so any existing group may be
  // asked for before it has a status.
  if (i < 0 || i >= getCount()) throw std::invalid_argument("WordListGroups: no such group");
  // Grows the array to exactly i + 1 entries; new entries take the Status defaults, so an
  // untouched group reads as expanded and unticked.
  if (i >= _statuses.getCount()) _statuses.setSize(i + 1);
  return _statuses[i];
}

bool WordListGroups::setExpanded(int i, bool flag) {
  Status& s = getStatus(i);
  // The flag is stored as a byte, so it is compared as a bool; an unchanged flag is not written
  // and reports false.
  if ((s.expanded != 0) == flag) return false;
  s.expanded = flag;
  return true;
}

bool WordListGroups::setChecked(int i, bool flag) {
  Status& s = getStatus(i);
  if ((s.checked != 0) == flag) return false;
  s.checked = flag;
  return true;
}

bool WordListGroups::setAllChecked(bool flag) {
  bool changed = false;
  // Uses |= rather than ||, so every group is set even after the first change; the result is true
  // if any one changed.
  for (int i = 0; i < getCount(); ++i) changed |= setChecked(i, flag);
  return changed;
}

bool WordListGroups::areAllExpanded() {
  // isExpanded creates the statuses it visits as a side effect.
  for (int i = 0; i < getCount(); ++i)
    if (!isExpanded(i)) return false;
  return true;
}

bool WordListGroups::areAllCollapsed() {
  for (int i = 0; i < getCount(); ++i)
    if (isExpanded(i)) return false;
  return true;
}

void WordListGroups::removeAll() {
  // Without this a new set of categories would inherit the old flags, since getStatus only ever
  // grows the array.
  _statuses.removeAll();
  Categories::removeAll();
}

WordListGroupsHtml::WordListGroupsHtml(WordListGroups& groups) : _groups(groups) {
  int flagged = 0;
  for (int i = 0; i < groups.getCount(); ++i)
    if (groups[i].truncated) ++flagged;
  // For a list without groups flagged and the count are both 0, so the flag is true. With 3 groups
  // of which 2 are truncated it is false.
  _allFlagged = flagged == groups.getCount();
}

bool WordListGroupsHtml::setDictionary(const CoreLib::StrEx& name, const CoreLib::StrEx& title) {
  if (name.equals(_dictName) && title.equals(_dictTitle)) return false;
  // With an empty name the title becomes the name and the stored title is cleared, so
  // writeGroupHeader falls back to the default tooltip.
  if (!name.isEmpty()) {
    _dictName = name;
    _dictTitle = title;
  } else {
    _dictName = title;
    _dictTitle.empty();
  }
  return true;
}

CoreLib::StrEx WordListGroupsHtml::writeGroupHeader(int i) {
  if (i < 0 || i >= _groups.getCount())
    throw std::invalid_argument("writeGroupHeader: no such group");
  bool expanded = _groups.isExpanded(i);
  const Category& category = _groups[i];
  CoreLib::StrEx html("<img src='");
  html += CoreLib::pathToFileUrl(expanded ? u"small_minus.png" : u"small_plus.png");
  html += "' width=11 height=11 alt='";
  // The alt text names the action a click performs: collapse when expanded, expand when collapsed.
  html += CoreLib::loadLangString(expanded ? kCollapseTextId : kExpandTextId, CoreLib::LangNotSet);
  html += "'>";
  html += category.name;
  html += ": ";
  // A flagged count is a lower bound; when every group is flagged the caption says so
  // once for all, unless there is only the one group.
  if ((!_allFlagged || _groups.getCount() == 1) && category.truncated) html += "&gt;";
  html += CoreLib::formatString("%d", category.secondCount);
  // Only the first header carries the dictionary link, and only once a name is set.
  if (i == 0 && !_dictName.isEmpty()) {
    // The escaped name goes both into the msg attribute and into the link text; the title is
    // escaped on its own.
    CoreLib::StrEx name = CoreLib::htmlEscape(_dictName);
    CoreLib::StrEx title = _dictTitle.isEmpty()
                               ? CoreLib::loadLangString(kAboutDictionaryId, CoreLib::LangNotSet)
                               : _dictTitle;
    html += "<span class=\"EntryDict\"><a msg=\"@dict_about#";
    html += name;
    html += "\" title=\"";
    html += CoreLib::htmlEscape(title);
    html += "\">";
    html += name;
    html += "</a></span>";
  }
  return html;
}

CoreLib::StrEx WordListGroupsHtml::writeGroup(int i) {
  CoreLib::StrEx html = CoreLib::formatString("<%s class='%s'>", kElement, kClass);
  html += writeGroupHeader(i);
  html += CoreLib::formatString("</%s>", kElement);
  return html;
}

}  // namespace DictLib
