/*
 * Splits a tag at its first blank into the lexeme's grammemes and the form's, and fills a
 * FormGrammar by testing whole comma-separated grammemes with has. Case, number, person,
 * imperative and inclusive read only the form's half; aspect, degree and name labels read only the
 * lexeme's; gender, tense, voice, Cmp2 and Abbr read either half. Full adjectives and participles
 * also get a declension number summed from flags: 1, plus 2 for a participle, 8 superlative, 16
 * past, 32 passive and 64 future, so a past passive participle gets 1+2+16+32 = 51.
 */
#include "databuild/FormGrammar.h"

#include <utility>

namespace DataTools {

namespace {

// Whether a comma-separated list of grammemes has g.
bool has(std::string_view list, std::string_view g) {
  // Matches whole fields only, so "sing" never matches inside a longer grammeme; the bound
  // includes list.size() so the field after the last comma is tested.
  for (std::size_t from = 0; from <= list.size();) {
    std::size_t comma = list.find(',', from);
    if (comma == std::string_view::npos) comma = list.size();
    if (list.substr(from, comma - from) == g) return true;
    from = comma + 1;
  }
  return false;
}

}  // namespace

FormGrammar parseFormGrammar(std::string_view tag) {
  const std::size_t blank = tag.find(' ');
  const std::string_view lexeme = tag.substr(0, blank);
  const std::string_view form = blank == std::string_view::npos ? "" : tag.substr(blank + 1);
  auto either = [&](std::string_view g) { return has(lexeme, g) || has(form, g); };
  FormGrammar k;
  const std::pair<const char*, PartOfSpeech> parts[] = {
      {"NOUN", PartOfSpeech::noun},           {"ADJF", PartOfSpeech::adjective},
      {"ADJS", PartOfSpeech::shortAdjective}, {"COMP", PartOfSpeech::comparative},
      {"VERB", PartOfSpeech::verb},           {"INFN", PartOfSpeech::infinitive},
      {"PRTF", PartOfSpeech::participle},     {"PRTS", PartOfSpeech::shortParticiple},
      {"GRND", PartOfSpeech::gerund},         {"ADVB", PartOfSpeech::adverb}};
  for (const auto& [name, pos] : parts)
    if (lexeme.substr(0, 4) == name) k.pos = pos;
  k.number = has(form, "sing") ? 1 : has(form, "plur") ? 2 : 0;
  const std::pair<const char*, char> cases[] = {{"nomn", 'n'}, {"gent", 'g'}, {"gen2", 'g'},
                                                {"datv", 'd'}, {"accs", 'a'}, {"ablt", 'i'},
                                                {"loct", 'l'}, {"loc2", 'L'}};
  // Later entries win, so a form with two case grammemes takes the later one; "gen2" folds into
  // the genitive while "loc2" keeps its own 'L'.
  for (const auto& [name, c] : cases)
    if (has(form, name)) k.kase = c;
  const std::pair<const char*, char> genders[] = {{"masc", 'm'}, {"femn", 'f'}, {"neut", 'n'}};
  for (const auto& [name, c] : genders) {
    if (either(name)) k.gender = c;
    if (has(lexeme, name)) k.lexemeGender = c;
  }
  // Common gender clears gender only; lexemeGender keeps what the lexeme wrote.
  if (has(lexeme, "Ms-f")) k.gender = 0;
  k.person = has(form, "1per") ? 1 : has(form, "2per") ? 2 : has(form, "3per") ? 3 : 0;
  k.tense = either("past") ? 'p' : either("pres") ? 'r' : either("futr") ? 'f' : 0;
  k.imperative = has(form, "impr");
  k.inclusive = has(form, "incl");
  k.passive = either("pssv");
  k.perfective = has(lexeme, "perf");
  k.superlative = has(lexeme, "Supr");
  k.qualitative = has(lexeme, "Qual");
  k.secondComparative = either("Cmp2");
  k.abbreviation = either("Abbr");
  for (const char* label : {"Name", "Surn", "Patr", "Geox", "Orgn", "Abbr", "Fixd"})
    k.nameOrAbbreviation = k.nameOrAbbreviation || has(lexeme, label);
  // Full adjectives (superlatives apart) and participles by tense and voice.
  if (k.pos == PartOfSpeech::adjective || k.pos == PartOfSpeech::participle)
    k.declension = 1 + (k.pos == PartOfSpeech::participle) * 2 + k.superlative * 8 +
                   (k.tense == 'p') * 16 + k.passive * 32 + (k.tense == 'f') * 64;
  k.grammemes = std::string(form);
  return k;
}

}  // namespace DataTools
