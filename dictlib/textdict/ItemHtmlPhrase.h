// The phrase a word-list item stands for, read back from the item's HTML: the card
// underlines a stressed vowel and wraps variants, optionals and marks in spans, which the
// phrase does not keep.
#pragma once

#include <string_view>

#include "corelib/FastObject.h"
#include "corelib/StrEx.h"
#include "dictlib/textdict/ComplexPhrase.h"

namespace DictLib {

// The phrase of a word-list item's HTML (Windows-1251): underlined vowels become stressed,
// the spans of variants, optionals and marks and the bold tags are unwrapped.
CoreLib::CPtr<ComplexPhrase> htmlToPhrase(const CoreLib::StrEx& html);
// The same for an element of the browser page, given as its inner HTML.
CoreLib::CPtr<ComplexPhrase> elementHtmlToPhrase(std::u16string_view innerHtml);

}  // namespace DictLib
