#pragma once
// What the desktop tests read back from a program's history file.
#include <filesystem>
#include <string>
#include <vector>
#include "appdata/History.h"
#include "corelib/Alphabet.h"
#include "platform/Encoding.h"

namespace AppTesting {

struct HistoryFileEntry {
  std::string word;      // UTF-8
  std::string stressed;  // UTF-8, "'" after the stressed vowel when the stress is known
  int useCount = 0;
  bool favourite = false;
};

// The entries of the history that the program in `bin` keeps for `type`, newest first.
// Read from a copy in `scratch`: a history saves itself when it goes and would write
// over the program's file; stress is read by the Russian alphabet.
inline std::vector<HistoryFileEntry> ReadHistoryFile(const std::filesystem::path& bin,
                                                     const std::filesystem::path& scratch,
                                                     DictLib::DictType type) {
  namespace fs = std::filesystem;
  CoreLib::setLanguage(CoreLib::LangRussian);
  History h;
  h.SetOptions(type, 0, 0, false, false, nullptr);
  std::vector<HistoryFileEntry> entries;
  const fs::path file = bin / fs::path(h.GetDefaultFileName()).filename();
  const fs::path copy = scratch / "inspected-history.dat";
  std::error_code ec;
  fs::remove(copy, ec);
  if (!fs::exists(file) || !fs::copy_file(file, copy, ec) || !h.Load(copy.string())) return entries;
  for (int i = 0; i < h.GetCount(); ++i) {
    const auto entry = h.GetEntry(i);
    std::string word(entry->word.c_str(), size_t(entry->word.length()));
    std::string stressed = word;
    if (entry->word.accent >= 0) stressed.insert(size_t(entry->word.accent) + 1, "'");
    entries.push_back({Platform::cp1251ToUtf8(word), Platform::cp1251ToUtf8(stressed),
                       entry->useCount, entry->IsFavorite()});
  }
  return entries;
}

}  // namespace AppTesting
