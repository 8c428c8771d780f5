// Values as text for settings and HTML: numbers in a radix and plain string values.
#pragma once

#include "corelib/StrEx.h"

namespace CoreLib {

// A copy of the string (the text of a string value in the ini file).
StrEx toString(const StrEx& value);
// Digits in the radix (2..36, lower-case letters above 9); a minus sign only for a
// negative value in radix 10, other radixes show the value's 32 bits unsigned.
// std::invalid_argument for a radix outside 2..36.
StrEx toString(int value, int radix = 10);
StrEx toString(unsigned int value, int radix = 10);
StrEx toString(unsigned char value, int radix = 10);

}  // namespace CoreLib
