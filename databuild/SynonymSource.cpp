#include "databuild/SynonymSource.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "corelib/HtmlText.h"
#include "corelib/Letters.h"
#include "platform/Encoding.h"

namespace DataTools {

namespace {

// Qualifiers of a headword that name its part of speech: they split homonyms.
bool isPartOfSpeechQualifier(const std::string& q) {
  return q == "гл." || q == "сущ." || q == "прил." || q == "нареч.";
}

bool isGovernment(const std::string& q) {
  static const char* const cases[] = {"что", "кого", "кому", "чему",  "кем",
                                      "чем", "куда", "где",  "откуда"};
  return std::find_if(std::begin(cases), std::end(cases), [&](const char* c) { return q == c; }) !=
         std::end(cases);
}

bool isStyleLabel(const std::string& q) {
  static const char* const styles[] = {"прост.",  "простор.", "разг.",  "ирон.",
                                       "шуточн.", "бранн.",   "устар.", "книжн."};
  return std::find_if(std::begin(styles), std::end(styles),
                      [&](const char* s) { return q == s; }) != std::end(styles);
}

std::string escaped(const std::string& text) {
  return CoreLib::htmlEscape(text.c_str(), false).c_str();
}

bool isOneWord(const std::string& text) { return text.find(' ') == std::string::npos; }

bool hasYo(const std::string& text) {
  return text.find("ё") != std::string::npos || text.find("Ё") != std::string::npos;
}

// The thesaurus writes a word now with "ё", now with "е": "актер" and "актёр" are one entry.
std::string foldYo(std::string text) {
  for (std::size_t at; (at = text.find("ё")) != std::string::npos;) text.replace(at, 2, "е");
  for (std::size_t at; (at = text.find("Ё")) != std::string::npos;) text.replace(at, 2, "Е");
  return text;
}

// Lower case with "ё" as "е" (UTF-8 Cyrillic): "Всё" and "все" are one word to compare.
std::string lowerFolded(const std::string& text) {
  std::string out = foldYo(text);
  for (std::size_t i = 0; i + 1 < out.size(); ++i) {
    unsigned char a = static_cast<unsigned char>(out[i]),
                  b = static_cast<unsigned char>(out[i + 1]);
    if (a == 0xD0 && b >= 0x90 && b <= 0x9F) {  // А..П -> а..п
      out[i + 1] = static_cast<char>(b + 0x20);
    } else if (a == 0xD0 && b >= 0xA0 && b <= 0xAF) {  // Р..Я -> р..я
      out[i] = static_cast<char>(0xD1);
      out[i + 1] = static_cast<char>(b - 0x20);
    }
  }
  return out;
}

// A headword occurrence's entry: the text and the part of speech that tells homonyms apart.
using EntryKey = std::pair<std::string, std::string>;

struct Sense {
  const ThesaurusLine* line;
  std::string government;
};

struct Entry {
  const ThesaurusHeadword* first = nullptr;
  std::string spelling;  // the headword as the thesaurus writes it, with "ё" where any does
  std::string partOfSpeech;
  int homonym = 0;
  std::vector<Sense> senses;
};

bool sameSense(const Sense& a, const Sense& b) {
  if (a.line->relation != b.line->relation || a.government != b.government ||
      a.line->words.size() != b.line->words.size())
    return false;
  for (std::size_t i = 0; i < a.line->words.size(); ++i)
    if (a.line->words[i].text != b.line->words[i].text ||
        a.line->words[i].qualifier != b.line->words[i].qualifier)
      return false;
  return true;
}

// A line and one of its items.
using ItemKey = std::pair<int, std::size_t>;

// The words of an item: the item itself, or each word of a phrase.
std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// Whether `cut` is `whole` with one piece cut out of it: "нгда" of "навсегда", "вом объеме"
// of "во всем объеме".
// The piece is of three letters at least, and inside: a word's ending or prefix alone
// ("вспушивать" of "вспушиваться") makes another word, not a damaged one.
bool isCutFrom(const std::string& cut, const std::string& whole) {
  if (cut.size() + 6 > whole.size()) return false;
  std::size_t head = 0;
  while (head < cut.size() && cut[head] == whole[head]) ++head;
  const std::size_t tail = cut.size() - head;
  return head > 0 && tail > 0 &&
         whole.compare(whole.size() - tail, std::string::npos, cut, head, std::string::npos) == 0;
}

// The items of relation lines that are damaged copies. The thesaurus repeats its lines from
// block to block; a copy whose item the grammatical dictionary does not know had a piece
// cut out of the word another copy has in its place ("вом объеме" where the other has "во
// всем объеме", "нгда" for "навсегда"), or is a piece of a word of its block that another
// copy of the line lacks ("мног|людный" in the block whose next line is "многолюдный",
// where another copy has "людный" alone).
std::set<ItemKey> damagedItems(const MythesThesaurus& thesaurus, WordReadings& readings) {
  // The line as text with one item out of it: marked by a hole, or left out.
  const auto signature = [](const ThesaurusLine& line, std::size_t hole, bool mark) {
    std::string out = line.relation;
    for (std::size_t i = 0; i < line.words.size(); ++i) {
      if (i == hole && !mark) continue;
      out += '\x1E';
      out += i == hole ? std::string("\x1D") : line.words[i].text;
    }
    return out;
  };
  const auto known = [&](const std::string& text) {
    for (const std::string& w : wordsOf(text))
      if (!readings.spell(w, "").known) return false;
    return true;
  };
  std::set<std::string> whole;
  std::map<std::string, std::set<std::string>> withHole;  // a line with one item out
  for (const ThesaurusHeadword& h : thesaurus.headwords())
    for (const ThesaurusLine& line : h.lines) {
      whole.insert(signature(line, line.words.size(), false));
      for (std::size_t i = 0; i < line.words.size(); ++i)
        withHole[signature(line, i, true)].insert(line.words[i].text);
    }
  std::set<ItemKey> damaged;
  for (const ThesaurusHeadword& h : thesaurus.headwords()) {
    // Whether a word of the block begins or ends with the piece.
    const auto pieceOfBlock = [&](const std::string& piece) {
      for (const ThesaurusLine& line : h.lines)
        for (const ThesaurusWord& w : line.words)
          if (w.text.size() > piece.size() &&
              (w.text.compare(0, piece.size(), piece) == 0 ||
               w.text.compare(w.text.size() - piece.size(), piece.size(), piece) == 0))
            return true;
      return false;
    };
    for (const ThesaurusLine& line : h.lines)
      for (std::size_t i = 0; i < line.words.size(); ++i) {
        const std::string& item = line.words[i].text;
        if (known(item)) continue;
        bool cut = false;
        const auto others = withHole.find(signature(line, i, true));
        // Two other items at least make the copy another line's.
        if (line.words.size() >= 3 && others != withHole.end())
          for (const std::string& other : others->second) cut = cut || isCutFrom(item, other);
        // A piece of a word of the block, split from it by a "|", where another copy of the
        // line has no such item.
        const bool split = whole.count(signature(line, i, false)) && pieceOfBlock(item);
        if (cut || split) damaged.insert({line.lineNumber, i});
      }
  }
  return damaged;
}

class Writer {
 public:
  Writer(WordReadings& readings, SynonymSourceStats& stats, const std::set<ItemKey>& damaged)
      : _readings(readings), _stats(stats), _damaged(damaged) {}

  // A word of a sense with its qualifier as a label inside the element, so that the
  // element's own text stays the word.
  std::string word(const char* element, const ThesaurusWord& w) {
    ++_stats.words;
    std::string text = w.text;
    if (isOneWord(w.text)) {
      ++_stats.singleWords;
      const std::string pos =
          w.qualifier == "сущ." || w.qualifier == "гл." ? w.qualifier : std::string();
      const WordReadings::Spelling s = _readings.spell(w.text, pos);
      text = s.text;
      if (s.stressKnown) ++_stats.stressedWords;
    } else {
      // Each word of a phrase as it would stand alone: "за^городный дом".
      text.clear();
      for (std::size_t start = 0; start < w.text.size();) {
        std::size_t end = w.text.find(' ', start);
        if (end == std::string::npos) end = w.text.size();
        const WordReadings::Spelling s = _readings.spellInPhrase(w.text.substr(start, end - start));
        text += (text.empty() ? "" : " ") + s.text;
        ++_stats.phraseWords;
        if (s.stressKnown) ++_stats.stressedPhraseWords;
        start = end + 1;
      }
    }
    std::string out = "<" + std::string(element) + ">" + escaped(text);
    if (!w.qualifier.empty()) {
      const char* label = isStyleLabel(w.qualifier)   ? "ls"
                          : isGovernment(w.qualifier) ? "gov"
                                                      : "wGram";
      out += "<" + std::string(label) + ">" + escaped(w.qualifier) + "</" + label + ">";
    }
    return out + "</" + element + ">";
  }

  // The part of speech most of the card's own words have ("сущ." where its synonyms are
  // nouns), by their labels; "" where they do not agree.
  std::string cardPartOfSpeech(const Entry& e) {
    std::map<std::string, int> votes;
    int counted = 0;
    for (const Sense& sense : e.senses)
      for (const ThesaurusWord& w : sense.line->words) {
        if (!isOneWord(w.text)) continue;
        const std::string gram = _readings.spell(w.text, "").gram;
        const char* pos =
            gram == "прил."                                       ? "прил."
            : gram == "нареч."                                    ? "нареч."
            : gram == "нсв" || gram == "св" || gram == "св и нсв" ? "гл."
            : gram == "м." || gram == "ж." || gram == "ср." || gram == "м. и ж." || gram == "мн."
                ? "сущ."
                : nullptr;
        if (pos == nullptr) continue;
        ++votes[pos];
        ++counted;
      }
    for (const auto& [pos, n] : votes)
      if (n >= 2 && 3 * n >= 2 * counted) return pos;
    return {};
  }

  std::string entry(const Entry& e) {
    std::string heading = e.spelling, gram;
    if (isOneWord(e.spelling)) {
      WordReadings::Spelling s = _readings.spell(e.spelling, e.partOfSpeech);
      // A headword of several readings is the one of the part of speech its card's words
      // share: "безвозбранно" among adverbs is the adverb, not the predicative; "уже" among
      // adverbs is "уже́", not the comparative "у́же".
      if ((s.gram.empty() || !s.stressKnown) && e.partOfSpeech.empty()) {
        const std::string pos = cardPartOfSpeech(e);
        if (!pos.empty()) {
          const WordReadings::Spelling narrowed = _readings.spell(e.spelling, pos);
          const bool labels =
              s.gram.empty() && !narrowed.gram.empty() && (narrowed.stressKnown || !s.stressKnown);
          const bool stresses =
              !s.stressKnown && narrowed.stressKnown && (s.gram.empty() || s.gram == narrowed.gram);
          if (labels || stresses) {
            s = narrowed;
            ++_stats.headwordsByCard;
          }
        }
      }
      heading = s.text;
      gram = s.gram;
      if (s.stressKnown) ++_stats.stressedHeadwords;
      const std::string letters = Platform::utf8ToCp1251(e.spelling);
      if (!s.stressKnown && CoreLib::countVowels(letters.c_str()) >= 2)
        ++_stats.unstressedHeadwords;
    }
    if (gram.empty() && !e.partOfSpeech.empty() && e.partOfSpeech != "гл.") gram = e.partOfSpeech;
    std::string out = "<Entry><Heading";
    if (e.homonym > 0) out += " hom=\"" + std::to_string(e.homonym) + "\"";
    out += ">" + escaped(heading) + "</Heading>";
    if (!gram.empty()) {
      out += "<Paradigm><Gram>" + escaped(gram) + "</Gram></Paradigm>";
      ++_stats.headwordsWithGram;
    }
    int n = 0;
    const std::string self = lowerFolded(e.spelling);
    for (const Sense& sense : e.senses) {
      const bool antonym = sense.line->relation == "антоним";
      // The words the sense keeps: not the headword itself, not a damaged item.
      std::vector<const ThesaurusWord*> kept;
      for (std::size_t i = 0; i < sense.line->words.size(); ++i) {
        const ThesaurusWord& w = sense.line->words[i];
        if (_damaged.count({sense.line->lineNumber, i})) {
          ++_stats.damagedWords;
          _stats.dropped.push_back({sense.line->lineNumber, w.text, "a damaged item"});
        } else if (lowerFolded(w.text) == self) {
          ++_stats.selfSynonyms;
          _stats.dropped.push_back({sense.line->lineNumber, w.text, "the headword itself"});
        } else {
          kept.push_back(&w);
        }
      }
      if (kept.empty()) {
        ++_stats.emptiedSenses;
        continue;
      }
      out += "\n<Sense n=\"" + std::to_string(++n) + "\"><Labels><l>" + sense.line->relation +
             "</l></Labels>";
      if (!sense.government.empty()) out += "<gov>" + escaped(sense.government) + "</gov>";
      if (antonym) out += "<Antonyms>";
      for (const ThesaurusWord* w : kept) out += word(antonym ? "ant" : "w", *w);
      if (antonym) out += "</Antonyms>";
      out += "</Sense>";
      ++_stats.senses;
      if (antonym) ++_stats.antonymSenses;
    }
    ++_stats.entries;
    if (e.homonym > 0) ++_stats.homonyms;
    return out + "</Entry>";
  }

 private:
  WordReadings& _readings;
  SynonymSourceStats& _stats;
  const std::set<ItemKey>& _damaged;
};

}  // namespace

bool readSupplement(const std::string& text, std::vector<SupplementEntry>& entries,
                    std::string& error) {
  for (std::size_t at = 0; (at = text.find("<Entry", at)) != std::string::npos;) {
    const char next = at + 6 < text.size() ? text[at + 6] : '\0';
    if (next != '>' && next != ' ') {
      at += 6;
      continue;
    }
    const std::size_t end = text.find("</Entry>", at);
    const std::size_t nested = text.find("<Entry", at + 6);
    const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + long(at), '\n'));
    if (end == std::string::npos || (nested != std::string::npos && nested < end)) {
      error = "the entry at line " + std::to_string(line) + " is not closed";
      return false;
    }
    const std::string xml = text.substr(at, end + 8 - at);
    const std::size_t open = xml.find("<Heading");
    const std::size_t start = open == std::string::npos ? open : xml.find('>', open);
    const std::size_t close = xml.find("</Heading>");
    if (start == std::string::npos || close == std::string::npos || close < start) {
      error = "the entry at line " + std::to_string(line) + " has no heading";
      return false;
    }
    std::string headword = xml.substr(start + 1, close - start - 1);
    headword.erase(std::remove(headword.begin(), headword.end(), '^'), headword.end());
    entries.push_back(SupplementEntry{foldYo(headword), xml});
    at = end + 8;
  }
  return true;
}

bool readReview(const std::string& text, std::set<std::string>& kept, std::string& error) {
  std::vector<std::vector<std::string>> rows;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    start = end + 1;
    if (line.empty()) continue;
    std::vector<std::string> fields;
    for (std::size_t at = 0;;) {
      const std::size_t tab = line.find('\t', at);
      fields.push_back(line.substr(at, tab == std::string::npos ? tab : tab - at));
      if (tab == std::string::npos) break;
      at = tab + 1;
    }
    rows.push_back(std::move(fields));
  }
  if (rows.empty()) {
    error = "no header line";
    return false;
  }
  const auto column = [&](const char* name) {
    const auto& header = rows.front();
    return std::size_t(std::find(header.begin(), header.end(), name) - header.begin());
  };
  const std::size_t lemma = column("lemma"), verdict = column("verdict");
  if (lemma == rows.front().size() || verdict == rows.front().size()) {
    error = "the header names no \"lemma\" or no \"verdict\" column";
    return false;
  }
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::vector<std::string>& row = rows[i];
    const std::string v = verdict < row.size() ? row[verdict] : std::string();
    if (lemma >= row.size() || row[lemma].empty() ||
        (v != "kept" && v != "mended" && v != "replaced")) {
      error = "line " + std::to_string(i + 1) + " has no lemma or a verdict other than kept, " +
              "mended or replaced";
      return false;
    }
    if (v != "kept") continue;
    std::string headword = row[lemma];
    headword.erase(std::remove(headword.begin(), headword.end(), '^'), headword.end());
    kept.insert(foldYo(headword));
  }
  return true;
}

std::string makeSynonymSource(const MythesThesaurus& thesaurus, WordReadings& readings,
                              const std::string& description, const std::string& stylesheet,
                              const std::set<std::string>& kept, SynonymSourceStats& stats,
                              const std::vector<SupplementEntry>& supplement) {
  stats = SynonymSourceStats();
  // Entries in the order of their first occurrence; later occurrences merge into them.
  std::vector<Entry> entries;
  std::map<EntryKey, std::size_t> byKey;
  std::map<std::string, int> partsOfSpeech;  // headword text -> homonyms seen
  for (const ThesaurusHeadword& h : thesaurus.headwords()) {
    const std::string& q = h.headword.qualifier;
    const std::string pos = isPartOfSpeechQualifier(q) ? q : std::string();
    const std::string government = pos.empty() ? q : std::string();
    const std::string folded = foldYo(h.headword.text);
    const EntryKey key{folded, pos};
    auto found = byKey.find(key);
    if (found == byKey.end()) {
      found = byKey.emplace(key, entries.size()).first;
      entries.push_back(Entry{&h, h.headword.text, pos, 0, {}});
      if (!pos.empty()) ++partsOfSpeech[folded];
    } else {
      ++stats.mergedHeadwords;
    }
    Entry& entry = entries[found->second];
    if (!hasYo(entry.spelling) && hasYo(h.headword.text)) entry.spelling = h.headword.text;
    for (const ThesaurusLine& line : h.lines) {
      const Sense sense{&line, government};
      const bool repeated = std::any_of(entry.senses.begin(), entry.senses.end(),
                                        [&](const Sense& s) { return sameSense(s, sense); });
      if (repeated)
        ++stats.repeatedLines;
      else
        entry.senses.push_back(sense);
    }
  }
  // An occurrence without part of speech beside the split homonyms ("знать" beside "знать
  // (гл.)") joins the homonym that holds all of its lines already; otherwise it stays an
  // entry of its own.
  std::vector<bool> dropped(entries.size(), false);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    Entry& plain = entries[i];
    const std::string folded = foldYo(plain.spelling);
    if (!plain.partOfSpeech.empty() || !partsOfSpeech.count(folded)) continue;
    for (const Entry& split : entries) {
      if (split.partOfSpeech.empty() || foldYo(split.spelling) != folded) continue;
      const bool covered =
          std::all_of(plain.senses.begin(), plain.senses.end(), [&](const Sense& p) {
            return std::any_of(split.senses.begin(), split.senses.end(), [&](const Sense& q) {
              if (q.line->relation != p.line->relation) return false;
              return std::all_of(
                  p.line->words.begin(), p.line->words.end(), [&](const ThesaurusWord& w) {
                    return std::any_of(q.line->words.begin(), q.line->words.end(),
                                       [&](const ThesaurusWord& v) { return v.text == w.text; });
                  });
            });
          });
      if (covered) {
        dropped[i] = true;
        ++stats.mergedHeadwords;
        stats.repeatedLines += static_cast<int>(plain.senses.size());
        break;
      }
    }
  }
  // Homonyms are numbered where one headword has entries for several parts of speech.
  std::map<std::string, int> numbered, remaining;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (!dropped[i]) ++remaining[foldYo(entries[i].spelling)];
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string folded = foldYo(entries[i].spelling);
    if (!dropped[i] && remaining[folded] > 1) entries[i].homonym = ++numbered[folded];
  }

  std::string out =
      "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
      "<?xml-stylesheet type=\"text/xsl\" href=\"" +
      stylesheet + "\"?>\n<Dictionary>\n" + description;
  if (!out.empty() && out.back() != '\n') out += '\n';
  out += "<Body>\n\n";
  const std::set<ItemKey> damaged = damagedItems(thesaurus, readings);
  Writer writer(readings, stats, damaged);
  std::map<std::string, std::vector<const SupplementEntry*>> ours;
  for (const SupplementEntry& e : supplement) ours[e.headword].push_back(&e);
  const auto writeOurs = [&](const std::vector<const SupplementEntry*>& list) {
    for (const SupplementEntry* e : list) {
      out += e->xml + "\n\n";
      ++stats.supplementEntries;
    }
  };
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (dropped[i]) continue;
    const std::string headword = foldYo(entries[i].spelling);
    auto found = ours.find(headword);
    if (found == ours.end()) {
      if (kept.count(headword)) {
        out += writer.entry(entries[i]) + "\n\n";
        ++stats.keptEntries;
      } else {
        ++stats.unreviewedEntries;
      }
      continue;
    }
    ++stats.replacedEntries;
    writeOurs(found->second);
    found->second.clear();  // the headword's later homonyms in the thesaurus go too
  }
  for (const SupplementEntry& e : supplement)
    if (!ours[e.headword].empty()) writeOurs(std::exchange(ours[e.headword], {}));
  out += "</Body>\n</Dictionary>\n";
  return out;
}

}  // namespace DataTools
