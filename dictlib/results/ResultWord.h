// One found word of a result list, and the read-only view of a listed word that the list
// controls use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "corelib/FastObject.h"
#include "corelib/Word.h"
#include "dictlib/grammar/DGramInfo.h"
#include "dictlib/grammar/Form.h"
#include "dictlib/results/ResultValueTypes.h"
#include "dictlib/results/TimeStamp.h"

namespace DictLib {

// The form and lemma a found word was made from (the morphology's shared record).
class FormAndLemma;

// A found word: its text (not owned: it lives in the list's arena or the dictionary),
// three stress bytes, the part-of-speech class, badness (low four bits, 15 unknown) and
// frequency class (high four bits) in one byte, and the form it was made from.
template <typename W = CoreLib::ConstWordT<CoreLib::ConstStr>>
class ResultWordT : public W {
 public:
  static constexpr std::uint8_t kMaxBadness = 15;
  static constexpr std::uint8_t kMaxFrequencyClass = 8;

  std::int8_t accent2 = CoreLib::kNoStress;
  std::int8_t accent3 = CoreLib::kNoStress;
  PartOfSpeechClass partOfSpeech;
  std::uint8_t packed = 0x8F;

  ResultWordT() {
    init(nullptr, CoreLib::kNoStress, PartOfSpeechClass::any, kMaxBadness, kMaxFrequencyClass);
  }
  // Stress still to be determined (none for an empty text), any class, badness 15,
  // frequency class 8, no source.
  explicit ResultWordT(const char* text) {
    init(text, text && *text ? CoreLib::kStressUndetermined : CoreLib::kNoStress,
         PartOfSpeechClass::any, kMaxBadness, kMaxFrequencyClass);
  }
  // The form's letters and stresses, the class of its grammatical information's
  // category, the badness and frequency class clamped, and a reference to the form.
  template <typename F = FormAndLemma>
  ResultWordT(const F& form, std::uint8_t frequencyClass, std::uint8_t badness) {
    this->_text = form.c_str();
    this->accent = form.accent;
    accent2 = form.accent2;
    accent3 = form.accent3;
    PartOfSpeechCategory category;
    category.setFromGramInfo(form.gramInfo);
    partOfSpeech = category.getClass();
    setBadness(badness);
    setFrequencyClass(frequencyClass);
    _source = const_cast<F*>(&form);
  }

  // Text, primary stress, class, badness and frequency class (clamped); no source.
  void init(const char* text, int stress, PartOfSpeechClass cls, std::uint8_t badness,
            std::uint8_t frequencyClass) {
    this->_text = text;
    this->accent = static_cast<std::int8_t>(stress);
    accent2 = accent3 = CoreLib::kNoStress;
    partOfSpeech = cls;
    packed = 0;
    setBadness(badness);
    setFrequencyClass(frequencyClass);
    _source.release();
  }

  std::uint8_t getBadness() const { return packed & 0x0F; }
  std::uint8_t getFrequencyClass() const { return packed >> 4; }
  void setBadness(std::uint8_t badness) {
    packed = static_cast<std::uint8_t>((packed & 0xF0) |
                                       (badness > kMaxBadness ? kMaxBadness : badness));
  }
  void setFrequencyClass(std::uint8_t frequencyClass) {
    const std::uint8_t c =
        frequencyClass > kMaxFrequencyClass ? kMaxFrequencyClass : frequencyClass;
    packed = static_cast<std::uint8_t>((packed & 0x0F) | (c << 4));
  }

  // The form the word was made from, a new reference; null when none.
  template <typename F = FormAndLemma>
  CoreLib::CPtr<F> getFormAndLemma() const {
    return CoreLib::CPtr<F>(dynamic_cast<F*>(_source.get()));
  }
  bool hasSource() const { return !_source.isNull(); }
  const CoreLib::CPtr<CoreLib::CFastObject>& getSource() const { return _source; }
  void setSource(const CoreLib::CPtr<CoreLib::CFastObject>& source) { _source = source; }

  // A valid position (a vowel of the text, not before its last "ё") that differs from
  // the stress becomes it. Otherwise the stress is reset: without `predict` to "still to
  // be determined", with it to what the letters tell (the only vowel, or the last "ё").
  // A position equal to a known stress changes nothing (false).
  bool setStressPosition(int position, bool predict) {
    const char* text = this->c_str();
    const int length = this->length();
    if (position == this->accent && this->accent != CoreLib::kStressUndetermined) return false;
    if (position != this->accent && position >= 0 && position < length &&
        CoreLib::isVowel(text[position])) {
      int lastYo = -1;
      for (int i = 0; i < length; ++i)
        if (text[i] == kYo || text[i] == kCapitalYo) lastYo = i;
      if (lastYo < 0 || position >= lastYo) {
        this->accent = static_cast<std::int8_t>(position);
        return true;
      }
    }
    if (length == 0) {
      this->accent = CoreLib::kNoStress;
      return true;
    }
    if (!predict) {
      this->accent = CoreLib::kStressUndetermined;
      return true;
    }
    int vowels = 0, only = -1, lastYo = -1;
    for (int i = 0; i < length; ++i) {
      if (!CoreLib::isVowel(text[i])) continue;
      ++vowels;
      only = i;
      if (text[i] == kYo || text[i] == kCapitalYo) lastYo = i;
    }
    this->accent = static_cast<std::int8_t>(vowels == 0   ? CoreLib::kNoStress
                                            : vowels == 1 ? only
                                            : lastYo >= 0 ? lastYo
                                                          : CoreLib::kStressUndetermined);
    return true;
  }

 private:
  static constexpr char kYo = static_cast<char>(0xB8);         // ё
  static constexpr char kCapitalYo = static_cast<char>(0xA8);  // Ё

  CoreLib::CPtr<CoreLib::CFastObject> _source;
};

using ResultWord = ResultWordT<>;

// The display style of a listed word: the 16 bits of its text-style flags (bold,
// underlined, indent, size, background tints), 0 unless the creating list sets them.
using TextStyles = std::uint16_t;

// The flags of TextStyles: the lists set them, the list control draws them. The font bits
// are those of the controls' font cache (0x1 is not used).
struct TextStyle {
  static constexpr TextStyles italic = 0x0002;
  static constexpr TextStyles bold = 0x0004;
  static constexpr TextStyles underline = 0x0008;
  static constexpr TextStyles strikeOut = 0x0010;
  static constexpr TextStyles fontFlags = 0x001F;
  static constexpr TextStyles indented = 0x0020;  // by half a row's height
  static constexpr TextStyles smaller = 0x0080;   // one font size level down
  static constexpr TextStyles larger = 0x0100;    // one font size level up
  // Background tints, the first one set wins.
  static constexpr TextStyles roseTint = 0x1000;
  static constexpr TextStyles greenTint = 0x2000;
  static constexpr TextStyles blueTint = 0x4000;
};

// The read-only view of one listed word; a history entry implements it too.
class IOutputWord : public virtual CoreLib::CFastObject {
 public:
  virtual CoreLib::WordT<CoreLib::StrEx> getWord() const = 0;
  virtual PartOfSpeechClass getPartOfSpeech() const = 0;
  virtual std::uint8_t getBadness() const = 0;
  virtual std::uint8_t getFrequencyClass() const = 0;
  virtual TimeStamp getFirstTime() const = 0;
  virtual TimeStamp getLastTime() const = 0;
  virtual std::u16string getParametersText() const = 0;
  virtual int getCount() const = 0;
  virtual TextStyles getTextStyle() const = 0;
  // The image a list shows in the given field's cell: an index into the list's image
  // lists, -1 for none. Words carry no image unless their list gives them one.
  virtual int getImageIndex(WordField) const { return -1; }
  // The form and lemma the word was made from (a new reference), null when none.
  virtual CoreLib::CPtr<CoreLib::CFastObject> getLemma() const = 0;
  // The initial form of the word's lemma, null when none.
  virtual const Form* getForm() const = 0;
  virtual DGramInfo getGramInfo() const = 0;
};

// A found word of a list as the list controls see it. The list must outlive it.
class COutputWord : public IOutputWord {
 public:
  explicit COutputWord(const ResultWord* word, TextStyles style = 0);
  // With a morphological dictionary and a word made from a form, the output word shows
  // the initial form of the word's lemma (the dictionary's getForm with form index 0).
  template <typename M, typename F = FormAndLemma>
  COutputWord(const ResultWord* word, M* morphDict, TextStyles style = 0)
      : COutputWord(word, style) {
    if (!morphDict) return;
    const CoreLib::CPtr<F> source = word->template getFormAndLemma<F>();
    if (source.isNull()) return;
    auto form = std::make_unique<Form>();
    if (morphDict->getForm(source->lemmaId, 0, *form)) _form = std::move(form);
  }

  // The text and primary stress; no secondary stresses.
  CoreLib::WordT<CoreLib::StrEx> getWord() const override;
  PartOfSpeechClass getPartOfSpeech() const override { return _word->partOfSpeech; }
  std::uint8_t getBadness() const override { return _word->getBadness(); }
  std::uint8_t getFrequencyClass() const override { return _word->getFrequencyClass(); }
  // A found word has no times, parameters or grammatical information of its own:
  // asking for them is std::invalid_argument.
  TimeStamp getFirstTime() const override;
  TimeStamp getLastTime() const override;
  std::u16string getParametersText() const override;
  int getCount() const override { return -1; }
  TextStyles getTextStyle() const override { return _style; }
  CoreLib::CPtr<CoreLib::CFastObject> getLemma() const override { return _word->getSource(); }
  const Form* getForm() const override { return _form.get(); }
  DGramInfo getGramInfo() const override;

  const ResultWord* getResultWord() const { return _word; }
  void setTextStyle(TextStyles style) { _style = style; }

 private:
  const ResultWord* _word;
  std::unique_ptr<Form> _form;
  TextStyles _style;
};

}  // namespace DictLib
