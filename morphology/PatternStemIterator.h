// The lemma lines that a pattern with the prefix P can reach, in steps: first every line
// whose stem begins with P, then the lines whose stem is exactly P without its last
// letter, then without its last two letters, down to the empty stem (for "абв": "абв",
// then "аб+", "а+" and "+"). A form of a shorter stem may still begin with P once its
// ending is added. The lemma search keeps an iterator between calls so that a search
// stopped at its limit, or cancelled, resumes where it stood.
#pragma once

#include "corelib/StrEx.h"
#include "dictlib/strarrays/ZipStrArray.h"

namespace DictLib {

class MorphDict;

class PatternStemIterator {
 public:
  // Positioned on the first line of the first step that has any (at the end when none).
  PatternStemIterator(MorphDict& dict, const char* prefix);

  bool atEnd() const { return _step >= _steps; }
  // The index of the current line (the lemma id); -1 at the end.
  int lemmaId() const { return _index; }
  // Moves to the next line, into the next non-empty step at the end of a step; false at
  // the end.
  bool next();

  MorphDict& dict() const { return _dict; }
  const CoreLib::StrEx& prefix() const { return _prefix; }
  // The search text of the current step: the prefix, or a shorter stem and "+".
  const CoreLib::StrEx& searchText() const { return _searchText; }
  int step() const { return _step; }
  int stepCount() const { return _steps; }
  // The lines of all steps, and those passed so far.
  int total() const { return _total; }
  int passed() const { return _passed; }

 private:
  // Selects the range of step s; false when it is empty.
  bool _selectStep(int s);
  // From step s on, the first step with lines; the iterator stands on its first line.
  void _enterStep(int s);

  MorphDict& _dict;
  CoreLib::StrEx _prefix;
  CoreLib::StrEx _searchText;
  int _step = 0;
  int _steps = 0;
  ZipStrArrayIterator _range;
  int _total = 0;
  int _passed = 0;
  int _index = -1;
  int _end = 0;  // the index after the current step's lines
};

}  // namespace DictLib
