// Everything a dictionary view does with a history file as it starts, lives and ends: the
// file is loaded as the rhyme view's history; when it loads, every row is shown (stored
// lists read), the history is filtered by the first word's first letters, its favourites
// listed, and it is saved and loaded back whole. A file that does not load must be kept
// aside with all its bytes. Shared by history_fuzz and appdata's seed test.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "appdata/FilteredHistory.h"
#include "appdata/History.h"

namespace fuzzwalk {

struct HistoryWalkResult {
  bool loaded = false;
  int entries = 0;
  int listsRead = 0;
  int filtered = 0;
  int favorites = 0;
  bool keptAside = false;  // the refused file lies whole under its ".bad" name
  bool reloaded = false;   // the saved file loads with the same number of entries
};

inline std::string readHistoryWalkFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Walks the file at `path`, which the walk consumes: it is moved aside, rewritten or
// removed, and so is everything named after it.
inline HistoryWalkResult walkHistory(const std::string& path) {
  HistoryWalkResult r;
  const std::string original = readHistoryWalkFile(path);
  {
    CoreLib::CPtr<History> history(new History());
    history->SetOptions(DictLib::DictType::rhymes, 0, 0, false, false, nullptr);
    r.loaded = history->Load(path);
    if (!r.loaded) {
      r.keptAside = !history->GetBadFileName().empty() &&
                    readHistoryWalkFile(history->GetBadFileName()) == original;
      std::remove(history->GetBadFileName().c_str());
    } else {
      r.entries = history->GetCount();
      for (int i = 0; i < r.entries; ++i) {
        if (history->GetEntry(i)->listInFile && history->ReadStoredList(i)) ++r.listsRead;
        history->createOutputWord(i)->getParametersText();
      }
      CoreLib::CPtr<FilteredHistory> filtered(new FilteredHistory(history.get()));
      CoreLib::WordT<CoreLib::StrEx> prefix(history->GetEntry(0)->word.left(2).c_str());
      filtered->setQueryWord(prefix);
      filtered->runPendingAction();
      r.filtered = filtered->getCount();
      CoreLib::CPtr<Favorites> favorites(new Favorites(history.get()));
      favorites->runPendingAction();
      r.favorites = favorites->getCount();
      const std::string copy = path + ".saved";
      if (history->Save(copy)) {
        CoreLib::CPtr<History> again(new History());
        again->SetOptions(DictLib::DictType::rhymes, 0, 0, false, false, nullptr);
        r.reloaded = again->Load(copy) && again->GetCount() == r.entries;
        again->CloseFile();
        std::remove(copy.c_str());
      }
      history->CloseFile();
    }
  }
  std::remove(path.c_str());
  return r;
}

}  // namespace fuzzwalk
