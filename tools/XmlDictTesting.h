// Tests' small semantic dictionaries: entries in the dictionaries' XML source, compiled
// into the container the program loads.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "corelib/FastObject.h"
#include "platform/Encoding.h"

namespace LyrvaneCli::Testing {

// Writes "NAME.xml" of the entries (UTF-8 here) in the folder and compiles it into
// "NAME.dic" as a dictionary of type D.
template <typename D>
void compileXmlDict(const std::filesystem::path& folder, const std::string& name,
                    const std::string& entries) {
  const std::string source =
      "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
      "<?xml-stylesheet type=\"text/xsl\" href=\"x.xsl\"?>\r\n<Dictionary>\r\n"
      "<DictDescription><Title>Словарь</Title><ShortName>" +
      name + "</ShortName></DictDescription>\r\n<Body>\r\n\r\n" + entries +
      "\r\n\r\n</Body>\r\n</Dictionary>\r\n";
  const std::filesystem::path xml = folder / (name + ".xml");
  std::ofstream(xml, std::ios::binary) << Platform::utf8ToCp1251(source);
  CoreLib::CPtr<D> dict(new D);
  ASSERT_TRUE(dict->loadFromText(Platform::utf8ToUtf16(xml.string())));
  ASSERT_TRUE(dict->saveToFile(Platform::utf8ToUtf16((folder / (name + ".dic")).string())));
}

}  // namespace LyrvaneCli::Testing
