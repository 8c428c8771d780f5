// The images of our own: drawn here into RGBA strips (normal, hot and disabled states)
// and cut like any PNG strip, or taken from the desktop's icon theme by their freedesktop
// names with ours as the fallback. No image of another program is used.
#pragma once

#include <QIcon>
#include <QImage>
#include <memory>

#include "controls/ImageList.h"

namespace ControlImages {

enum class State { normal, hot, disabled };

// The nine 16 x 16 menu images, in the order of the menu-image map: favourites, add to
// and remove from favourites, ascending and descending order, the two sort directions of
// word lists, and two spare images.
QImage MenuStrip(State state);
// The 24 x 24 toolbar images: back, forward, favourites, add, remove, sort.
QImage ToolbarStrip(State state);
// Theme icon by name when the desktop has one, else our image.
QIcon ThemedIcon(const char* freedesktopName, const QPixmap& fallback);

}  // namespace ControlImages
