#!/usr/bin/env python3
"""Measures how many of the frequent lemmas the semantic dictionaries answer.

    data/coverage.py [--lyrvane PROGRAM] [--lemmas FILE] [--what NAME] [--missing KIND]
                     [--at-least PERCENT]

FILE is data/frequent_lemmas.tsv (rank, lemma, part of speech), or any list of the same
three columns whose first one is not read, such as data/poet_words.tsv (theme, word, part
of speech); NAME is what the printed lines call its words. Every lemma is looked up
with `lyrvane synonyms|explain --batch --html` (nouns alone with `lyrvane epithets`, as
only nouns have epithets), in the dictionaries beside PROGRAM. A lemma counts as found
when one of its cards has it as its headword (stress, case and ё aside): a card of
another word ("мор" for "море") does not count.

Printed: one line per dictionary, found / asked and the share. --missing synonyms,
epithets or explain lists instead the lemmas that dictionary lacks, in the list's order.
--at-least makes the exit status 1 when a share is below PERCENT.
"""
import argparse
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

KINDS = [("synonyms", "synonyms", None), ("epithets", "epithets of nouns", "noun"),
         ("explain", "explanations", None)]
HEADWORD = re.compile(r'<span class="Headword">(.*?)</span>', re.S)


def fold(text):
    text = re.sub(r"<[^>]*>", "", text)
    text = text.replace("\u0301", "").replace("'", "").replace("^", "")
    return " ".join(text.lower().replace("ё", "е").split())


def headwords(program, command, words):
    """Maps each word to the folded headwords of its cards."""
    run = subprocess.run([program, command, "--batch", "--html"], input="\n".join(words) + "\n",
                         capture_output=True, text=True)
    # A word not found makes the exit status 1; a program that answered nothing failed.
    if not run.stdout.startswith("> "):
        sys.exit(f"coverage.py: {program} {command} failed: {run.stderr.strip()}")
    found = {}
    for block in run.stdout.split("\n> "):
        word, _, page = block.lstrip("> ").partition("\n")
        found[word.strip()] = {fold(h) for h in HEADWORD.findall(page)}
    return found


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--lyrvane", default=os.path.join(ROOT, "build", "bin", "lyrvane"))
    ap.add_argument("--lemmas", default=os.path.join(HERE, "frequent_lemmas.tsv"))
    ap.add_argument("--what", default="frequent lemmas")
    ap.add_argument("--missing", choices=[k for k, _, _ in KINDS])
    ap.add_argument("--at-least", type=float, metavar="PERCENT")
    args = ap.parse_args()

    with open(args.lemmas, encoding="utf-8") as f:
        lemmas = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    short = False
    for command, name, pos in KINDS:
        if args.missing and args.missing != command:
            continue
        asked = [lemma for _, lemma, p in lemmas if pos is None or p == pos]
        cards = headwords(args.lyrvane, command, sorted(set(asked)))
        missing = [w for w in asked if fold(w) not in cards.get(w, set())]
        if args.missing:
            print("\n".join(missing))
            continue
        share = 100.0 * (len(asked) - len(missing)) / len(asked) if asked else 0.0
        print(f"{name}: {len(asked) - len(missing)} of {len(asked)} {args.what}"
              f" ({share:.1f}%)")
        short = short or (args.at_least is not None and share < args.at_least)
    if short:
        sys.exit(f"coverage.py: a share is below {args.at_least:g}%")


if __name__ == "__main__":
    main()
