// The words that are always spelled with "ё": the "safe" list of the npm package
// eyo-kernel (dictionary/safe.txt). The file is UTF-8, one entry a line:
//   берёза                 one word
//   берёз(а|ам|ами|е|ой)   a stem and its endings, "" among them meaning the stem alone
//   Артём(|а|ом)           capitalised: the spelling of a proper name only
//   _киёв                  leading "_": only the common word (the city stays "Киев")
// and "#" starts a comment. A lookup takes a word written with "е" and gives the
// spelling with "ё" when the list has one for that kind of word.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace DataTools {

class YoDictionary {
 public:
  // Adds the entries of a safe list; returns the number of words added. A line that is
  // not a Russian word (with its "ё") is counted in badLines() and skipped.
  std::size_t load(std::string_view utf8Text);

  // The "ё" spelling of a lower-case Windows-1251 word, or an empty string when the list
  // has none for it. A proper name takes a capitalised entry first; a common word takes a
  // "_" entry first; both fall back to the plain lower-case entries. When one kind of
  // entry gives two different spellings for one word, the word is ambiguous: empty result.
  std::string restore(std::string_view word, bool properName) const;

  std::size_t wordCount() const { return _words; }
  std::size_t badLines() const { return _badLines; }

 private:
  // Per word written with "е": the spelling from each kind of entry; "" when there is
  // none, "!" when that kind disagrees with itself.
  struct Spellings {
    std::string plain, commonOnly, properOnly;
  };

  void addWord(std::string_view cp1251Word, bool commonOnly);

  std::unordered_map<std::string, Spellings> _byKey;
  std::size_t _words = 0;
  std::size_t _badLines = 0;
};

}  // namespace DataTools
