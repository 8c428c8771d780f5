#!/usr/bin/env python3
"""Writes the reverse entries of the epithet dictionary (reverse.xml) from its base entries
(nouns_*.xml, poet_*.xml): for each adjective, in its dictionary form, the nouns it stands with.

The base entries give the adjectives in the form that agrees with the noun ("золота^я
о^сень"); the dictionary form follows from the ending and its stress: a stressed ending
gives "-о^й" (золота^я -> золото^й), "-яя", "-ие", "-ее", "-ья", "-ье", "-ьи" give "-ий",
"-ая" and "-ое" after г, к, х, ж, ш, ч, щ give "-ий", the rest "-ый"; a possessive adjective
stands in its masculine form (дамо^клов меч), which is its dictionary form. Run it after editing
the base entries:  python3 resources/epithets/make_reverse.py
"""
import collections
import glob
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
VOWELS = "аеёиоуыэюя"
HUSHING = "гкхжшчщ"


def dictionary_form(adjective):
    if adjective.endswith(("ся", "сь")):  # a reflexive participle: светя^щееся
        return dictionary_form(adjective[:-2]) + "ся"
    word = adjective
    stressed_ending = word.endswith(("а^я", "о^е", "ы^е", "и^е"))
    plain = word.replace("^", "")
    if plain.endswith(("ый", "ий", "ой")):
        return word
    # Possessives (сизи^фов, дамо^клов) have short endings in every other form, which could
    # not be told from a noun's, so the base entries give them with masculine nouns only.
    if plain.endswith(("ов", "ев", "ин")):
        return word
    stem = plain[:-2]
    if stressed_ending:
        # A word of one vowel carries no mark (зла^я -> злой), as the base entries write it.
        return stem + ("о^й" if any(c in VOWELS for c in stem) else "ой")
    mark = word.index("^") if "^" in word else -1
    stem_marked = stem if mark < 0 else stem[:mark] + "^" + stem[mark:]
    if plain.endswith(("ья", "ье", "ьи")):
        return stem_marked[:-1] + "ий" if stem_marked.endswith("ь") else stem_marked + "ий"
    if plain.endswith(("яя", "ие", "ее")):
        return stem_marked + "ий"
    if plain.endswith(("ая", "ое")) and stem[-1] in HUSHING:
        return stem_marked + "ий"
    if plain.endswith(("ая", "ое", "ые")):
        return stem_marked + "ый"
    raise ValueError("not an adjective form: " + adjective)


def main():
    nouns_of = collections.OrderedDict()
    entry = re.compile(r"<Entry><Heading>([^<]+)</Heading>.*?</Entry>", re.S)
    paths = glob.glob(os.path.join(HERE, "nouns_*.xml")) + glob.glob(os.path.join(HERE, "poet_*.xml"))
    for path in sorted(paths):
        text = open(path, encoding="utf-8").read()
        for m in entry.finditer(text):
            noun = m.group(1)
            for adjective in re.findall(r"<w>([^<]+)</w>", m.group(0)):
                nouns_of.setdefault(dictionary_form(adjective), []).append(noun)
    plain = lambda w: w.replace("^", "").replace("ё", "е")
    lines = []
    for adjective in sorted(nouns_of, key=plain):
        # Spellings that differ by stress alone (мо^лодец, молоде^ц) sort by the stress too,
        # so the file comes out the same on every run.
        nouns = sorted(set(nouns_of[adjective]), key=lambda w: (plain(w), w))
        lines.append("<ReverseEntry><Heading>%s</Heading><Paradigm><Gram>прил.</Gram></Paradigm>"
                     "<WordSet>%s</WordSet></ReverseEntry>"
                     % (adjective, "".join("<w>%s</w>" % n for n in nouns)))
    with open(os.path.join(HERE, "reverse.xml"), "w", encoding="utf-8") as out:
        out.write("\n\n".join(lines) + "\n\n")
    print(len(lines), "reverse entries")


if __name__ == "__main__":
    main()
