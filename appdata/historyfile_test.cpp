#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "appdata/FilteredHistory.h"
#include "appdata/History.h"
#include "appdata/HistoryTesting.h"
#include "appdata/UserNotices.h"
#include "dictlib/container/OutZipFile.h"
#include "platform/File.h"
#include "platform/Shell.h"
#include "platform/TempDirTesting.h"

namespace {

using namespace HistoryTesting;
using CoreLib::CPtr;
namespace fs = std::filesystem;

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A stored list of chosen words in the current entry.
void storeWords(History& h, const std::vector<std::string>& utf8) {
  CPtr<DictLib::ResultWords> list = h.GetCurrentResultList();
  for (const std::string& w : utf8) {
    std::string text = Platform::utf8ToCp1251(w);
    DictLib::ResultWord word(text.c_str());
    list->addFoundWord(word);
  }
  h.MarkChanged();
}

std::string listWords(DictLib::ResultWords& list) {
  std::string out;
  for (int i = 0; i < list.getFoundCount(); ++i)
    out += (i ? " " : "") + Platform::cp1251ToUtf8(list.getFoundWord(i).c_str());
  return out;
}

class HistoryFileTest : public ::testing::Test {
 protected:
  HistoryFileTest() : dict(new StubDict(DictLib::DictType::rhymes)) {}

  // A history over the stub dictionary, as a view makes it.
  CPtr<History> makeHistory() {
    CPtr<History> h(new History());
    configure(*h);
    h->SetDictionary(dict.get());
    return h;
  }

  // Three entries, newest first, the middle one with a stored list of two words.
  void writeGoodFile() {
    auto h = makeHistory();
    ASSERT_FALSE(h->Load(path));
    h->AddEntry(entry("кот", 1));
    h->AddEntry(formEntry("стекло", 5, 1234, 7));
    storeWords(*h, {"окно", "вино"});
    h->AddEntry(entry("дом"));
    ASSERT_TRUE(h->Save(path));
  }

  Platform::Testing::TempDir tmp{"lyrvane_history_"};
  std::string path = tmp.path("history_rhymes.dat");
  CPtr<StubDict> dict;
};

TEST_F(HistoryFileTest, SavesAndLoadsEveryFieldAndReadsListsLazily) {
  writeGoodFile();
  auto h = makeHistory();
  ASSERT_TRUE(h->Load(path));
  EXPECT_EQ(words(*h), "дом стекло кот");
  const CPtr<HistoryEntry> glass = h->GetEntry(1);
  EXPECT_EQ(glass->word.accent, 5);
  EXPECT_EQ(glass->formId, std::int32_t(DictLib::FormId(1234, 7).pack()));
  EXPECT_EQ(glass->useCount, 1);
  EXPECT_TRUE(glass->firstUse.isPlausible());
  EXPECT_EQ(h->GetEntry(2)->word.accent, 1);
  EXPECT_EQ(h->GetEntry(0)->word.accent, CoreLib::kStressUndetermined);
  // The list is still in the file until it is needed.
  EXPECT_TRUE(glass->listInFile);
  EXPECT_TRUE(glass->IsFavorite());
  EXPECT_TRUE(h->HasFavorites());
  EXPECT_FALSE(h->GetEntry(0)->IsFavorite());

  // Saving replaces the file it reads from; the unread list travels and still reads.
  h->AddEntry(entry("лес"));
  ASSERT_TRUE(h->Save()) << h->GetLastSaveError();
  EXPECT_EQ(h->GetFilePath(), path);
  h->SetCurrent(2);
  EXPECT_EQ(text(h->GetCurrentWord()), "стекло");
  CPtr<DictLib::ResultWords> list = h->GetCurrentResultList();
  EXPECT_EQ(listWords(*list), "окно вино");
  EXPECT_EQ(Platform::utf16ToUtf8(h->createOutputWord(2)->getParametersText()), "окно, вино");

  // And the new file holds it too.
  auto again = makeHistory();
  ASSERT_TRUE(again->Load(path));
  EXPECT_EQ(words(*again), "лес дом стекло кот");
  again->SetCurrent(2);
  EXPECT_EQ(listWords(*again->GetCurrentResultList()), "окно вино");
  // Loading the open file again changes nothing.
  EXPECT_TRUE(again->Load(path));
}

TEST_F(HistoryFileTest, SavingAtAnyMomentKeepsTheOrderAndWritesNewestFirst) {
  auto h = makeHistory();
  h->Load(path);
  for (const char* w : {"а", "б", "в"}) h->AddEntry(entry(w));
  // Going back and using an older query makes it the newest, lower down.
  h->SetCurrent(2);
  CPtr<HistoryEntry> a = h->GetEntry(2);
  a->lastUse.addMilliseconds(60000);
  ASSERT_TRUE(h->Save());
  EXPECT_EQ(words(*h), "в б а*");
  auto loaded = makeHistory();
  ASSERT_TRUE(loaded->Load(path));
  EXPECT_EQ(words(*loaded), "а в б");
}

TEST_F(HistoryFileTest, AHistoryNeverLoadedIsNeverSaved) {
  writeGoodFile();
  const std::string before = readBytes(path);
  {
    auto h = makeHistory();
    h->AddEntry(entry("кит"));
    EXPECT_FALSE(h->Save(path));
    EXPECT_FALSE(h->GetLastSaveError().empty());
  }  // nor when it goes
  EXPECT_EQ(readBytes(path), before);
  // Of the default file too: the folder's file stays as it was.
  History unset;
  EXPECT_THROW(unset.Load(path), std::invalid_argument);  // no dictionary type yet
}

TEST_F(HistoryFileTest, AnEmptyHistoryRemovesItsFile) {
  writeGoodFile();
  auto h = makeHistory();
  ASSERT_TRUE(h->Load(path));
  CoreLib::Array<int> all;
  for (int i = 0; i < h->GetCount(); ++i) all.add(i);
  h->RemoveEntries(all);
  EXPECT_FALSE(h->Save());
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(HistoryFileTest, AFailedSaveIsReportedAndTheFileStays) {
  writeGoodFile();
  const std::string before = readBytes(path);
  auto h = makeHistory();
  ASSERT_TRUE(h->Load(path));
  h->AddEntry(entry("кит"));
  // The writer's temporary name is taken by a folder: the save cannot begin.
  fs::create_directory(Platform::temporaryPathFor(path));
  EXPECT_FALSE(h->Save());
  EXPECT_FALSE(h->GetLastSaveError().empty());
  EXPECT_EQ(readBytes(path), before);
  // The open file still serves the unread list, and a later save succeeds.
  fs::remove(Platform::temporaryPathFor(path));
  ASSERT_TRUE(h->Save());
  auto loaded = makeHistory();
  ASSERT_TRUE(loaded->Load(path));
  EXPECT_EQ(loaded->GetCount(), 4);
}

// Two running copies of the program with one history file: the one that saves later does
// not write over what the other saved ("мороз" stays); once it has read the file again,
// it saves as before.
TEST_F(HistoryFileTest, AFileAnotherCopySavedMeanwhileIsNotSavedOver) {
  writeGoodFile();
  auto first = makeHistory();
  auto second = makeHistory();
  ASSERT_TRUE(first->Load(path));
  ASSERT_TRUE(second->Load(path));
  first->AddEntry(entry("мороз"));
  ASSERT_TRUE(first->Save()) << first->GetLastSaveError();
  const std::string saved = readBytes(path);
  second->AddEntry(entry("зима"));
  EXPECT_FALSE(second->Save());
  EXPECT_NE(second->GetLastSaveError().find("another running copy"), std::string::npos)
      << second->GetLastSaveError();
  EXPECT_EQ(readBytes(path), saved);
  // Nor is it removed by a history emptied meanwhile.
  CoreLib::Array<int> all;
  for (int i = 0; i < second->GetCount(); ++i) all.add(i);
  second->RemoveEntries(all);
  EXPECT_FALSE(second->Save());
  EXPECT_EQ(readBytes(path), saved);
  // The first copy goes on saving its own file.
  first->AddEntry(entry("иней"));
  ASSERT_TRUE(first->Save()) << first->GetLastSaveError();
  auto reread = makeHistory();
  ASSERT_TRUE(reread->Load(path));
  EXPECT_EQ(reread->GetCount(), 5);
}

TEST_F(HistoryFileTest, TheDefaultFileLiesWithTheUsersData) {
  auto h = makeHistory();
  EXPECT_EQ(h->GetDefaultFileName(),
            Platform::userFilesFolder(Platform::UserFiles::data) + "/history_rhymes.dat");
  History morph;
  configure(morph, DictLib::DictType::morphologic);
  EXPECT_NE(morph.GetDefaultFileName().find("/history_morphologic.dat"), std::string::npos);
}

// --- Damaged files ---

TEST_F(HistoryFileTest, TenThousandEntriesSaveReloadAndFilter) {
  // Written raw ("слово0" the newest), since adding them one by one scans the history
  // each time; then loaded, added to, saved and loaded again.
  RawFile raw;
  raw.words.clear();
  raw.stresses.clear();
  raw.lastUseShift.clear();
  for (int i = 0; i < 10000; ++i) {
    raw.words.push_back("слово" + std::to_string(i));
    raw.stresses.push_back(1);
    raw.lastUseShift.push_back(-i);
  }
  raw.entries = 10000;
  ASSERT_TRUE(writeRaw(path, raw));
  auto h = makeHistory();
  ASSERT_TRUE(h->Load(path));
  ASSERT_EQ(h->GetCount(), 10000);
  h->SetCurrent(0);
  ASSERT_TRUE(h->AddEntry(entry("новое", 1)));
  ASSERT_TRUE(h->Save());

  auto loaded = makeHistory();
  ASSERT_TRUE(loaded->Load(path));
  ASSERT_EQ(loaded->GetCount(), 10001);
  EXPECT_EQ(text(loaded->GetEntry(0)->word), "новое");
  for (int i : {0, 1, 4999, 9999}) {
    EXPECT_EQ(text(loaded->GetEntry(i + 1)->word), "слово" + std::to_string(i));
    EXPECT_EQ(loaded->GetEntry(i + 1)->lastUse, h->GetEntry(i + 1)->lastUse);
  }

  CPtr<FilteredHistory> filtered(new FilteredHistory(loaded.get()));
  EXPECT_EQ(filtered->getCount(), 10001);  // no prefix: the history itself
  filtered->setQueryWord(word("слово1"));
  filtered->runPendingAction();
  // 1 + 10 + 100 + 1000 words begin with it: cut at the thousandth, "слово1888".
  EXPECT_EQ(filtered->getCount(), History::kMaxFilteredCount);
  EXPECT_TRUE(filtered->getShownStateFlag());
  EXPECT_EQ(Platform::cp1251ToUtf8(filtered->getShownWord(0).c_str()), "слово1");
  EXPECT_EQ(Platform::cp1251ToUtf8(filtered->getShownWord(999).c_str()), "слово1888");
  filtered->setQueryWord(word("слово99"));
  filtered->runPendingAction();
  EXPECT_EQ(filtered->getCount(), 111);
  EXPECT_FALSE(filtered->getShownStateFlag());
}

// A file that does not load is moved aside whole, the history starts empty, and its
// next save writes a new file without touching the one kept aside.
void expectKeptAside(History& h, const std::string& path, const std::string& bytes,
                     const std::string& badName, bool saveAfter = true) {
  EXPECT_EQ(h.GetCount(), 0);
  EXPECT_TRUE(h.IsLoaded());
  EXPECT_EQ(h.GetBadFileName(), badName);
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(readBytes(badName), bytes);
  if (saveAfter) {
    h.AddEntry(entry("новое"));
    EXPECT_TRUE(h.Save());
    EXPECT_EQ(readBytes(badName), bytes);
  }
  fs::remove(badName);
}

TEST_F(HistoryFileTest, FilesOfWrongContentAreKeptAside) {
  struct Case {
    const char* name;
    void (*damage)(RawFile&);
  };
  const Case cases[] = {
      {"newer format",
       [](RawFile& r) {
         r.version = {1, 1, 1};
       }},
      {"implausible version",
       [](RawFile& r) {
         r.version = {0, 5, 1};
       }},
      {"another dictionary", [](RawFile& r) { r.type = DictLib::DictType::synonyms; }},
      {"no entries", [](RawFile& r) { r.entries = 0; }},
      {"more entries than written", [](RawFile& r) { r.entries = 3; }},
      {"unsorted",
       [](RawFile& r) {
         r.lastUseShift = {-1, 0};
       }},
      {"a year ago would do, 1970 not",
       [](RawFile& r) {
         r.lastUseShift = {0, -1800000000};
       }},
      {"unknown kind", [](RawFile& r) { r.kind = 9; }},
      {"more lists than entries", [](RawFile& r) { r.lists = 3; }},
      {"list index names an entry twice",
       [](RawFile& r) {
         r.lists = 2;
         r.listIndex = {0, 0};
       }},
      {"list index outside the entries",
       [](RawFile& r) {
         r.lists = 1;
         r.listIndex = {2};
       }},
      {"list index longer than the lists",
       [](RawFile& r) {
         r.lists = 1;
         r.listIndex = {0, 1};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawFile raw;
    c.damage(raw);
    ASSERT_TRUE(writeRaw(path, raw));
    const std::string bytes = readBytes(path);
    auto h = makeHistory();
    EXPECT_FALSE(h->Load());
    EXPECT_FALSE(h->Load(path));
    expectKeptAside(*h, path, bytes, path + ".bad");
    fs::remove(path);
  }

  // The raw writer itself makes loadable files; a stress off the vowels is still open.
  RawFile good;
  good.stresses = {0, 9};
  good.lists = 1;
  good.listIndex = {1};
  ASSERT_TRUE(writeRaw(path, good));
  auto h = makeHistory();
  ASSERT_TRUE(h->Load(path));
  EXPECT_EQ(h->GetEntry(0)->word.accent, CoreLib::kStressUndetermined);
  EXPECT_EQ(h->GetEntry(1)->word.accent, CoreLib::kStressUndetermined);
  EXPECT_TRUE(h->GetEntry(1)->listInFile);
}

TEST_F(HistoryFileTest, TruncatedAndBitFlippedFilesNeverCrashNorLoseTheFile) {
  writeGoodFile();
  const std::string good = readBytes(path);
  ASSERT_GT(good.size(), 100u);
  std::vector<std::string> damaged;
  for (std::size_t n : {std::size_t(0), std::size_t(1), std::size_t(19), std::size_t(20),
                        std::size_t(40), good.size() / 2, good.size() - 16, good.size() - 1})
    damaged.push_back(good.substr(0, n));
  // Every bit of the header, every third of the tables at the end, a spread of the rest.
  for (std::size_t i = 0; i < good.size(); ++i) {
    const std::size_t step = i < 20 ? 1 : i + 64 >= good.size() ? 3 : 29;
    for (int bit = 0; bit < 8; ++bit) {
      if ((i * 8 + std::size_t(bit)) % step != 0) continue;
      std::string flipped = good;
      flipped[i] = static_cast<char>(flipped[i] ^ (1 << bit));
      damaged.push_back(flipped);
    }
  }
  int refused = 0;
  for (std::size_t d = 0; d < damaged.size(); ++d) {
    SCOPED_TRACE(d);
    writeBytes(path, damaged[d]);
    auto h = makeHistory();
    if (h->Load(path)) {
      // Loaded: every list reads or fails cleanly.
      for (int i = 0; i < h->GetCount(); ++i) h->ReadStoredList(i);
    } else {
      ++refused;
      expectKeptAside(*h, path, damaged[d], path + ".bad", false);
    }
    fs::remove(path);
  }
  EXPECT_GT(refused, int(damaged.size() / 2));
}

TEST_F(HistoryFileTest, EarlierBadFilesAreNeverOverwritten) {
  writeBytes(path, "first damage");
  auto first = makeHistory();
  EXPECT_FALSE(first->Load(path));
  writeBytes(path, "second damage");
  auto second = makeHistory();
  EXPECT_FALSE(second->Load(path));
  EXPECT_EQ(readBytes(path + ".bad"), "first damage");
  EXPECT_EQ(second->GetBadFileName(), path + ".bad.2");
  EXPECT_EQ(readBytes(path + ".bad.2"), "second damage");

  // When no name is free the file stays where it is and nothing is ever saved over it.
  fs::create_directory(path + ".bad.3");
  for (int n = 4; n <= 100; ++n) fs::create_directory(path + ".bad." + std::to_string(n));
  writeBytes(path, "third damage");
  {
    auto third = makeHistory();
    EXPECT_FALSE(third->Load(path));
    EXPECT_TRUE(third->HasLoadFailed());
    third->AddEntry(entry("кит"));
    EXPECT_FALSE(third->Save(path));
  }
  EXPECT_EQ(readBytes(path), "third damage");
}

// What went to the standard error alone reaches the window: a history kept aside, one left
// as it is, a save that failed, each told once in the user's words.
TEST_F(HistoryFileTest, TheUserIsToldOfAHistoryKeptAsideLeftOrNotSaved) {
  UserNotices& notices = UserNotices::Instance();
  notices.Reset();
  writeBytes(path, "damage");
  EXPECT_FALSE(makeHistory()->Load(path));
  auto told = notices.Take();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].text, "История запросов не прочитана: файл «" + path +
                              "» повреждён. Он сохранён как «" + path +
                              ".bad», история начата заново.");

  writeGoodFile();
  {
    auto h = makeHistory();
    ASSERT_TRUE(h->Load(path));
    h->AddEntry(entry("кит"));
    fs::create_directory(Platform::temporaryPathFor(path));
    EXPECT_FALSE(h->Save());
    EXPECT_FALSE(h->Save());
    told = notices.Take();
    ASSERT_EQ(told.size(), 1u) << "a save failing again is told once";
    EXPECT_EQ(told[0].text.rfind("История запросов не сохранена в файл «" + path + "»: ", 0), 0u)
        << told[0].text;
    fs::remove(Platform::temporaryPathFor(path));
  }

  // Every name a damaged file could be kept as is taken.
  for (int n = 2; n <= 100; ++n) fs::create_directory(path + ".bad." + std::to_string(n));
  writeBytes(path, "more damage");
  EXPECT_FALSE(makeHistory()->Load(path));
  told = notices.Take();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].text.find("оставлена в нём как есть"), std::string::npos) << told[0].text;
  notices.Reset();
}

// A history reached through a symbolic link is saved through it, and a load clears the
// temporaries that saves cut off by a kill left beside the file.
TEST_F(HistoryFileTest, ALinkIsWrittenThroughAndStaleTemporariesGo) {
  writeGoodFile();
  const std::string real = path + ".real";
  fs::rename(path, real);
  fs::create_symlink(fs::path(real).filename(), path);
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  const std::string stale = real + ".tmp" + std::to_string(child);
  writeBytes(stale, "cut off");

  auto h = makeHistory();
  ASSERT_TRUE(h->Load(path));
  EXPECT_FALSE(fs::exists(stale));
  h->AddEntry(entry("кит"));
  ASSERT_TRUE(h->Save()) << h->GetLastSaveError();
  EXPECT_TRUE(fs::is_symlink(path));
  auto loaded = makeHistory();
  ASSERT_TRUE(loaded->Load(real));
  EXPECT_EQ(loaded->GetCount(), 4);
}

}  // namespace

// Notices kept at an end the user did not see: written in the first folder that takes them
// (a folder that cannot be made is passed over), told once at the next start as one notice,
// and their file then goes.
TEST(UserNoticesKept, WhatAnEndCouldNotTellIsToldAtTheNextStart) {
  Platform::Testing::TempDir dir("lyrvane_notices_");
  std::ofstream(dir.path("file")) << "x";
  const std::vector<std::string> folders = {dir.path("file") + "/below", dir.path("kept")};
  UserNotices& notices = UserNotices::Instance();
  notices.Reset();
  EXPECT_TRUE(UserNotices::KeepForNextStart({}, folders));
  EXPECT_FALSE(notices.PostKeptFromLastRun(folders));
  ASSERT_TRUE(UserNotices::KeepForNextStart(
      {{"a", "Настройки не сохранены в файл «Lyrvane.ini»: файл не удалось записать."}}, folders));
  // A second end before any start adds its own.
  ASSERT_TRUE(UserNotices::KeepForNextStart({{"b", "История запросов не сохранена."}}, folders));
  const std::string file = dir.path("kept") + "/" + UserNotices::kKeptFileName;
  ASSERT_TRUE(std::filesystem::exists(file));

  ASSERT_TRUE(notices.PostKeptFromLastRun(folders));
  const std::vector<UserNotices::Notice> told = notices.Take();
  ASSERT_EQ(told.size(), 1u);
  // The string table's words before the kept text ("Когда программа завершалась...").
  EXPECT_EQ(told[0].text.rfind(UserNotices::Format(1786, {""}), 0), 0u) << told[0].text;
  EXPECT_NE(told[0].text.find("«Lyrvane.ini»"), std::string::npos);
  EXPECT_NE(told[0].text.find("История запросов не сохранена."), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(notices.PostKeptFromLastRun(folders));
  // Nowhere to keep them: told so.
  EXPECT_FALSE(UserNotices::KeepForNextStart({{"c", "x"}}, {dir.path("file") + "/below"}));
  notices.Reset();
}
