#!/usr/bin/env python3
"""Checks the stresses written in our own dictionaries against the grammatical dictionary.

    data/stress_check.py [--lyrvane PROGRAM] [--exceptions FILE] [--all]

Every word of resources/synonyms, resources/epithets and resources/explanatory that carries
a stress mark ("^" after the vowel; a word with "ё" and no mark is stressed on the "ё") is
looked up with `lyrvane forms --batch`, in the grammatical dictionary beside PROGRAM. A word
agrees when one of the stressed forms the dictionary lists for it is stressed on the same
vowel. A word the dictionary does not know, or knows without a stress, is not judged.

Printed: one line per disagreement not listed in the exceptions (data/stress_exceptions.tsv:
the word as we stress it, a tab, why the dictionary is not followed), with the files that
hold it and the stresses the dictionary gives; then the counts. --all prints the listed
exceptions too. The exit status is 1 when an unlisted disagreement is found, 77 when the
program or the grammatical dictionary is missing (the check is skipped; 1 where
LYRVANE_REQUIRE_REAL_DATA=1 demands the real dictionaries), 0 otherwise.
"""
import argparse
import glob
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
FOLDERS = ["synonyms", "epithets", "explanatory"]
MALFORMED = []
VOWELS = "аеёиоуыэюя"
# A word of our sources: Cyrillic letters with stress marks, hyphens inside.
WORD = re.compile(r"[а-яё^]+(?:-[а-яё^]+)*", re.I)


def stress_of(word, mark):
    """The word without marks and the index of its stressed vowel among its vowels, or None
    when the stress is not written (no mark and no "ё") or the word has one vowel."""
    plain = word.replace(mark, "")
    vowels = [i for i, c in enumerate(plain) if c in VOWELS]
    if len(vowels) < 2:
        return plain, None
    if mark in word:
        at = word.index(mark) - 1  # the vowel before the first mark
        if word.count(mark) > 1 or at < 0 or word[at] not in VOWELS:
            return plain, "bad"
        return plain, vowels.index(at)
    if "ё" in plain:
        return plain, vowels.index(plain.index("ё"))
    return plain, None


def our_words(root):
    """Maps each stressed word to {stress index: set of files}."""
    found = {}
    for folder in FOLDERS:
        for path in sorted(glob.glob(os.path.join(root, "resources", folder, "*.xml"))):
            with open(path, encoding="utf-8") as f:
                text = re.sub(r"<[^>]*>", " ", f.read())
            tokens = []
            for token in WORD.findall(text.lower()):
                # A compound stressed in each part ("пе^рво-на^перво") is checked part by part.
                tokens += token.split("-") if token.count("^") > 1 else [token]
            for token in tokens:
                if "^" not in token:
                    continue
                plain, at = stress_of(token, "^")
                if at == "bad":
                    print(f"{token}\tmalformed stress mark\t{os.path.relpath(path, root)}")
                    MALFORMED.append(token)
                elif at is not None:
                    rel = os.path.relpath(path, root)
                    found.setdefault(plain, {}).setdefault(at, set()).add(rel)
    return found


def dictionary_stresses(program, words):
    """Maps each word to the set of stressed vowel indexes of its forms in the dictionary's
    answer (forms spelled like the word, "е" and "ё" kept apart)."""
    run = subprocess.run([program, "forms", "--batch"], input="\n".join(words) + "\n",
                         capture_output=True, text=True)
    if not run.stdout.startswith("> "):
        sys.exit(f"stress_check.py: {program} forms failed: {run.stderr.strip()}")
    stresses = {}
    for block in run.stdout.split("\n> "):
        word, _, page = block.lstrip("> ").partition("\n")
        word = word.strip()
        seen = set()
        for token in re.findall(r"[а-яё']+(?:-[а-яё']+)*", page.lower()):
            if token.replace("'", "") != word:
                continue
            if "-" in token and "'" not in token:
                continue  # a compound printed without its stress: not known
            _, at = stress_of(token, "'")
            if at not in (None, "bad"):
                seen.add(at)
        stresses[word] = seen
    return stresses


def mark(plain, at):
    vowels = [i for i, c in enumerate(plain) if c in VOWELS]
    i = vowels[at]
    return plain if plain[i] == "ё" else plain[:i + 1] + "^" + plain[i + 1:]


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--lyrvane", default=os.path.join(ROOT, "build", "bin", "lyrvane"))
    ap.add_argument("--exceptions", default=os.path.join(HERE, "stress_exceptions.tsv"))
    ap.add_argument("--all", action="store_true")
    args = ap.parse_args()
    morph = os.path.join(os.path.dirname(args.lyrvane), "rus_morph.dic")
    if not (os.access(args.lyrvane, os.X_OK) and os.path.exists(morph)):
        print(f"stress_check.py: no {args.lyrvane} with rus_morph.dic beside it")
        # CI requires the real dictionaries: there a missing one fails the check.
        sys.exit(1 if os.environ.get("LYRVANE_REQUIRE_REAL_DATA") == "1" else 77)

    exceptions = {}
    if os.path.exists(args.exceptions):
        with open(args.exceptions, encoding="utf-8") as f:
            for line in f:
                if line.strip() and not line.startswith("#"):
                    word, _, why = line.rstrip("\n").partition("\t")
                    exceptions[word.strip()] = why.strip()

    ours = our_words(ROOT)
    known = dictionary_stresses(args.lyrvane, sorted(ours))
    judged = agree = listed = 0
    unlisted = []
    for plain in sorted(ours):
        theirs = known.get(plain, set())
        if not theirs:
            continue
        for at, files in sorted(ours[plain].items()):
            judged += 1
            if at in theirs:
                agree += 1
                continue
            written = mark(plain, at)
            line = (f"{written}\t(dictionary: {', '.join(mark(plain, t) for t in sorted(theirs))})"
                    f"\t{' '.join(sorted(files))}")
            if written in exceptions:
                listed += 1
                if args.all:
                    print(line + "\t[listed: " + exceptions[written] + "]")
            else:
                unlisted.append(line)
    for line in unlisted:
        print(line)
    print(f"{len(ours)} stressed words; {judged} stresses judged, {agree} agree, "
          f"{listed} listed exceptions, {len(unlisted)} unlisted disagreements, "
          f"{len(MALFORMED)} malformed marks")
    sys.exit(1 if unlisted or MALFORMED else 0)


if __name__ == "__main__":
    main()
