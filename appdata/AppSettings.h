// What the application shell and its views remember between runs apart from each
// dictionary's own settings: start-up and clipboard behaviour, the update check, the main
// window, fonts, the filter panel, the result list and the dictionary files. Seven
// sections of "Lyrvane.ini"; one object, reached through GetAppSettings.
#pragma once

#include <cstdint>

#include "corelib/Array.h"
#include "corelib/DelimitedList.h"
#include "corelib/IniFile.h"
#include "corelib/Map.h"
#include "corelib/StrEx.h"
#include "dictlib/container/DictType.h"
#include "dictlib/results/ResultValueTypes.h"
#include "dictlib/results/TimeStamp.h"
#include "dictlib/settings/IniSettings.h"
#include "dictlib/settings/ValueConversions.h"

// The show states a stored placement names by number, as the window system numbers them;
// a file may hold others, which are kept as they stand.
enum class WindowShowState : std::uint32_t {
  normal = 1,
  maximized = 3,
  // Shown in its last size and place: a window closed minimised or in the tray.
  shown = 5,
};

// The main window's placement as the window system reports it: a 44-byte record of its
// length, flags, show state, minimised and maximised positions and normal rectangle.
struct WindowPlacementRecord {
  std::uint32_t length = 44;
  std::uint32_t flags = 0;
  std::uint32_t showCmd = 0;
  CoreLib::Point minPosition;
  CoreLib::Point maxPosition;
  CoreLib::Rect normalPosition;

  WindowShowState showState() const { return static_cast<WindowShowState>(showCmd); }
  void setShowState(WindowShowState state) { showCmd = static_cast<std::uint32_t>(state); }

  bool operator==(const WindowPlacementRecord& o) const;

  // "flags;show;x,y;x,y;left,top,right,bottom".
  CoreLib::StrEx format() const;
  // Each item is stored as soon as it reads; true when all five did.
  bool parse(const CoreLib::StrEx& text);
};

class LyrvaneAppSettings : public DictLib::IIniSettings {
 public:
  LyrvaneAppSettings();
  // Writes every key into the store when the object was loaded.
  ~LyrvaneAppSettings() override;

  void setDefaults() override;
  CoreLib::StrEx toText() const override;
  // No value of the file makes loading fail: each unreadable one falls back, and each
  // number is brought into its range (see KeepInBounds).
  void load() override;
  // The most a window's width, height, margin or place may be in the settings: no screen
  // is larger. The screens at hand narrow the window further when it is placed.
  static constexpr std::int32_t kMaxWindowExtent = 16384;
  // Sizes, margins, places and ranges as far as they can be used; true when any changed.
  bool KeepInBounds();
  void save() override;
  bool isLoaded() const { return _loaded; }

  // The file names of a dictionary type; an empty list is made for a type without one.
  CoreLib::Array<CoreLib::StrEx>& GetDictionaryFiles(DictLib::DictType type);
  // The list font size plus the configured difference, kept within 1..8.
  FontSizeLevel GetEditFontSize() const;

  // The update check's view of the settings. A check is due when the last one is not a
  // plausible date or lies `span` or more in the past.
  bool IsLastCheckOlderThan(const DictLib::TimeSpan& span) const;
  bool IsCheckUpdateDue() const;
  // The announced version's numbers up to the first that is above the running version
  // (at least major.minor); empty when LastAppVersion is not four numbers or not newer.
  CoreLib::StrEx CompareAppVersions() const;
  CoreLib::StrEx CompareAppVersionsWith(const CoreLib::StrEx& runningVersion) const;
  bool IsNewerAppVersionAvailable() const;
  // The update site joined with AppUpdatePageURL ("history.htm" when empty) by one "/".
  CoreLib::StrEx GetUpdatePageUrl() const;

  // Application
  CoreLib::StrEx CurrentAppVersion;
  bool IsStartup = false;
  bool IsClipboardEnabled = false;
  bool IsCtrlInsertInsertEnabled = false;
  bool IsCtrlCcEnabled = false;
  bool IsCopyToClipboardEnabled = false;
  WordListClipboardFormat WordListFormatForClipboard;
  // CheckUpdate
  bool IsCheckUpdateEnabled = false;
  DictLib::TimeSpan CheckUpdateTimeSpan;
  DictLib::TimeSpan CheckUpdateDelayAfterAppStart;
  DictLib::TimeStamp CheckUpdateLastDate;
  CoreLib::StrEx LastAppVersion;
  CoreLib::StrEx BalloonUpdateMessage;
  CoreLib::StrEx AppUpdatePageURL;
  // Scheme and host of the update site, where "lyrvane_info.txt" lies; empty: no check.
  CoreLib::StrEx UpdateSiteURL;
  // View
  CoreLib::Point MainWindowDefaultMargin;
  CoreLib::Point MainWindowDefaultSize;
  WindowPlacementRecord WindowPlacement;
  bool IsPinnedWindow = false;
  bool IsEditInTop = false;
  bool IsToolBarShown = false;
  // Fonts
  FontSizeLevel ListFontSize;
  std::int32_t DifferenceBetweenEditAndListFontSize = 0;
  CoreLib::StrEx FontFaceName;
  CoreLib::StrEx CardFontFaceName;
  bool UseExtraFonts = false;
  // Panel
  bool IsPanelSimple = false;
  bool SearchAfterChangingFilter = false;
  bool RhymeQualityMode = false;
  DictLib::ByteRange InitialBadnessRange;
  bool AutoSetDefaultParametersForRhymes = false;
  // ResultList
  WordListViewMode ViewMode;
  DictLib::WordFieldSet RhymesEnabledColumns = 0;
  DictLib::WordFieldSet FormsEnabledColumns = 0;
  bool HasColouredBackground = false;
  bool HasColouredText = false;
  // Dictionaries
  CoreLib::StrEx DictionaryStatuses;

 private:
  // Calls the visitor once per key of the file, in the file's order.
  template <typename Visitor>
  void visitKeys(Visitor& visitor);

  CoreLib::Map<std::uint8_t, CoreLib::Array<CoreLib::StrEx>> _dictionaryFiles{17};
  bool _loaded = false;
};

// The one settings object: the ini store is built first (so that it outlives the
// object), then the object, loaded once.
LyrvaneAppSettings& GetAppSettings();

namespace CoreLib {
template <>
struct IniValueText<WindowPlacementRecord> {
  static StrEx write(const WindowPlacementRecord& value) { return value.format(); }
  static bool read(const StrEx& text, WindowPlacementRecord& value) { return value.parse(text); }
};
}  // namespace CoreLib
