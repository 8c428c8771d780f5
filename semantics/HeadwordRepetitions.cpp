// The headword's repetitions in the examples of an entry: abbreviations ("к.", "ко-ами")
// written out from the headword's forms, and the forms in examples without abbreviations
// wrapped as repetitions, so that the stylesheet shows them all alike.
#include <string>

#include "corelib/Alphabet.h"
#include "corelib/HtmlText.h"
#include "corelib/Letters.h"
#include "morphology/Lemmas.h"
#include "morphology/MorphDict.h"
#include "semantics/EntryText.h"
#include "semantics/HtmlEntryMaker.h"
#include "semantics/XmlDict.h"

namespace SemanticsLib {

namespace {

// Longer words, and invalid ones, get no morphological forms, only themselves.
constexpr int kMaxFormLetters = 30;

CoreLib::StrEx withoutStressMarks(const CoreLib::StrEx& text) {
  DictLib::Phrase phrase;
  // Text whose marks do not parse is returned as it is, marks included.
  if (!phrase.parseMarkedText(text)) return text;
  return phrase.getText();
}

bool isCapital(const CoreLib::StrEx& text) {
  return !text.isEmpty() && CoreLib::getCurrentAlphabet().isUpper(text[0]);
}

CoreLib::StrEx capitalized(CoreLib::StrEx word, bool capital) {
  if (capital && !word.isEmpty())
    word.setAt(0, CoreLib::getCurrentAlphabet().toUpperChar(word[0]));
  return word;
}

CoreLib::StrEx lowered(CoreLib::StrEx text) {
  const CoreLib::Alphabet& a = CoreLib::getCurrentAlphabet();
  for (int i = 0; i < text.length(); ++i) text.setAt(i, a.toLowerChar(text[i]));
  return text;
}

bool sameWord(const DictLib::Phrase::Word& a, const DictLib::Phrase::Word& b) {
  if (a.compareNoCase(b.c_str()) != 0) return false;
  // A word without a known stress (negative accent) matches any stress of the same letters.
  if (a.accent < 0 || b.accent < 0) return true;
  return a.accent == b.accent;
}

}  // namespace

int findWordSequence(const DictLib::Phrase::Words& words, const DictLib::Phrase::Words& sequence,
                     int start) {
  const int n = words.getSize();
  const int m = sequence.getSize();
  if (n == 0 || m == 0 || start < 0) return -1;
  // The comparison ignores case. The first index at or after start is returned: words "a b a b"
  // with sequence "a b" and start 1 give 2; no hit gives -1.
  for (int i = start; i + m <= n; ++i) {
    int j = 0;
    while (j < m && sameWord(*words.getAt(i + j), *sequence.getAt(j))) ++j;
    if (j == m) return i;
  }
  return -1;
}

bool HtmlEntryMaker::addWordForms(const CoreLib::StrEx& word, DictLib::TextList& forms) {
  // The word itself is always forms[0], which expandAbbreviations and markWordOccurrences read as
  // the headword. The result is true on every path.
  forms.add(word);
  if (!CoreLib::isValidWord(word) || word.length() > kMaxFormLetters || _dictionary == nullptr)
    return true;
  auto* morph = dynamic_cast<DictLib::MorphDict*>(_dictionary->getMorphDict());
  if (morph == nullptr) return true;
  DictLib::Lemmas search(*morph, DictLib::Lemmas::Borrowed{});
  DictLib::Form query;
  query.assign(word);
  // A word the morphology dictionary does not find keeps just itself.
  if (!search.searchWord(query, 0)) return true;
  auto contains = [&forms](const char* text) {
    for (const CoreLib::StrEx& f : forms)
      if (f == text) return true;
    return false;
  };
  for (int i = 0; i < search.count(); ++i) {
    const DictLib::LemmaRecord& lemma = search.formAt(i).lemma;
    // Every form of each lemma found is added in form order. Texts already in the list, by exact
    // comparison, are skipped.
    const int count = morph->formCount(lemma);
    for (int n = 0; n < count; ++n) {
      DictLib::Form::Word form;
      if (!morph->buildFormText(lemma, n, form)) continue;
      const CoreLib::StrEx text(form.c_str());
      if (!text.isEmpty() && !contains(text)) forms.add(text);
    }
  }
  return true;
}

bool HtmlEntryMaker::collectHeadingForms(XmlNode heading, DictLib::TextList& forms) {
  forms.removeAll();
  const CoreLib::StrEx text = withoutStressMarks(nodeText(heading, true));
  if (text.isEmpty()) return false;
  // An optional part in parentheses gives two variants: "(по)играть" adds the forms of "поиграть"
  // first, then those of "играть".
  if (text.find('(') < 0) {
    addWordForms(text, forms);
  } else {
    CoreLib::StrEx kept(text), dropped(text);
    unwrapBracketed(kept, "(", ")");
    removeBracketed(dropped, "(", ")");
    kept.collapseSpaces();
    dropped.collapseSpaces();
    if (!kept.isEmpty()) addWordForms(kept, forms);
    if (!dropped.isEmpty()) addWordForms(dropped, forms);
  }
  return !forms.isEmpty();
}

bool expandAbbreviations(XmlNode example, const DictLib::TextList& forms,
                         const CoreLib::StrEx& baseWord) {
  if (forms.isEmpty()) return false;
  const CoreLib::StrEx& first = forms[0];
  const bool validFirst = CoreLib::isValidWord(first);
  // When this heading's first form is not a single valid word, the entry's baseWord is written out
  // instead.
  const CoreLib::StrEx& word = validFirst ? first : baseWord;
  bool written = false;
  for (XmlNode r = firstChild(example); r != nullptr; r = nextSibling(r)) {
    if (!isElement(r) || nodeName(r) != "r") continue;
    const CoreLib::StrEx t = nodeText(r, true);
    if (t.isEmpty()) continue;
    const bool capital = isCapital(t);
    if (t.getLastChar() == '.') {
      // "к." stands for the word: the same letters, without regard to case.
      const CoreLib::StrEx start = lowered(t.left(t.length() - 1));
      if (!word.isEmpty() && start.length() < word.length() &&
          lowered(word.left(start.length())) == start) {
        CoreLib::StrEx full = capitalized(word, capital);
        if (nextSibling(r) == nullptr) full += ".";
        setNodeText(r, full);
        written = true;
      }
      continue;
    }
    // Hyphenated abbreviations need a valid first form: "ко-ами" splits into "ко" and "ами".
    const int hyphen = t.find('-');
    if (hyphen < 0 || !validFirst) continue;
    const CoreLib::StrEx b = lowered(t.left(hyphen));
    const CoreLib::StrEx e = lowered(t.mid(hyphen + 1));
    const CoreLib::StrEx* fit = nullptr;
    for (const CoreLib::StrEx& f : forms) {
      const CoreLib::StrEx lf = lowered(f);
      // A form must be at least as long as the abbreviation, start with its first part and end
      // with its last part: "кошками" fits "ко-ами".
      if (f.length() >= t.length() && lf.startsWith(b) &&
          lf.length() >= e.length() && lf.right(e.length()) == e) {
        fit = &f;
        break;
      }
    }
    if (fit != nullptr) {
      setNodeText(r, capitalized(*fit, capital));
      written = true;
      continue;
    }
    int candidates = 0;
    const CoreLib::StrEx* only = nullptr;
    for (const CoreLib::StrEx& f : forms)
      if (f.length() >= t.length() && lowered(f).startsWith(b)) {
        ++candidates;
        only = &f;
      }
    // With no fit, a guess is made only for a single-form list whose form starts with the first
    // part: the form's last e.length letters are replaced by e.
    if (forms.getSize() == 1 && candidates == 1) {
      CoreLib::StrEx guess = only->left(only->length() - e.length()) + e;
      setNodeText(r, capitalized(guess, capital));
      written = true;
    }
  }
  return written;
}

void HtmlEntryMaker::markWordOccurrences(XmlDocument&, XmlNode example,
                                         const DictLib::TextList& forms) {
  if (forms.isEmpty()) return;
  DictLib::Phrase::Words sequence;
  // A single valid word matches any of its forms, word by word and ignoring case. Otherwise the
  // headword's words are sought as a sequence, with stress compared where both sides have it.
  const bool single = CoreLib::isValidWord(forms[0]);
  DictLib::Phrase headword;
  if (!single) {
    if (!headword.parseMarkedText(forms[0])) return;
    headword.splitWords(sequence);
    if (sequence.isEmpty()) return;
  }
  CoreLib::Array<const char*> formTexts;
  for (const CoreLib::StrEx& f : forms) formTexts.add(f.c_str());
  for (XmlNode text : selectNodes(example, "text()")) {
    const CoreLib::StrEx marked = cuttableNodeText(text);
    DictLib::Phrase phrase;
    if (!phrase.parseMarkedText(marked)) continue;
    DictLib::Phrase::Words words;
    DictLib::Phrase::Separators separators;
    DictLib::Phrase::Offsets offsets;
    phrase.splitWordsWithOffsets(words, separators, offsets);
    // Matches as word ranges [first, first + count).
    std::vector<std::pair<int, int>> matches;
    if (!single) {
      // The search resumes after each hit, so hits never overlap and come in ascending order.
      for (int at = findWordSequence(words, sequence, 0); at >= 0;
           at = findWordSequence(words, sequence, at + sequence.getSize()))
        matches.emplace_back(at, sequence.getSize());
    } else {
      for (int i = 0; i < words.getSize(); ++i)
        if (CoreLib::findStringNoCase(words.getAt(i)->c_str(), formTexts.getData(),
                                      formTexts.getSize()) >= 0)
          matches.emplace_back(i, 1);
    }
    if (matches.empty()) continue;
    // The text is cut where its own words are, stress marks kept with their letters.
    auto markedAt = [&](int plainOffset) { return markedTextPosition(marked, plainOffset); };
    int previous = 0;
    for (const auto& [first, count] : matches) {
      // The offsets are in the mark-free text. Mapping them back keeps each mark with its letter
      // on the right side of the r element.
      const int start = markedAt(offsets[first]);
      const int lastWord = first + count - 1;
      const int end = markedAt(offsets[lastWord] + words.getAt(lastWord)->length());
      // The gaps between hits are reinserted as plain text before the original node, which is
      // removed once all the pieces are in place.
      if (start > previous) insertTextBefore(marked.mid(previous, start - previous), text);
      XmlNode r = insertElementBefore(text, "r");
      setNodeText(r, marked.mid(start, end - start));
      previous = end;
    }
    if (previous < marked.length()) insertTextBefore(marked.mid(previous), text);
    removeNode(text);
  }
}

void HtmlEntryMaker::expandHeadwordRepetitions(XmlDocument& document) {
  // Only documents with an Entry element are touched.
  if (selectSingleNode(document.node(), "//Entry") == nullptr) return;
  CoreLib::StrEx baseWord;
  DictLib::TextList forms;
  for (XmlNode heading : selectNodes(document.node(), "//Heading")) {
    if (!collectHeadingForms(heading, forms)) continue;
    // The first heading that yields forms sets baseWord for the whole entry.
    if (baseWord.isEmpty()) baseWord = forms[0];
    XmlNode part = parentNode(heading);
    // The Headword and Headwords wrappers are climbed past, so examples are sought under the part
    // that holds the senses.
    while (part != nullptr && isElement(part) &&
           (nodeName(part) == "Headword" || nodeName(part) == "Headwords"))
      part = parentNode(part);
    if (part == nullptr || !isElement(part)) continue;
    // An example whose abbreviations were written out is not searched for plain occurrences.
    for (XmlNode example : selectNodes(part, "(Senses|Sense)//e"))
      if (!expandAbbreviations(example, forms, baseWord))
        markWordOccurrences(document, example, forms);
  }
}

}  // namespace SemanticsLib
