/*
 * Holds the program's settings and moves them between the fields and the ini store through a
 * single key list, visitKeys. Four visitors walk that list: one sets defaults, one loads, one
 * saves and one renders text. GetAppSettings hands out a function-local static that loads itself
 * on first use, and the destructor saves only when a load has run. load reads the keys, then each
 * dictionary type's file list, then clamps out-of-range values with KeepInBounds. The file also
 * formats and parses window placements and compares a known newer version against the running one
 * for update notices.
 */
#include "appdata/AppSettings.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "appdata/AppVersion.h"
#include "dictlib/results/ResultWord.h"
#include "dictlib/settings/IniValues.h"

using CoreLib::StrEx;

namespace {

const char kApplication[] = "Application";
const char kCheckUpdate[] = "CheckUpdate";
const char kView[] = "View";
const char kFonts[] = "Fonts";
const char kPanel[] = "Panel";
const char kResultList[] = "ResultList";
const char kDictionaries[] = "Dictionaries";

// The dictionary files of each type, in the order of the file's keys. A user may list
// any number of files: the default names (null-terminated) stand only for a missing key.
struct DictionaryFilesKey {
  const char* key;
  std::uint8_t type;
  const char* const* defaults;
};
const char* const kGrammaticalFiles[] = {"rus_morph.dic", nullptr};
const char* const kExplanatoryFiles[] = {"rus_BTS_explanatory.dic", nullptr};
const char* const kSynonymFiles[] = {"rus_synonyms_all.dic", "rus_quellmark's_synonyms.dic",
                                     nullptr};
const char* const kRhymeFiles[] = {"rus_rhymes.dic", nullptr};
const char* const kEpithetFiles[] = {"rus_epithets_all.dic", nullptr};
const DictionaryFilesKey kDictionaryFiles[] = {
    {"Grammatical", DictLib::DictType::morphologic, kGrammaticalFiles},
    {"Explanatory", DictLib::DictType::explanatory, kExplanatoryFiles},
    {"Synonyms", DictLib::DictType::synonyms, kSynonymFiles},
    {"Rhymes", DictLib::DictType::rhymes, kRhymeFiles},
    {"Epithets", DictLib::DictType::epithets, kEpithetFiles},
};

// Builds a Point field by field, because the key list needs default points as values.
CoreLib::Point point(std::int32_t x, std::int32_t y) {
  CoreLib::Point p;
  p.x = x;
  p.y = y;
  return p;
}

// The key visitors. value(): a key with a default, which an absent or unreadable text
// gives; kept(): a key that an absent or unreadable text leaves as it was.
struct DefaultsVisitor {
  template <typename T, typename D>
  void value(const char*, const char*, T& field, const D& defaultValue) {
    field = defaultValue;
  }
  template <typename T>
  void kept(const char*, const char*, T&) {}
  void columns(const char*, const char*, DictLib::WordFieldSet&) {}
};

struct LoadVisitor {
  CoreLib::CIniFile& ini;
  template <typename T, typename D>
  void value(const char* section, const char* key, T& field, const D& defaultValue) {
    // The default is converted to the field's type before the read.
    ini.readValue(StrEx(section), StrEx(key), field, T(defaultValue));
  }
  template <typename T>
  void kept(const char* section, const char* key, T& field) {
    ini.readValue(StrEx(section), StrEx(key), field);
  }
  // Items of a placement stay as they read, up to the first that does not.
  void kept(const char* section, const char* key, WindowPlacementRecord& field) {
    // Only a present key is parsed. parse assigns its items in order and returns at the first
    // unreadable one, so "0;1;bad" updates flags and showCmd and leaves both positions and the
    // rectangle as they were.
    if (ini.hasValue(StrEx(section), StrEx(key)))
      field.parse(ini.getValue(StrEx(section), StrEx(key), StrEx()));
  }
  void columns(const char* section, const char* key, DictLib::WordFieldSet& field) {
    DictLib::readColumnSet(ini, StrEx(section), StrEx(key), field);
  }
};

// Ignores the defaults and writes every key from its field.
struct SaveVisitor {
  CoreLib::CIniFile& ini;
  template <typename T, typename D>
  void value(const char* section, const char* key, T& field, const D&) {
    ini.writeValue(StrEx(section), StrEx(key), field);
  }
  template <typename T>
  void kept(const char* section, const char* key, T& field) {
    ini.writeValue(StrEx(section), StrEx(key), field);
  }
  void columns(const char* section, const char* key, DictLib::WordFieldSet& field) {
    DictLib::writeColumnSet(ini, StrEx(section), StrEx(key), field);
  }
};

// Builds ini-style text, writing a section header only when the section differs from the previous
// line's. This relies on visitKeys keeping each section's keys together. The dictionary lines
// added by toText follow DictionaryStatuses in the same section, so they get no second header.
struct TextVisitor {
  StrEx& text;
  const char* lastSection = nullptr;

  void line(const char* section, const char* key, const StrEx& value) {
    if (!lastSection || StrEx(lastSection) != section) {
      text += "[";
      text += section;
      text += "]\n";
      lastSection = section;
    }
    text += key;
    text += "=";
    text += value;
    text += "\n";
  }
  template <typename T, typename D>
  void value(const char* section, const char* key, T& field, const D&) {
    line(section, key, CoreLib::IniValueText<T>::write(field));
  }
  template <typename T>
  void kept(const char* section, const char* key, T& field) {
    line(section, key, CoreLib::IniValueText<T>::write(field));
  }
  void columns(const char* section, const char* key, DictLib::WordFieldSet& field) {
    line(section, key, DictLib::wordFieldSetToString(field, CoreLib::LangEnglish, 0));
  }
};

}  // namespace

// Compares length as well, although format does not write it, so a parsed record can differ from
// the one that was formatted.
bool WindowPlacementRecord::operator==(const WindowPlacementRecord& o) const {
  auto same = [](const CoreLib::Point& a, const CoreLib::Point& b) {
    return a.x == b.x && a.y == b.y;
  };
  const CoreLib::Rect &r = normalPosition, &s = o.normalPosition;
  return length == o.length && flags == o.flags && showCmd == o.showCmd &&
         same(minPosition, o.minPosition) && same(maxPosition, o.maxPosition) && r.left == s.left &&
         r.top == s.top && r.right == s.right && r.bottom == s.bottom;
}

// Items are written in the order flags; showCmd; min point; max point; normal rect, which is the
// order parse reads them back.
StrEx WindowPlacementRecord::format() const {
  CoreLib::DelimitedList items(';');
  items.appendUInt(flags);
  items.appendUInt(showCmd);
  items.append(CoreLib::formatPoint(minPosition.x, minPosition.y));
  items.append(CoreLib::formatPoint(maxPosition.x, maxPosition.y));
  const CoreLib::Rect& r = normalPosition;
  items.append(CoreLib::formatRect(r.left, r.top, r.right, r.bottom));
  return items.getText();
}

bool WindowPlacementRecord::parse(const StrEx& text) {
  CoreLib::DelimitedList items(text, ';');
  std::uint32_t number = 0;
  if (!items.nextUInt(number)) return false;
  flags = number;
  if (!items.nextUInt(number)) return false;
  showCmd = number;
  StrEx item;
  CoreLib::Point p;
  if (!items.next(item) || !CoreLib::parsePoint(item, p)) return false;
  minPosition = p;
  if (!items.next(item) || !CoreLib::parsePoint(item, p)) return false;
  maxPosition = p;
  CoreLib::Rect r;
  if (!items.next(item) || !CoreLib::parseRect(item, r)) return false;
  normalPosition = r;
  return true;
}

// The single list of keys. Its order fixes the line order of toText. Keys passed to value() have a
// default; keys passed to kept() are left unchanged when missing or unreadable.
template <typename Visitor>
void LyrvaneAppSettings::visitKeys(Visitor& v) {
  using DictLib::TimeSpan;
  v.value(kApplication, "CurrentAppVersion", CurrentAppVersion, StrEx());
  v.value(kApplication, "IsStartup", IsStartup, true);
  v.value(kApplication, "IsClipboardEnabled", IsClipboardEnabled, true);
  v.value(kApplication, "IsCtrlInsertInsertEnabled", IsCtrlInsertInsertEnabled, true);
  v.value(kApplication, "IsCtrlCcEnabled", IsCtrlCcEnabled, true);
  v.value(kApplication, "IsCopyToClipboardEnabled", IsCopyToClipboardEnabled, true);
  v.value(kApplication, "WordListFormatForClipboard", WordListFormatForClipboard,
          WordListClipboardFormat(WordListClipboardFormat::variants));
  v.value(kCheckUpdate, "IsCheckUpdateEnabled", IsCheckUpdateEnabled, true);
  v.value(kCheckUpdate, "CheckUpdateTimeSpan", CheckUpdateTimeSpan, TimeSpan(0, 12, 0, 0));
  v.value(kCheckUpdate, "CheckUpdateDelayAfterAppStart", CheckUpdateDelayAfterAppStart,
          TimeSpan(0, 0, 5, 0));
  v.kept(kCheckUpdate, "CheckUpdateLastDate", CheckUpdateLastDate);
  v.value(kCheckUpdate, "LastAppVersion", LastAppVersion, StrEx());
  v.value(kCheckUpdate, "BalloonUpdateMessage", BalloonUpdateMessage, StrEx());
  v.value(kCheckUpdate, "AppUpdatePageURL", AppUpdatePageURL, StrEx("history.htm"));
  // This project has no update site of its own: with none set, no check is ever made.
  v.value(kCheckUpdate, "UpdateSiteURL", UpdateSiteURL, StrEx());
  v.value(kView, "MainWindowDefaultMargin", MainWindowDefaultMargin, point(-10, 10));
  v.value(kView, "MainWindowDefaultSize", MainWindowDefaultSize, point(360, 440));
  v.kept(kView, "WindowPlacement", WindowPlacement);
  v.value(kView, "IsPinnedWindow", IsPinnedWindow, false);
  v.value(kView, "IsEditInTop", IsEditInTop, true);
  v.value(kView, "IsToolBarShown", IsToolBarShown, true);
  v.value(kFonts, "ListFontSize", ListFontSize, FontSizeLevel(FontSizeLevel::large));
  v.value(kFonts, "DifferenceBetweenEditAndListFontSize", DifferenceBetweenEditAndListFontSize,
          std::int32_t{1});
  v.value(kFonts, "FontFaceName", FontFaceName, StrEx("PT Sans"));
  v.value(kFonts, "CardFontFaceName", CardFontFaceName, StrEx("PT Sans"));
  v.value(kFonts, "UseExtraFonts", UseExtraFonts, true);
  v.value(kPanel, "IsPanelSimple", IsPanelSimple, true);
  v.value(kPanel, "SearchAfterChangingFilter", SearchAfterChangingFilter, true);
  v.value(kPanel, "RhymeQualityMode", RhymeQualityMode, true);
  v.value(kPanel, "InitialBadnessRange", InitialBadnessRange, DictLib::ByteRange(0, 1));
  v.value(kPanel, "AutoSetDefaultParametersForRhymes", AutoSetDefaultParametersForRhymes, true);
  v.value(kResultList, "ViewMode", ViewMode, WordListViewMode(WordListViewMode::inRow));
  v.columns(kResultList, "RhymesEnabledColumns", RhymesEnabledColumns);
  v.columns(kResultList, "FormsEnabledColumns", FormsEnabledColumns);
  v.value(kResultList, "HasColouredBackground", HasColouredBackground, false);
  v.value(kResultList, "HasColouredText", HasColouredText, true);
  v.kept(kDictionaries, "DictionaryStatuses", DictionaryStatuses);
}

LyrvaneAppSettings::LyrvaneAppSettings() {
  // Indexing each type makes sure a file list exists for it before any load or lookup.
  for (const DictionaryFilesKey& k : kDictionaryFiles) _dictionaryFiles[k.type];
}

// Saves only after a load, so a never-loaded object cannot overwrite the store with defaults.
// Errors are reported rather than thrown, since an exception leaving a destructor ends the
// program.
LyrvaneAppSettings::~LyrvaneAppSettings() {
  if (!_loaded) return;
  try {
    save();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "The application settings were not saved: %s\n", e.what());
  }
}

void LyrvaneAppSettings::setDefaults() {
  DefaultsVisitor visitor;
  visitKeys(visitor);
  // The keys kept as they are on a missing value still have defaults of their own.
  CheckUpdateLastDate = DictLib::TimeStamp();
  WindowPlacement = WindowPlacementRecord();
  RhymesEnabledColumns = FormsEnabledColumns = 0;
  DictionaryStatuses.empty();
  // Each type's list is replaced by its defaults; synonyms, for example, gets two names.
  for (const DictionaryFilesKey& k : kDictionaryFiles) {
    CoreLib::Array<StrEx>& files = GetDictionaryFiles(k.type);
    files.removeAll();
    for (const char* const* name = k.defaults; *name; ++name) files.add(StrEx(*name));
  }
}

StrEx LyrvaneAppSettings::toText() const {
  StrEx text;
  TextVisitor visitor{text};
  // visitKeys is not const, but TextVisitor only reads the fields.
  const_cast<LyrvaneAppSettings*>(this)->visitKeys(visitor);
  auto& files = const_cast<LyrvaneAppSettings*>(this)->_dictionaryFiles;
  for (const DictionaryFilesKey& k : kDictionaryFiles) {
    CoreLib::DelimitedList items(',');
    // A type's files are joined with commas; a type with no list gets an empty value.
    if (const auto* list = files.lookupPtr(k.type)) items.appendAll(*list);
    visitor.line(kDictionaries, k.key, items.getText());
  }
  return text;
}

void LyrvaneAppSettings::load() {
  CoreLib::CIniFile& ini = DictLib::getIniStore();
  LoadVisitor visitor{ini};
  visitKeys(visitor);
  for (const DictionaryFilesKey& k : kDictionaryFiles)
    DictLib::readStringList(ini, StrEx(kDictionaries), StrEx(k.key), GetDictionaryFiles(k.type),
                            k.defaults, -1);
  // Clamping runs after every key is read. _loaded is set last so the destructor saves only a
  // complete load.
  KeepInBounds();
  _loaded = true;
}

// Returns whether any value was changed. Sizes stay within 0..extent, margins within ±extent, and
// placement coordinates within -extent..2*extent.
bool LyrvaneAppSettings::KeepInBounds() {
  bool changed = false;
  auto clamp = [&changed](std::int32_t& v, std::int32_t lo, std::int32_t hi) {
    const std::int32_t kept = std::clamp(v, lo, hi);
    changed |= kept != v;
    v = kept;
  };
  constexpr std::int32_t extent = kMaxWindowExtent;
  clamp(MainWindowDefaultSize.x, 0, extent);
  clamp(MainWindowDefaultSize.y, 0, extent);
  clamp(MainWindowDefaultMargin.x, -extent, extent);
  clamp(MainWindowDefaultMargin.y, -extent, extent);
  CoreLib::Rect& r = WindowPlacement.normalPosition;
  for (std::int32_t* v : {&r.left, &r.top, &r.right, &r.bottom}) clamp(*v, -extent, 2 * extent);
  clamp(WindowPlacement.minPosition.x, -extent, 2 * extent);
  clamp(WindowPlacement.minPosition.y, -extent, 2 * extent);
  clamp(WindowPlacement.maxPosition.x, -extent, 2 * extent);
  clamp(WindowPlacement.maxPosition.y, -extent, 2 * extent);
  // The edit font's level is the list's plus this, within the levels there are.
  clamp(DifferenceBetweenEditAndListFontSize, -8, 8);
  // A list level above maximal is reset to large rather than clamped to the maximum.
  if (ListFontSize.value > FontSizeLevel::maximal) {
    ListFontSize = FontSizeLevel(FontSizeLevel::large);
    changed = true;
  }
  // hi is capped at kMaxBadness and lo at hi: a stored range of (5, 2) becomes (2, 2) when
  // kMaxBadness is at least 2.
  std::uint8_t hi = std::min(InitialBadnessRange.hi, DictLib::ResultWord::kMaxBadness);
  std::uint8_t lo = std::min(InitialBadnessRange.lo, hi);
  if (lo != InitialBadnessRange.lo || hi != InitialBadnessRange.hi) {
    InitialBadnessRange = DictLib::ByteRange(lo, hi);
    changed = true;
  }
  return changed;
}

void LyrvaneAppSettings::save() {
  CoreLib::CIniFile& ini = DictLib::getIniStore();
  SaveVisitor visitor{ini};
  // The running version is written as CurrentAppVersion, and the field is then restored so memory
  // keeps the version read from the file.
  const StrEx loadedVersion = CurrentAppVersion;
  CurrentAppVersion = GetAppVersionString();
  visitKeys(visitor);
  CurrentAppVersion = loadedVersion;
  for (const DictionaryFilesKey& k : kDictionaryFiles)
    DictLib::writeStringList(ini, StrEx(kDictionaries), StrEx(k.key), GetDictionaryFiles(k.type));
}

CoreLib::Array<StrEx>& LyrvaneAppSettings::GetDictionaryFiles(DictLib::DictType type) {
  return _dictionaryFiles[type.value];
}

FontSizeLevel LyrvaneAppSettings::GetEditFontSize() const {
  // The sum is taken in 64 bits and held to 1..8: a list level of 7 with a difference of 3 gives
  // 10, which becomes 8.
  std::int64_t size = std::int64_t(ListFontSize.value) + DifferenceBetweenEditAndListFontSize;
  if (size < 1) size = 1;
  if (size > 8) size = 8;
  return FontSizeLevel(static_cast<std::uint8_t>(size));
}

bool LyrvaneAppSettings::IsLastCheckOlderThan(const DictLib::TimeSpan& span) const {
  // An implausible last date counts as overdue, so a check is due at once.
  if (!CheckUpdateLastDate.isPlausible()) return true;
  DictLib::TimeStamp due = CheckUpdateLastDate;
  due += span;
  return DictLib::TimeStamp::now().toNumber() >= due.toNumber();
}

bool LyrvaneAppSettings::IsCheckUpdateDue() const {
  return IsLastCheckOlderThan(CheckUpdateTimeSpan);
}

namespace {

// Exactly four "."-separated decimal numbers.
bool splitVersion(const StrEx& text, long long (&numbers)[4]) {
  const char* p = text.c_str();
  for (int i = 0; i < 4; ++i) {
    if (*p < '0' || *p > '9') return false;
    long long n = 0;
    while (*p >= '0' && *p <= '9') {
      n = n * 10 + (*p++ - '0');
      if (n > 0xFFFFFFFFll) return false;
    }
    numbers[i] = n;
    if (i < 3 && *p++ != '.') return false;
  }
  return *p == 0;
}

}  // namespace

StrEx LyrvaneAppSettings::CompareAppVersions() const {
  return CompareAppVersionsWith(GetAppVersionString());
}

StrEx LyrvaneAppSettings::CompareAppVersionsWith(const StrEx& running) const {
  long long last[4], current[4];
  if (LastAppVersion.isEmpty() || !splitVersion(LastAppVersion, last) ||
      !splitVersion(running, current))
    return StrEx();
  int i = 0;
  while (i < 4 && last[i] == current[i]) ++i;
  if (i == 4 || last[i] < current[i]) return StrEx();
  const int shown = i == 0 ? 2 : i + 1;
  std::string text;
  for (int k = 0; k < shown; ++k) {
    if (k) text += '.';
    text += std::to_string(last[k]);
  }
  return StrEx(text.c_str());
}

bool LyrvaneAppSettings::IsNewerAppVersionAvailable() const {
  return !CompareAppVersions().isEmpty();
}

StrEx LyrvaneAppSettings::GetUpdatePageUrl() const {
  // Trailing slashes are stripped so exactly one slash joins site and page. With no site set, the
  // result is just "/" followed by the page.
  std::string site = UpdateSiteURL.c_str();
  while (!site.empty() && site.back() == '/') site.pop_back();
  const char* page = AppUpdatePageURL.isEmpty() ? "history.htm" : AppUpdatePageURL.c_str();
  return StrEx((site + "/" + page).c_str());
}

LyrvaneAppSettings& GetAppSettings() {
  // Touches the store before the static settings are constructed. If the store is itself a
  // function-local static, it is then destroyed after the settings, whose destructor saves into
  // it.
  DictLib::getIniStore();
  static LyrvaneAppSettings settings;
  if (!settings.isLoaded()) settings.load();
  return settings;
}
