/*
 * Moves the two dictionary file names between the parameters and the MorphSettings instance, a
 * parameter store, and text or HTML output, always handling MorphDictFileName before
 * PhoneticDictFileName.
 */
#include "morphology/QueryParametersEx.h"

#include "morphology/MorphSettings.h"

namespace DictLib {

bool QueryParametersEx::loadDefaults() {
  const MorphSettings& settings = MorphSettings::instance();
  MorphDictFileName = settings.MorphDictFileName;
  PhoneticDictFileName = settings.PhoneticDictFileName;
  // Reports isValid(), which this class always answers true.
  return isValid();
}

void QueryParametersEx::storeDefaults() const {
  MorphSettings& settings = MorphSettings::instance();
  settings.MorphDictFileName = MorphDictFileName;
  settings.PhoneticDictFileName = PhoneticDictFileName;
}

bool QueryParametersEx::exchange(IQueryParameterStore* store, std::uint8_t mode) {
  // Both calls run before the results are combined, so a true from the first does not skip the
  // second name.
  bool morph = exchangeParam(store, mode, "MorphDictFileName", MorphDictFileName);
  bool phonetic = exchangeParam(store, mode, "PhoneticDictFileName", PhoneticDictFileName);
  return morph || phonetic;
}

CoreLib::StrEx QueryParametersEx::toText() const {
  return paramToText("MorphDictFileName", MorphDictFileName) +
         paramToText("PhoneticDictFileName", PhoneticDictFileName);
}

CoreLib::StrEx QueryParametersEx::toHtml() const {
  return paramToHtml("MorphDictFileName", MorphDictFileName) +
         paramToHtml("PhoneticDictFileName", PhoneticDictFileName);
}

}  // namespace DictLib
