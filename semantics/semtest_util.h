// Fixtures of the semantic dictionary tests: XML sources written in UTF-8 and stored as
// the Windows-1251 files the dictionaries read, and a small grammatical dictionary.
#pragma once

#include <fstream>
#include <initializer_list>
#include <string>

#include "corelib/Alphabet.h"
#include "dictlib/dictionary/Phrase.h"
#include "platform/Encoding.h"
#include "platform/TempDirTesting.h"

namespace semtest {

class TempDir : public Platform::Testing::TempDir {
 public:
  TempDir() : Platform::Testing::TempDir("lyrvane_sem_") {}
};

// Engine text of a UTF-8 literal.
inline std::string w(const std::string& utf8) { return Platform::utf8ToCp1251(utf8); }
inline std::string u(const char* cp1251) { return Platform::cp1251ToUtf8(cp1251); }

inline void writeCp1251(const std::string& path, const std::string& utf8) {
  std::ofstream(path, std::ios::binary) << Platform::utf8ToCp1251(utf8);
}

// A complete XML source: head, the entries separated by blank lines, the closing lines.
inline std::string xmlSource(const std::string& title, std::initializer_list<std::string> entries,
                             const std::string& shortName = "Тест") {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
      "<?xml-stylesheet type=\"text/xsl\" href=\"test.xsl\"?>\r\n"
      "<Dictionary>\r\n"
      "<DictDescription>\r\n"
      "\t<Title>" + title + "</Title>\r\n"
      "\t<ShortName>" + shortName + "</ShortName>\r\n"
      "\t<Author>Автор</Author>\r\n"
      "\t<Date>2024</Date>\r\n"
      "</DictDescription>\r\n"
      "<Body>\r\n\r\n";
  for (const std::string& e : entries) s += e + "\r\n\r\n";
  s += "</Body>\r\n</Dictionary>\r\n";
  return s;
}

// A phrase of UTF-8 text with "'" after stressed vowels.
inline DictLib::Phrase phrase(const std::string& utf8) {
  DictLib::Phrase p;
  std::string text = w(utf8);
  for (char& c : text)
    if (c == '\'') c = CoreLib::getCurrentAlphabet().primaryStressMark();
  p.parseMarkedText(text.c_str());
  return p;
}

}  // namespace semtest
