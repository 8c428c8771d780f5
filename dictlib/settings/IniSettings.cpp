/*
 * Builds the process's single ini store lazily from a folder that can be changed only before the
 * store exists, and renders any settings object's text as HTML. The folder and the built flag are
 * function-local statics, so they work however static initialisation across files is ordered.
 */
#include "dictlib/settings/IniSettings.h"

#include <memory>
#include <stdexcept>

#include "corelib/HtmlText.h"
#include "platform/Encoding.h"
#include "platform/Shell.h"

namespace DictLib {

namespace {

std::u16string& storeDirectory() {
  static std::u16string directory;
  return directory;
}

bool& storeBuilt() {
  static bool built = false;
  return built;
}

}  // namespace

CoreLib::CIniFile& getIniStore() {
  static CoreLib::CIniFile store = [] {
    // The flag is set before the store is made, so setIniStoreDirectory refuses from then on.
    storeBuilt() = true;
    if (storeDirectory().empty())
      storeDirectory() =
          Platform::utf8ToUtf16(Platform::userFilesFolder(Platform::UserFiles::settings));
    return CoreLib::CIniFile(kIniFileName, storeDirectory());
  }();
  return store;
}

void setIniStoreDirectory(std::u16string_view directory) {
  if (storeBuilt())
    throw std::invalid_argument("setIniStoreDirectory: the ini store is already built");
  storeDirectory() = directory;
}

bool isIniStoreBuilt() { return storeBuilt(); }

CoreLib::StrEx IIniSettings::toHtml() const {
  // Values come from a file the user may edit: they are shown as text, never as markup.
  CoreLib::StrEx html = CoreLib::htmlEscape(toText().c_str(), false);
  html.replace("\n", "<br>\n");
  html.replace("[", "<b>[");
  html.replace("]", "]</b>");
  return html;
}

}  // namespace DictLib
