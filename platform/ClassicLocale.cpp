/*
 * Switches the calling thread to a shared "C" locale for one object's lifetime, then restores the
 * thread's previous locale.
 */
#include "platform/ClassicLocale.h"

#include <locale.h>

namespace Platform {

namespace {

locale_t classicLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

}  // namespace

ClassicLocaleScope::ClassicLocaleScope() {
  locale_t c = classicLocale();
  // When newlocale failed, nothing is switched and a null _previous tells the destructor to leave
  // the thread's locale alone.
  _previous = c ? uselocale(c) : static_cast<locale_t>(0);
}

ClassicLocaleScope::~ClassicLocaleScope() {
  if (_previous) uselocale(static_cast<locale_t>(_previous));
}

}  // namespace Platform
