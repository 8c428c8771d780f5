/*
 * Counts the lines of every non-empty step into the total, then walks the current step's index
 * range and, when it runs out, enters the next non-empty step.
 */
#include "morphology/PatternStemIterator.h"

#include "morphology/MorphDict.h"

namespace DictLib {

PatternStemIterator::PatternStemIterator(MorphDict& dict, const char* prefix)
    : _dict(dict), _prefix(prefix ? prefix : ""), _range(dict.stems()) {
  // One step for the whole prefix and one per dropped letter, so a two-letter prefix gives three
  // steps.
  _steps = _prefix.length() + 1;
  for (int s = 0; s < _steps; ++s)
    if (_selectStep(s)) _total += _range.getCount();
  // The counting loop left the range on the last step, so step 0 has to be selected again.
  _enterStep(0);
}

bool PatternStemIterator::_selectStep(int s) {
  if (s == 0) {
    _searchText = _prefix;
  } else {
    _searchText = _prefix.left(_prefix.length() - s);
    _searchText += "+";
  }
  return _range.find(_searchText.c_str(), 1) && _range.getCount() > 0;
}

void PatternStemIterator::_enterStep(int s) {
  for (_step = s; _step < _steps; ++_step) {
    if (_selectStep(_step)) {
      _index = _range.getFirst();
      _end = _index + _range.getCount();
      return;
    }
  }
  _index = -1;
}

bool PatternStemIterator::next() {
  if (atEnd()) return false;
  ++_passed;
  if (++_index >= _end) _enterStep(_step + 1);
  return !atEnd();
}

}  // namespace DictLib
