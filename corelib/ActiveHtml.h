// What a page is not to run, taken out of HTML that a dictionary brings (its cards, made
// by its own stylesheet, and its description): script elements, frames and embedded
// objects, elements that change the document's address or policy (base, meta, link),
// event handler attributes and script addresses. The shell page's content policy forbids
// all of these as well; this keeps them out of the document in the first place.
#pragma once

#include "corelib/StrEx.h"

// True when anything was taken out. The text is 8-bit HTML (ASCII tags and attributes).
namespace CoreLib {

bool removeActiveHtml(StrEx& html);

}  // namespace CoreLib
