// A mix-in without data that gives a class its relational operators from its own
// compare (negative, zero or positive).
#pragma once

namespace CoreLib {

template <typename D>
struct CompareT {
  friend bool operator<(const D& a, const D& b) { return a.compare(b) < 0; }
  friend bool operator>(const D& a, const D& b) { return a.compare(b) > 0; }
  friend bool operator<=(const D& a, const D& b) { return a.compare(b) <= 0; }
  friend bool operator>=(const D& a, const D& b) { return a.compare(b) >= 0; }
};

}  // namespace CoreLib
