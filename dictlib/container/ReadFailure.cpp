/*
 * Formats a failure as one line: a prefix of the component key and the byte offset, each only when
 * not negative, then the check phrase.
 */
#include "dictlib/container/ReadFailure.h"

namespace DictLib {

CoreLib::StrEx ReadFailure::describe() const {
  CoreLib::StrEx text;
  if (component >= 0 && offset >= 0)
    text = CoreLib::formatString("component %d, byte %lld: ", component,
                                 static_cast<long long>(offset));
  else if (component >= 0)
    text = CoreLib::formatString("component %d: ", component);
  else if (offset >= 0)
    text = CoreLib::formatString("byte %lld: ", static_cast<long long>(offset));
  text += check.c_str();
  return text;
}

}  // namespace DictLib
