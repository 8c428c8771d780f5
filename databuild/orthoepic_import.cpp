// orthoepic_import SOURCE OUTPUT: builds the orthoepic dictionary from its text source
// through the dictionary's own text import and saves it. The import writes its reports
// beside the source; a line it could not place (a non-empty ".words.err") fails the
// build, so every exception the source lists reaches the dictionary.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "corelib/Alphabet.h"
#include "phonetics/PhoneticDict.h"
#include "platform/Encoding.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: orthoepic_import SOURCE OUTPUT\n";
    return 2;
  }
  try {
    CoreLib::setLanguage(CoreLib::LangRussian);
    CoreLib::CPtr<PhoneticsLib::PhoneticDict> dict(new PhoneticsLib::PhoneticDict);
    if (!dict->loadFromText(Platform::utf8ToUtf16(argv[1]))) {
      std::cerr << "orthoepic_import: cannot import " << argv[1] << "\n";
      return 1;
    }
    const std::string errors = std::string(argv[1]) + ".words.err";
    if (std::filesystem::file_size(errors) != 0) {
      std::cerr << "orthoepic_import: lines the import could not place (" << errors << "):\n";
      std::ifstream in(errors, std::ios::binary);
      std::string line;
      while (std::getline(in, line)) std::cerr << Platform::cp1251ToUtf8(line) << "\n";
      return 1;
    }
    if (!dict->saveToFile(Platform::utf8ToUtf16(argv[2]))) {
      std::cerr << "orthoepic_import: cannot save " << argv[2] << "\n";
      return 1;
    }
    std::cout << "orthoepic_import: " << dict->entryCount() << " entries in " << argv[2] << "\n";
  } catch (const std::exception& e) {
    std::cerr << "orthoepic_import: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
