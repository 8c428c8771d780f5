// Reads the OpenCorpora dictionary as the npm package az ships it (its dicts/ folder, the
// format pymorphy2 compiles): the word DAWG, the paradigm array, the suffixes and the tag
// table. Lexemes are not numbered in that format: a lexeme is a (paradigm, stem) pair,
// and form f of it is prefix[f] + stem + suffix[f].
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace DataTools {

// A dawgdic dictionary: uint32 unit count, the units, uint32 guide count and the guide's
// (child label, sibling label) byte pairs. Only walked, never searched.
class AzDawg {
 public:
  // False, leaving the object empty, when the sizes do not add up to the data.
  bool load(std::string_view bytes);
  std::size_t unitCount() const { return _units.size(); }

  // Calls `key` for every key in byte order; false when the structure leads outside
  // itself (a damaged file), after the keys found so far.
  bool forEachKey(const std::function<void(std::string_view)>& key) const;

 private:
  bool _child(std::uint32_t index, unsigned char label, std::uint32_t& out) const;

  std::vector<std::uint32_t> _units;
  std::vector<unsigned char> _guide;  // 2 bytes a unit
};

struct AzParadigm {
  // Per form: index into the suffixes, into the tags and into the prefixes.
  std::vector<std::uint16_t> suffix, tag, prefix;
  std::size_t size() const { return suffix.size(); }
};

struct AzLexeme {
  std::uint16_t paradigm = 0;
  std::string stem;  // Windows-1251, may be empty
};

struct AzCounts {
  std::size_t keys = 0;
  std::size_t badKeys = 0;       // no paradigm or form of that number, or a word that
                                 // does not carry its form's prefix and suffix
  std::size_t missingForms = 0;  // forms of the lexemes that have no key of their own
};

class AzDictionary {
 public:
  // Reads words.dawg, paradigms.array, suffixes.json, gramtab-opencorpora-int.json and
  // the paradigm prefixes of meta.json from the folder. False with a message on the first
  // file that is missing or malformed.
  bool load(const std::string& folder, std::string& error);
  // The same from the files' contents (the tests build them).
  bool loadFrom(std::string_view dawg, std::string_view paradigms, std::string_view suffixesJson,
                std::string_view tagsJson, std::string_view metaJson, std::string& error);

  const std::vector<AzLexeme>& lexemes() const { return _lexemes; }
  const std::vector<AzParadigm>& paradigms() const { return _paradigms; }
  // Windows-1251; a character the code page lacks becomes '?'.
  const std::vector<std::string>& suffixes() const { return _suffixes; }
  const std::vector<std::string>& prefixes() const { return _prefixes; }
  // "NOUN,anim,masc sing,nomn": the lexeme's grammemes, a blank, the form's.
  const std::vector<std::string>& tags() const { return _tags; }
  const AzCounts& counts() const { return _counts; }

  std::size_t formCount(const AzLexeme& lexeme) const;
  // The text of form f (Windows-1251, lower case as the dictionary has it).
  std::string formText(const AzLexeme& lexeme, std::size_t f) const;
  const std::string& formTag(const AzLexeme& lexeme, std::size_t f) const;
  const std::string& formPrefix(const AzLexeme& lexeme, std::size_t f) const;

 private:
  void _clear();

  std::vector<AzParadigm> _paradigms;
  std::vector<std::string> _suffixes, _prefixes, _tags;
  std::vector<AzLexeme> _lexemes;
  AzCounts _counts;
};

// A JSON array of strings (the suffix and tag files). False on anything else.
bool parseJsonStringArray(std::string_view json, std::vector<std::string>& out);

}  // namespace DataTools
