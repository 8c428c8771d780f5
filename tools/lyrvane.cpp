// lyrvane: the command-line front end. Runs a query on a typed word and prints what
// the engine gives, with no window.
#include <cstdio>
#include <string>

#include "corelib/Alphabet.h"
#include "corelib/Letters.h"
#include "corelib/StrEx.h"
#include "platform/Encoding.h"

namespace {

using CoreLib::StrEx;

int usage() {
  std::fputs("usage: lyrvane COMMAND WORD...\n", stderr);
  return 2;
}

std::string utf8(const StrEx& s) {
  return Platform::cp1251ToUtf8({s.c_str(), std::size_t(s.length())});
}

std::string utf8(char c) { return Platform::cp1251ToUtf8(std::string(1, c)); }

std::string letterClasses(const CoreLib::Alphabet& alphabet, char c) {
  static const struct {
    std::uint16_t bit;
    const char* name;
  } kNames[] = {{CoreLib::LetterLower, "lower"},         {CoreLib::LetterUpper, "upper"},
                {CoreLib::LetterVowel, "vowel"},         {CoreLib::LetterConsonant, "consonant"},
                {CoreLib::LetterDiacritic, "diacritic"}, {CoreLib::LetterAccented, "accented"},
                {CoreLib::LetterSoft, "soft"},           {CoreLib::LetterHyphen, "hyphen"},
                {CoreLib::LetterSpecial, "special"},     {CoreLib::LetterSpace, "space"}};
  std::string text;
  for (const auto& n : kNames)
    if (alphabet.hasClass(c, n.bit)) text += (text.empty() ? "" : ", ") + std::string(n.name);
  if (alphabet.isVowel(c)) text += ", pairs with " + utf8(alphabet.pairedVowel(c));
  return text.empty() ? "not a letter" : text;
}

// What the engine can tell of a typed word so far: its letters, cases and spelling.
void describeWord(const std::string& typed) {
  const CoreLib::Alphabet& alphabet = CoreLib::getCurrentAlphabet();
  StrEx word(Platform::utf8ToCp1251(typed).c_str());
  std::printf("%s\n", typed.c_str());
  StrEx cyrillic(word);
  if (alphabet.transliterate(cyrillic))
    std::printf("  from Latin letters: %s\n", utf8(cyrillic).c_str());
  for (int i = 0; i < cyrillic.length(); ++i)
    std::printf("  %s  %s\n", utf8(cyrillic[i]).c_str(),
                letterClasses(alphabet, cyrillic[i]).c_str());
  StrEx lower(cyrillic);
  lower.toLower();
  StrEx name(lower);
  CoreLib::capitalizeName(name);
  StrEx plain(lower);
  CoreLib::foldDiacritics(plain);
  std::printf("  lower case: %s\n  as a name: %s\n  without diacritics: %s\n", utf8(lower).c_str(),
              utf8(name).c_str(), utf8(plain).c_str());
  std::printf("  vowels: %d, first vowel at %d, %s\n", CoreLib::countVowels(lower),
              CoreLib::findFirstVowel(lower),
              CoreLib::isValidWord(cyrillic) ? "a valid word" : "not a valid word");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  std::string command = argv[1];
  CoreLib::setLanguage(CoreLib::LangRussian);
  for (int i = 2; i < argc; ++i) describeWord(argv[i]);
  return 0;
}
