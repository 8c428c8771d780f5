// Writes the seeds of history_fuzz into a folder: histories as the program saves them
// ("good_"), and files the reader must refuse ("bad_").
//   build-fuzz/bin/make_history_seeds appdata/testdata/history_seeds
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "appdata/HistoryTesting.h"

using namespace HistoryTesting;
using CoreLib::CPtr;

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

CPtr<HistoryEntry> withList(CPtr<HistoryEntry> e, std::initializer_list<const char*> utf8) {
  e->list = new DictLib::ResultWords(e->word, e->gramInfo, true);
  for (const char* w : utf8)
    e->list->addFoundWord(DictLib::ResultWord(Platform::utf8ToCp1251(w).c_str()));
  return e;
}

bool saveHistory(const std::string& path, int extra) {
  CPtr<History> h(new History());
  configure(*h);
  h->Load(path);
  h->AddEntry(entry("кот", 1));
  h->AddEntry(withList(formEntry("стекло", 5, 1234, 7), {"окно", "вино", "зерно"}));
  CPtr<HistoryEntry> search = entry("дом", 1, HistoryEntryKind::Search);
  search->params.setBadnessRange(1, 3);
  search->params.setSyllableRange(2, 4);
  h->AddEntry(search);
  h->AddEntry(entry("любовь", 3, HistoryEntryKind::Favorites));
  for (int i = 0; i < extra; ++i) h->AddEntry(entry("слово" + std::to_string(i)));
  h->AddEntry(withList(entry("кровь", 2), {"любовь", "морковь"}));
  return h->Save();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_history_seeds FOLDER\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::filesystem::create_directories(dir);
  const std::string small = dir + "/good_small.dat";
  if (!saveHistory(small, 0) || !saveHistory(dir + "/good_blocks.dat", 700)) return 1;

  RawFile raw;
  raw.lists = 1;
  raw.listIndex = {1};
  if (!writeRaw(dir + "/good_raw_list.dat", raw)) return 1;
  RawFile newer;
  newer.version = {1, 1, 1};
  RawFile unsorted;
  unsorted.lastUseShift = {-1, 0};
  RawFile twice;
  twice.lists = 2;
  twice.listIndex = {0, 0};
  RawFile otherType;
  otherType.type = DictLib::DictType::synonyms;
  if (!writeRaw(dir + "/bad_newer_format.dat", newer) ||
      !writeRaw(dir + "/bad_unsorted.dat", unsorted) ||
      !writeRaw(dir + "/bad_list_twice.dat", twice) ||
      !writeRaw(dir + "/bad_other_dictionary.dat", otherType))
    return 1;

  const std::string good = readAll(small);
  writeAll(dir + "/bad_truncated.dat", good.substr(0, good.size() / 2));
  writeAll(dir + "/bad_empty.dat", "");
  std::string flipped = good;
  flipped[4] = static_cast<char>(flipped[4] ^ 0x10);  // the container's length
  writeAll(dir + "/bad_flipped_length.dat", flipped);
  return 0;
}
