// The toolbar images of the dictionary views, drawn here (24 x 24, normal, hot and disabled
// strips), one strip per bar in the order of its buttons.
#pragma once

#include <memory>

#include "controls/ImageList.h"

namespace ViewImages {

enum Bar {
  topBar,      // search list, history, favourites
  rightBar,    // results, selected words, add to and remove from favourites, back, forward
  optionsBar,  // sorting, layout, larger and smaller font, stress as a mark and in colour
  pagesBar,    // settings, help
};

// state: 0 normal, 1 hot, 2 disabled.
std::shared_ptr<CImageList> Strip(Bar bar, int state);

}  // namespace ViewImages
