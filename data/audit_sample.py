#!/usr/bin/env python3
"""Draws the stress audit's sample from the forms open_data_builder gives the rhyme dictionary.

    data/audit_sample.py CELLS.tsv [N] > sample.tsv

CELLS.tsv is `open_data_builder --cells`' list (data/build.sh writes it to the cache as
morph_cells.tsv). Every distinct stressed word (spelling and stress) is counted once, with
the frequency class of its commonest lexeme and the source of its stress there. N words
(1,000 by default) are drawn at random with a fixed seed, half from frequency classes 0..4
(the lexemes of the 10,000 commonest word forms, about the 100,000 commonest forms) and
half from classes 5..8. Output: word with U+0301 after the stressed vowel, source, frequency
class, and an empty verdict column for the judge ("+" right, "-" wrong).
"""
import random
import sys

SOURCES = {1: "lexicon", 2: "yo", 3: "patterns", 4: "model", 5: "vowel", 6: "second reading"}


def main():
    cells = sys.argv[1]
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    best = {}
    with open(cells, encoding="utf-8") as f:
        for line in f:
            p = line.rstrip("\n").split("\t")
            stress = int(p[5])
            if stress < 0:
                continue
            key = (p[2], stress)
            entry = (int(p[7]), int(p[6]))
            if key not in best or entry < best[key]:
                best[key] = entry
    frequent = sorted(k for k, v in best.items() if v[0] <= 4)
    rare = sorted(k for k, v in best.items() if v[0] > 4)
    rng = random.Random(29)
    sample = rng.sample(frequent, n // 2) + rng.sample(rare, n - n // 2)
    print(f"# {len(frequent)} words of classes 0..4, {len(rare)} of classes 5..8", file=sys.stderr)
    for word, stress in sample:
        fc, source = best[(word, stress)]
        marked = word[: stress + 1] + "\u0301" + word[stress + 1 :]
        print(f"{marked}\t{SOURCES.get(source, source)}\t{fc}\t")


if __name__ == "__main__":
    main()
