// The front end's input path, line by line: split into items, NAME=VALUE items taken
// apart, typed text checked and made the engine's text, and the query word or phrase
// read by the rhyme output up to the point where it would load its dictionaries (none
// are given, so every accepted query ends there). Text the check accepts must convert
// whole: one engine character per typed character, no NUL, no character lost to "?".
// The fuzz target and the seed test share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/QueryInput.h"
#include "corelib/Alphabet.h"
#include "corelib/FastObject.h"
#include "dictlib/query/RecordingOutputController.h"
#include "morphology/MorphDict.h"
#include "phonetics/PhoneticDict.h"
#include "rhymelib/RhymeDict.h"
#include "rhymelib/RhymeHtmlOutput.h"
#include "rhymelib/RhymedWords.h"

namespace fuzzwalk {

struct FrontEndInputResult {
  int lines = 0;
  int accepted = 0;  // items whose text the check accepted
  int refused = 0;
  bool sound = true;  // every rule above held
};

// The rhyme output with dictionaries that are never found.
class QueryWordReader {
 public:
  QueryWordReader()
      : _rhymes(new RhymeLib::RhymeDict),
        _morph(new DictLib::MorphDict),
        _phonetic(new PhoneticsLib::PhoneticDict),
        _list(new RhymeLib::RhymedWords) {
    CoreLib::setLanguage(CoreLib::LangRussian);
    _output.setController(&_view);
    _output.setRhymeDict(_rhymes.get());
    _output.setDictionaries(CoreLib::LangRussian, _morph.get(), _phonetic.get());
    _output.setResultWords(_list.get());
  }

  // Runs the query; the status it ends with.
  int read(const std::string& engineText, bool transliterate) {
    _output.resetParameters();
    _output.getExtraParameters().MorphDictFileName = u"no_such_morph.dic";
    _output.getExtraParameters().PhoneticDictFileName = u"no_such_phonetic.dic";
    _output.getRhymeParameters().DictFileName = u"no_such_rhymes.dic";
    _output.getParameters().UseTransliteration = transliterate;
    _output.getParameters().QueryText = engineText.c_str();
    _view.reset();
    _output.run(DictLib::OutputMode::bodyChunks);
    return _output.getStatus();
  }

 private:
  CoreLib::CPtr<RhymeLib::RhymeDict> _rhymes;
  CoreLib::CPtr<DictLib::MorphDict> _morph;
  CoreLib::CPtr<PhoneticsLib::PhoneticDict> _phonetic;
  CoreLib::CPtr<RhymeLib::RhymedWords> _list;
  DictLib::RecordingOutputController _view;
  RhymeLib::RhymeHtmlOutput _output;
};

// Code points of valid UTF-8.
inline std::size_t countCodePoints(std::string_view utf8) {
  std::size_t n = 0;
  for (char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

inline FrontEndInputResult walkFrontEndInput(QueryWordReader& reader, const std::uint8_t* data,
                                             std::size_t size) {
  FrontEndInputResult result;
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  while (start <= all.size() && result.lines < 64) {
    const std::size_t end = std::min(all.find('\n', start), all.size());
    const std::string_view line = all.substr(start, end - start);
    start = end + 1;
    ++result.lines;
    std::string words;
    for (const std::string& item : LyrvaneCli::splitBlanks(line)) {
      if (item.empty() || item.find_first_of(" \t\r") != std::string::npos) result.sound = false;
      std::string name, value;
      std::string_view text = item;
      if (LyrvaneCli::splitParameter(item, name, value)) {
        for (char c : name)
          if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) result.sound = false;
        if (name + "=" + value != item) result.sound = false;
        text = value;
      }
      if (!LyrvaneCli::checkTypedText(text).empty()) {
        ++result.refused;
        continue;
      }
      ++result.accepted;
      const std::string engine = LyrvaneCli::engineText(text);
      std::size_t marks = 0, questions = 0;
      for (char c : text) questions += c == '?';
      for (std::size_t i = 0; i + 1 < text.size(); ++i)
        marks += text[i] == '\xCC' && (text[i + 1] == '\x81' || text[i + 1] == '\x80');
      std::size_t engineQuestions = 0;
      for (char c : engine) engineQuestions += c == '?';
      // A typed stress accent becomes the stress mark; no other character becomes "?".
      if (engine.find('\0') != std::string::npos || engine.size() != countCodePoints(text) ||
          (engineQuestions != questions && engineQuestions != questions + marks))
        result.sound = false;
      if (name.empty() || name == "QueryText") words += (words.empty() ? "" : " ") + engine;
    }
    if (!words.empty()) {
      reader.read(words, false);
      reader.read(words, true);
    }
    if (end == all.size()) break;
  }
  return result;
}

}  // namespace fuzzwalk
