// The named values of a query. IQueryParameters is the interface of a parameter set;
// QueryParameters holds the eight values every dictionary page has (query language,
// dictionary type, help mode, interface language, transliteration, stress display,
// groups in the word list, query text). A set is filled from the settings singletons
// and written back to them, exchanged value by value with a store of named texts,
// checked, dumped as text or HTML and asked for the key of a result cache.
//
// Values are turned into text and back by the ini text forms (CoreLib::IniValueText),
// so a parameter reads what a setting of the same type would.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "corelib/HtmlText.h"
#include "corelib/IniFile.h"
#include "corelib/Language.h"
#include "corelib/StrEx.h"
#include "dictlib/container/DictType.h"
#include "dictlib/container/NameForms.h"
#include "dictlib/settings/GeneralSettings.h"
#include "dictlib/settings/IniValues.h"

namespace DictLib {

// What a query run produces.
struct HelpMode {
  enum : std::uint8_t { none, information, description, unknown, count };
  std::uint8_t value = unknown;

  constexpr HelpMode() = default;
  constexpr HelpMode(std::uint8_t v) : value(v) {}
  constexpr operator std::uint8_t() const { return value; }

  static const NameTable& names();
};

// The English code: "-", "i", "d", "?".
CoreLib::StrEx toString(HelpMode mode);
// Modes 0..2 by code, short or long name, Russian first, case-sensitive, after the text
// is cut at its first "," and its blanks collapsed.
bool fromString(const char* text, HelpMode& mode);

// The two sets of named texts that parameters are exchanged with.
class IQueryParameterStore {
 public:
  virtual bool readPrimary(CoreLib::StrEx name, CoreLib::StrEx& text) = 0;
  virtual void writePrimary(CoreLib::StrEx name, CoreLib::StrEx text) = 0;
  virtual bool readSecondary(CoreLib::StrEx name, CoreLib::StrEx& text) = 0;
  virtual void writeSecondary(CoreLib::StrEx name, CoreLib::StrEx text) = 0;

 protected:
  ~IQueryParameterStore() = default;
};

struct ExchangeMode {
  enum : std::uint8_t { readPrimary, writePrimary, readSecondary, writeSecondary };
};

// "Name=value\n".
template <typename T>
CoreLib::StrEx paramToText(const char* name, const T& value) {
  CoreLib::StrEx text = name;
  text += "=";
  text += CoreLib::IniValueText<T>::write(value);
  text += "\n";
  return text;
}

// "<div class='param'><span class='param_name'>Name</span>=<span class='param_value'>
// value</span></div>", name and value escaped literally: a query text from the
// clipboard can never become markup.
template <typename T>
CoreLib::StrEx paramToHtml(const char* name, const T& value) {
  CoreLib::StrEx html = "<div class='param'><span class='param_name'>";
  html += CoreLib::htmlEscape(name, false);
  html += "</span>=<span class='param_value'>";
  html += CoreLib::htmlEscape(CoreLib::IniValueText<T>::write(value).c_str(), false);
  html += "</span></div>";
  return html;
}

class IQueryParameters {
 public:
  virtual bool isValid() const = 0;
  virtual bool loadDefaults() = 0;
  virtual void storeDefaults() const = 0;
  virtual bool exchange(IQueryParameterStore* store, std::uint8_t mode) = 0;
  virtual CoreLib::StrEx toText() const = 0;
  virtual CoreLib::StrEx toHtml() const = 0;
  virtual CoreLib::StrEx getCacheKeyNames() const = 0;
  virtual CoreLib::StrEx getCacheKeyValues() const = 0;

  // Moves one named value between a parameter set and a store (ExchangeMode). Without
  // a store: false. Reading: true when the store had the name and its text parsed; a
  // failed read leaves the value. Writing: true. Another mode: std::invalid_argument.
  template <typename T>
  static bool exchangeParam(IQueryParameterStore* store, std::uint8_t mode, const char* name,
                            T& value) {
    if (!store) return false;
    switch (mode) {
      case ExchangeMode::readPrimary:
      case ExchangeMode::readSecondary: {
        CoreLib::StrEx text;
        bool found = mode == ExchangeMode::readPrimary ? store->readPrimary(name, text)
                                                       : store->readSecondary(name, text);
        if (!found) return false;
        T read = value;
        if (!CoreLib::IniValueText<T>::read(text, read)) return false;
        value = read;
        return true;
      }
      case ExchangeMode::writePrimary:
        store->writePrimary(name, CoreLib::IniValueText<T>::write(value));
        return true;
      case ExchangeMode::writeSecondary:
        store->writeSecondary(name, CoreLib::IniValueText<T>::write(value));
        return true;
      default:
        throw std::invalid_argument("exchangeParam: no such exchange mode");
    }
  }

 protected:
  ~IQueryParameters() = default;

  // exchange, toText and toHtml for a set whose `visit` calls what it is given with each
  // field's name and value, in field order.
  template <typename Visit>
  static bool exchangeFields(Visit&& visit, IQueryParameterStore* store, std::uint8_t mode) {
    bool any = false;
    visit([&](const char* name, auto& value) {
      any = exchangeParam(store, mode, name, value) || any;
    });
    return any;
  }
  template <typename Visit>
  static CoreLib::StrEx fieldsToText(Visit&& visit) {
    CoreLib::StrEx text;
    visit([&text](const char* name, const auto& value) { text += paramToText(name, value); });
    return text;
  }
  template <typename Visit>
  static CoreLib::StrEx fieldsToHtml(Visit&& visit) {
    CoreLib::StrEx html;
    visit([&html](const char* name, const auto& value) { html += paramToHtml(name, value); });
    return html;
  }
};

class QueryParameters : public IQueryParameters {
 public:
  QueryParameters() = default;
  QueryParameters(const QueryParameters&) = default;
  QueryParameters& operator=(const QueryParameters&) = default;
  ~QueryParameters() = default;

  // The languages 0..7, the type 0..16 and the help mode 0..2.
  bool isValid() const override;
  // From the general settings; help mode 0 and no query text.
  bool loadDefaults() override;
  // Six values back into the general settings (not the help mode, not the text).
  void storeDefaults() const override;
  bool exchange(IQueryParameterStore* store, std::uint8_t mode) override;
  CoreLib::StrEx toText() const override;
  CoreLib::StrEx toHtml() const override;
  CoreLib::StrEx getCacheKeyNames() const override { return CoreLib::StrEx(); }
  CoreLib::StrEx getCacheKeyValues() const override { return CoreLib::StrEx(); }
  CoreLib::StrEx getQueryText() const { return QueryText; }

  CoreLib::Language QueryLang = CoreLib::LangNotSet;
  DictLib::DictType DictType{DictLib::DictType::all};
  DictLib::HelpMode HelpMode{DictLib::HelpMode::unknown};
  CoreLib::Language InterfaceLang = CoreLib::LangNotSet;
  bool UseTransliteration = false;
  AccentOutputMode AccentOutput{AccentOutputMode::notSet};
  bool HasGroupsInWordList = false;
  CoreLib::StrEx QueryText;

 private:
  template <typename Visitor>
  void _visit(Visitor&& v);
  template <typename Visitor>
  void _visit(Visitor&& v) const {
    const_cast<QueryParameters*>(this)->_visit(std::forward<Visitor>(v));
  }
};

}  // namespace DictLib

namespace CoreLib {
template <>
struct IniValueText<DictLib::HelpMode> {
  static StrEx write(DictLib::HelpMode mode) { return DictLib::toString(mode); }
  static bool read(const StrEx& text, DictLib::HelpMode& mode) {
    return DictLib::fromString(text, mode);
  }
};
}  // namespace CoreLib
