// The word lists and letter rules that decide whether the front of a word is a prefix:
// simple prefixes ("пере", "при") that may be cut off a word, first parts of compounds
// ("само", "электро"), the second parts that make a compound and those that never do.
// Each list is a text file beside the program, read once on first use; a missing file is
// an empty list, so the words it would have grouped stay single.
#pragma once

#include <string>
#include <string_view>

#include "corelib/SortedArray.h"
#include "corelib/StrEx.h"

namespace DictLib {

class CognateWordLists {
 public:
  enum ListId { SimplePrefixes, ComplexPrefixes, BaseRoots, RootExceptions, ListCount };
  static const char16_t* const kFileNames[ListCount];

  // What a split of a word into front and rest is: no prefix, a simple prefix, or the
  // first part of a compound.
  enum Split { NoPrefix = 0, SimplePrefix = 1, ComplexPrefix = 2 };

  // The lists of the program folder, shared by the whole process.
  static CognateWordLists& instance();

  // Lists read from `folder` on first use (an empty folder: every list is empty).
  explicit CognateWordLists(std::u16string folder = {});
  CognateWordLists(const CognateWordLists&) = delete;
  CognateWordLists& operator=(const CognateWordLists&) = delete;

  // Replaces a list by the given lines, read as a file's lines are (comments, blanks).
  void setLines(ListId id, std::initializer_list<const char*> lines);
  const CoreLib::CSortedArray<CoreLib::StrEx>& list(ListId id) const;
  bool contains(ListId id, std::string_view text) const;

  // A line of a list file: everything from "#" on removed, blanks trimmed and inner runs
  // of blanks and tabs made one blank; empty when nothing is left.
  static CoreLib::StrEx normalizeLine(const CoreLib::StrEx& line);

  // The rules, over the front F and the rest R of a word of part-of-speech class `cat`.
  bool isSimplePrefix(std::string_view front, std::string_view rest, int cat,
                      bool allowDoublePrefixes) const;
  bool isRootException(std::string_view rest) const;
  static bool junctionOk(std::string_view front, std::string_view rest, bool strict);
  bool isComplexPrefix(std::string_view front, std::string_view rest, int cat, bool strict) const;
  // The word split before its last n letters.
  Split classifySplit(std::string_view word, int n, int cat, bool strict,
                      bool allowDoublePrefixes) const;

 private:
  // Index of the first entry that does not sort before `text` in byte order.
  int place(ListId id, std::string_view text) const;
  // The entry just before the place of `text`; null when the place is the first.
  const CoreLib::StrEx* entryBefore(ListId id, std::string_view text) const;
  void load(ListId id) const;

  std::u16string _folder;
  mutable CoreLib::CSortedArray<CoreLib::StrEx> _lists[ListCount];
  mutable bool _loaded[ListCount] = {};
};

}  // namespace DictLib
