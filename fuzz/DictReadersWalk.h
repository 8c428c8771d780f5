// Runs the small readers of dictlib and corelib over one input and uses whatever they
// accepted. The first byte picks the reader, the rest is the file it reads:
//   0 a container: every component through the string arrays (plain, block-packed,
//     front-coded list), the stored result-word lists (whole and in part), the
//     statistics tables, the time stamps and the dictionary description
//   1 a text dictionary container, loaded fully and lazily, through every entry
//   2 XML text through the parser
//   3 an ini file
//   4 a text source's description head, and a time stamp written as text
// The fuzz target runs this on each input, the seed test on each seed; damaged data may
// be refused but must never crash, read out of bounds, hang or allocate without bound.
#pragma once

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

#include "corelib/Alphabet.h"
#include "corelib/BufFile.h"
#include "corelib/HtmlPage.h"
#include "corelib/IniFile.h"
#include "dictlib/container/InpZipFile.h"
#include "dictlib/dictionary/DictInfo.h"
#include "dictlib/dictionary/DictStatTable.h"
#include "dictlib/results/ResultWords.h"
#include "dictlib/results/TimeStamp.h"
#include "dictlib/strarrays/FrontCodedStrList.h"
#include "dictlib/strarrays/StrArray.h"
#include "dictlib/strarrays/ZipStrArray.h"
#include "dictlib/textdict/texttest_util.h"
#include "dictlib/xml/XmlParser.h"
#include "platform/Encoding.h"
#include "platform/TempDirTesting.h"

namespace fuzzwalk {

enum DictReaderKind : std::uint8_t {
  readerContainer = 0,
  readerTextDict = 1,
  readerXml = 2,
  readerIni = 3,
  readerTextHead = 4,
  readerKinds = 5,
};

// How much each reader accepted, so the seed test can tell read seeds from refused ones.
struct DictReadersResult {
  bool opened = false;
  int strings = 0;  // strings of the arrays and lists, entries of a text dictionary
  int words = 0;    // words of the stored result lists
  int tables = 0;   // statistics tables and time stamps read
  int nodes = 0;    // XML elements, ini values, description fields
};

inline void walkZipStrArray(DictLib::ZipStrArray& array, DictReadersResult& result) {
  for (int i = 0; i < array.getCount(); ++i) {
    const char* s = array.itemAt(i);
    if (*s) ++result.strings;
    if (i < 8) {
      const std::string key(s);
      for (int mode = 0; mode < 3; ++mode) {
        DictLib::ZipStrArrayIterator it(array);
        for (bool ok = it.find(key.c_str(), mode); ok && it.hasNext() && it.nextIndex() < 64;)
          (void)it.next();
      }
    }
  }
  (void)array.dump();
  if (array.unpackAll()) result.strings += array.getCount();
}

inline void walkContainerReaders(std::u16string_view path, DictReadersResult& result) {
  using namespace DictLib;
  CInpZipFile file;
  if (!file.open(path, CInpZipFile::anySignature)) return;
  result.opened = true;
  for (int c = 0; c < file.getComponentCount(); ++c) {
    const std::uint16_t key = file.getComponent(c).key;
    {
      StrArray plain;
      if (plain.read(file, key)) result.strings += plain.getSize();
    }
    {
      ZipStrArray packed;
      if (packed.read(file, key)) walkZipStrArray(packed, result);
    }
    {
      FrontCodedStrList list;
      if (readFrontCodedStrings(list, file, key)) result.strings += list.getCount();
    }
    for (int most : {0, 3}) {
      CoreLib::CPtr<ResultWords> words(
          new ResultWords(CoreLib::WordT<CoreLib::StrEx>("a", 1), DGramInfo(), true));
      if (!words->readFromContainer(file, key, most)) continue;
      result.words += words->getFoundCount();
      for (int i = 0; i < words->getFoundCount(); ++i)
        result.strings += words->getFoundWord(i).length() > 0;
      if (words->reload(file)) result.words += words->getFoundCount();
    }
    if (file.selectComponent(c)) {
      DictStatTable table;
      if (table.read(file)) {
        ++result.tables;
        (void)table.getHtmlRows(0xFF, 0);
      }
    }
    if (file.selectComponent(c)) {
      TimeStamp stamp;
      if (stamp.read(file)) {
        ++result.tables;
        (void)stamp.formatDotted();
        (void)stamp.toNumber();
        stamp.addMilliseconds(999);
      }
    }
  }
  DictInfo info;
  if (info.read(file)) {
    ++result.nodes;
    CoreLib::HtmlPage page;
    info.writeStatisticsXml(page, true);
    (void)info.getText();
  }
}

inline void walkTextDict(std::u16string_view path, DictReadersResult& result) {
  for (bool fully : {true, false}) {
    texttest::FixtureDict dict;
    dict.setLoadFully(fully);
    if (!dict.loadFromFile(path)) continue;
    result.opened = true;
    const int count = static_cast<int>(dict.getEntryCount());
    for (int i = 0; i < count; ++i) {
      ++result.strings;
      (void)dict.getEntryBody(i);
      try {
        DictLib::Phrase phrase = dict.getEntry(i);
        (void)phrase;
      } catch (const std::invalid_argument&) {
        // A stored entry that no longer parses is reported, not read.
      }
    }
    if (count > 0) {
      DictLib::Homonym key;
      if (key.parseKey(dict.getEntries().itemAt(0))) (void)dict.findEntry(key);
    }
    CoreLib::HtmlPage page;
    dict.writeStatisticsXml(page, true);
  }
}

inline void walkXml(const std::string& text, DictReadersResult& result) {
  DictLib::CXMLParser parser;
  try {
    parser.parse(CoreLib::StrEx(text.c_str(), static_cast<int>(text.size())));
  } catch (const DictLib::CXMLParserException&) {
    return;
  }
  result.opened = true;
  for (DictLib::CXMLNode* n = parser.getRoot()->getFirstChild(); n; n = n->getNextSibling())
    ++result.nodes;
  (void)parser.getRootText();
}

inline void walkIni(const std::string& dir, DictReadersResult& result) {
  CoreLib::CIniFile ini(u"walk.ini", Platform::utf8ToUtf16(dir));
  ini.load();
  if (ini.hasLoadFailed()) return;
  result.opened = true;
  for (const char* section : {"General", "", "a"})
    for (const char* key : {"Language", "", "a"}) {
      std::int32_t n = 0;
      bool b = false;
      std::u16string wide;
      if (ini.hasValue(section, key)) ++result.nodes;
      (void)ini.readValue(section, key, n);
      (void)ini.readValue(section, key, b);
      (void)ini.readValue(section, key, wide);
    }
}

inline void walkTextHead(std::u16string_view path, const std::string& text,
                         DictReadersResult& result) {
  CoreLib::CInpBufFile file(0x1000);
  if (file.open(path)) {
    DictLib::DictInfo info;
    if (info.readInfoXml(file)) {
      result.opened = true;
      ++result.nodes;
    }
  }
  DictLib::TimeStamp stamp;
  if (stamp.parse(text.c_str())) ++result.tables;
}

// `data` is the whole input, its first byte the reader.
inline DictReadersResult walkDictReaders(const std::uint8_t* data, std::size_t size) {
  DictReadersResult result;
  if (size == 0) return result;
  CoreLib::setLanguage(CoreLib::LangRussian);
  const auto kind = static_cast<DictReaderKind>(data[0] % readerKinds);
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (kind == readerXml) {
    walkXml(body, result);
    return result;
  }
  const Platform::Testing::TempDir dir("lyrvane_dictreaders_");
  const std::string name = kind == readerIni ? "walk.ini" : "walk.dic";
  std::FILE* f = std::fopen(dir.path(name).c_str(), "wb");
  if (!f) return result;
  std::fwrite(body.data(), 1, body.size(), f);
  std::fclose(f);
  const std::u16string path16 = dir.path16(name);
  switch (kind) {
    case readerContainer:
      walkContainerReaders(path16, result);
      break;
    case readerTextDict:
      walkTextDict(path16, result);
      break;
    case readerIni:
      walkIni(dir.dir().string(), result);
      break;
    default:
      walkTextHead(path16, body, result);
      break;
  }
  return result;
}

}  // namespace fuzzwalk
