// The transcription of one word, and the pronounced spelling it is made from.
#pragma once

#include <cstdint>
#include <cstring>

#include "corelib/StrEx.h"
#include "phonetics/Phone.h"

namespace PhoneticsLib {

class Phonetics;

// The working form of a word inside the transcription: its pronounced spelling and the
// stressed vowel's number counted from the end (1 = the last vowel, 0 = no stress,
// -1 = not known). The text holds at most 31 characters; whatever would go beyond is cut.
struct PronouncedWord {
  static constexpr int kCapacity = 31;

  char text[kCapacity + 1] = {};
  std::uint8_t length = 0;
  std::int32_t stress = -1;

  bool isEmpty() const { return length == 0; }
  void clear() {
    length = 0;
    text[0] = 0;
  }
  void assign(const char* s, int n);
  void append(char c) {
    if (length >= kCapacity) return;
    text[length++] = c;
    text[length] = 0;
  }
  void append(const char* s, int n) {
    for (int i = 0; i < n; ++i) append(s[i]);
  }
  // The last n characters are replaced by `s`.
  void replaceEnd(int n, const char* s);
  // Inline, so that the length of a literal ending is known when compiling.
  bool endsWith(const char* s) const {
    const std::size_t n = std::strlen(s);
    return n <= std::size_t{length} && std::memcmp(text + length - n, s, n) == 0;
  }
};

// Up to 64 phones stored from the end of the word: phone 1 is the word's last phone and
// phone `count` its first.
class PhoneString {
 public:
  static constexpr int kCapacity = 64;

  PhoneString() = default;
  PhoneString(const PhoneString&) = default;
  // Copies phones, stress and kind only between strings of the same transcriber.
  PhoneString& operator=(const PhoneString& other);

  // No phones, stress not set, bound to the transcriber and the kind.
  void init(const Phonetics* phonetics, RhymeKind kind);

  int count() const { return _count; }
  bool isEmpty() const { return _count == 0; }
  std::int32_t stress() const { return _stress; }
  RhymeKind kind() const { return _kind; }
  const Phonetics* phonetics() const { return _phonetics; }
  // Phone i, 1 = the word's last; the caller keeps i within 1..count.
  const Phone& at(int i) const { return _phones[i - 1]; }
  Phone& at(int i) { return _phones[i - 1]; }
  // The index of the stressed vowel: the first phone from the word's end that carries
  // the stress; 0 when the word has no stress or no phone carries it.
  int stressedPhone() const;
  CoreLib::StrEx toHtml() const;

  // The steps of a transcription.
  void clear() {
    _count = 0;
    _stress = -1;
  }
  // Appends at the word's start side while the phones are built in reading order; false
  // when the string is full.
  bool push(const Phone& phone);
  // Turns a string built in reading order into one stored from the word's end.
  void reverse();
  void setStress(std::int32_t stress) { _stress = stress; }
  void setCount(int count) { _count = static_cast<std::uint16_t>(count); }

 private:
  Phone _phones[kCapacity];
  std::uint16_t _count = 0;
  std::int32_t _stress = -1;
  const Phonetics* _phonetics = nullptr;
  RhymeKind _kind = RhymeKind::Unknown;
};

}  // namespace PhoneticsLib
