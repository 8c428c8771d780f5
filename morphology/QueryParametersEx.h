// The parameters that outputs working with the grammatical and the orthoepic
// dictionary add to the base set: the two dictionary file names, whose defaults are
// kept by the word-form settings.
#pragma once

#include <string>

#include "dictlib/query/QueryParameters.h"

namespace DictLib {

class QueryParametersEx : public IQueryParameters {
 public:
  QueryParametersEx() = default;
  QueryParametersEx(const QueryParametersEx&) = default;
  QueryParametersEx& operator=(const QueryParametersEx&) = default;
  ~QueryParametersEx() = default;

  // Empty names are accepted.
  bool isValid() const override { return true; }
  // Both names from the word-form settings.
  bool loadDefaults() override;
  void storeDefaults() const override;
  // "MorphDictFileName" and then "PhoneticDictFileName"; true when either exchanged.
  bool exchange(IQueryParameterStore* store, std::uint8_t mode) override;
  CoreLib::StrEx toText() const override;
  CoreLib::StrEx toHtml() const override;
  CoreLib::StrEx getCacheKeyNames() const override { return CoreLib::StrEx(); }
  CoreLib::StrEx getCacheKeyValues() const override { return CoreLib::StrEx(); }

  std::u16string getMorphDictFileName() const { return MorphDictFileName; }
  std::u16string getPhoneticDictFileName() const { return PhoneticDictFileName; }

  std::u16string MorphDictFileName;
  std::u16string PhoneticDictFileName;
};

}  // namespace DictLib
