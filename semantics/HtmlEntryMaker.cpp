/*
 * Holds the options a card maker reads while it builds a card. Each setter assigns only when the
 * new value differs and returns whether it did, so a false result means the current options are
 * unchanged. detailLevelName maps levels 0 to 3 to the names the view shows.
 */
#include "semantics/HtmlEntryMaker.h"

#include "platform/Cp1251Literal.h"
#include "semantics/XmlDict.h"

using namespace CoreLib::literals;

namespace SemanticsLib {

const char* detailLevelName(int level) {
  static const char* const names[] = {"минимальная"_w, "краткая"_w, "обычная"_w, "полная"_w};
  // A negative level, or one of 4 and above, gets an empty name instead of an index past the
  // table.
  return level >= 0 && level < 4 ? names[level] : "";
}

HtmlEntryMaker::HtmlEntryMaker(XmlDict* dictionary) : _dictionary(dictionary) {}

HtmlEntryMaker::~HtmlEntryMaker() = default;

namespace {
template <typename T>
bool change(T& member, const T& value) {
  // Compares with the type's own ==, so for setShownEntries the pointers are compared by address,
  // not by the entries they point to.
  if (member == value) return false;
  member = value;
  return true;
}
}  // namespace

bool HtmlEntryMaker::setDetailLevel(std::uint8_t level) { return change(_detailLevel, level); }
bool HtmlEntryMaker::setExpandLinks(bool on) { return change(_expandLinks, on); }
bool HtmlEntryMaker::setMarkQueryWord(bool on) { return change(_markQueryWord, on); }
bool HtmlEntryMaker::setSenseNumber(int n) { return change(_senseNumber, n); }
bool HtmlEntryMaker::setFirstMatchOnly(bool on) { return change(_firstMatchOnly, on); }
bool HtmlEntryMaker::setKeepHeading(bool on) { return change(_keepHeading, on); }
bool HtmlEntryMaker::setShowFrequencyLevels(bool on) { return change(_showFrequencyLevels, on); }
bool HtmlEntryMaker::setShownEntries(DictLib::DictEntries* entries) {
  return change(_shownEntries, entries);
}

bool HtmlEntryMaker::setQueryPhrase(const DictLib::Phrase& phrase) {
  // The phrase counts as unchanged only when both its text and compare() agree; a phrase with
  // equal text that compare() tells apart is still stored and reported as a change.
  if (_queryPhrase.getText().compare(phrase.getText()) == 0 && _queryPhrase.compare(phrase) == 0)
    return false;
  _queryPhrase = phrase;
  return true;
}

void HtmlEntryMaker::setElementLists(const CoreLib::Array<CoreLib::StrEx>& lists) {
  // The old lists are removed first, so the call replaces them; unlike the other setters it always
  // copies and returns nothing.
  _elementLists.removeAll();
  for (const CoreLib::StrEx& list : lists) _elementLists.add(list);
}

}  // namespace SemanticsLib
