#!/usr/bin/env python3
"""Measures how fully the grammatical dictionary's forms are stressed.

    data/forms_check.py CELLS.tsv [--lemmas LIST.tsv] [--list N]

CELLS.tsv is `open_data_builder --cells`' list (`data/build.sh --cells FILE`). Printed:

- per frequency class: the forms (second readings apart), those without stress, and the
  lexemes with every form stressed;
- the forms check of common lemmas: for the lemmas of LIST.tsv (data/frequent_lemmas.tsv by
  default: rank, lemma, part of speech), every form of two or more syllables of their
  lexemes, the share without stress (at most 3% is the goal), open forms by kind of form,
  and the forms whose stress the lexicon's record of the spelling does not have (to be read:
  a record may be another word's);
- why a lexeme of classes 0..4 (the 10,000 commonest word forms) is not fully stressed, by
  the kind of its open forms.

With --list N, up to N open forms of the common lemmas and N disagreements are printed.
"""
import argparse
import collections
import os
import sys

VOWELS = set("аеёиоуыэюя")
POS = {"noun": ("NOUN",), "verb": ("INFN",), "adjective": ("ADJF",), "adverb": ("ADVB",)}


def syllables(word):
    return sum(c in VOWELS for c in word.lower())


def kind(tag):
    """The kind of a form for the tallies: part of speech, with the participles apart."""
    head = tag.split(" ")[0].split(",")
    pos = head[0]
    grammemes = set(tag.replace(" ", ",").split(","))
    if pos == "PRTF" or pos == "PRTS":
        return ("short " if pos == "PRTS" else "") + "participle " + (
            "passive " if "pssv" in grammemes else "active ") + (
            "past" if "past" in grammemes else "present")
    if pos == "NOUN" and grammemes & {"Name", "Surn", "Patr", "Geox", "Orgn"}:
        return "proper noun"
    if pos == "ADJF" and "Supr" in grammemes:
        return "superlative"
    if pos == "VERB" and "impr" in grammemes:
        return "imperative"
    return {"NOUN": "noun", "ADJF": "adjective", "ADJS": "short adjective",
            "COMP": "comparative", "VERB": "finite verb", "INFN": "infinitive",
            "GRND": "verbal adverb", "ADVB": "adverb"}.get(pos, "other")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("cells")
    parser.add_argument("--lemmas", default=os.path.join(here, "frequent_lemmas.tsv"))
    parser.add_argument("--list", type=int, default=0)
    args = parser.parse_args()

    wanted = {}
    with open(args.lemmas, encoding="utf-8") as f:
        for line in f:
            p = line.rstrip("\n").split("\t")
            if len(p) >= 3:
                wanted[p[1]] = POS.get(p[2], ())

    lexemes = collections.defaultdict(list)  # lexeme -> [(text, tag, known, stress, class)]
    with open(args.cells, encoding="utf-8") as f:
        for line in f:
            p = line.rstrip("\n").split("\t")
            if int(p[6]) == 6:  # a second reading
                continue
            lexemes[int(p[0])].append((p[2], p[3], p[4], int(p[5]), int(p[7])))

    by_class = collections.defaultdict(lambda: [0, 0, 0, 0])  # forms, open, lexemes, full
    open_kinds = collections.Counter()
    for forms in lexemes.values():
        c = forms[0][4]
        stats = by_class[c]
        stats[0] += len(forms)
        open_count = sum(1 for x in forms if x[3] < 0)
        stats[1] += open_count
        stats[2] += 1
        stats[3] += open_count == 0
        if c <= 4:
            for x in forms:
                if x[3] < 0:
                    open_kinds[kind(x[1])] += 1
    print("class\tforms\twithout stress\tlexemes fully stressed")
    for c in sorted(by_class):
        forms, open_count, count, full = by_class[c]
        print(f"{c}\t{forms}\t{open_count} ({100.0 * open_count / max(forms, 1):.1f}%)\t"
              f"{full} of {count}")
    print("open forms of classes 0..4 by kind: " +
          ", ".join(f"{k} {n}" for k, n in open_kinds.most_common()))

    total = unstressed = 0
    kinds = collections.Counter()
    missing, disagreeing = [], []
    lemmas_seen = set()
    for forms in lexemes.values():
        lemma, tag = forms[0][0], forms[0][1]
        if lemma not in wanted or not tag.startswith(wanted[lemma] or ("",)):
            continue
        lemmas_seen.add(lemma)
        for text, form_tag, known, stress, _ in forms:
            if syllables(text) < 2:
                continue
            total += 1
            if stress < 0:
                unstressed += 1
                kinds[kind(form_tag)] += 1
                missing.append(f"{lemma}: {text} ({form_tag})")
            elif known and str(stress) not in known.split(","):
                disagreeing.append(f"{lemma}: {text} {stress} (lexicon {known}; {form_tag})")
    print(f"common lemmas: {len(lemmas_seen)} of {len(wanted)} found; forms of two or more "
          f"syllables {total}, without stress {unstressed} "
          f"({100.0 * unstressed / max(total, 1):.2f}%); stressed otherwise than the lexicon's "
          f"record of the spelling {len(disagreeing)}")
    print("open by kind: " + ", ".join(f"{k} {n}" for k, n in kinds.most_common()))
    for line in missing[: args.list]:
        print("open:", line)
    for line in disagreeing[: args.list]:
        print("other than the record:", line)


if __name__ == "__main__":
    sys.exit(main())
