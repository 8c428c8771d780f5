#!/usr/bin/env python3
"""Draws the semantic audit's sample: new entries of our synonym, epithet and explanatory parts.

    data/semantic_audit_sample.py [--base COMMIT] [--seed N] [--count N]

An entry is new when its headword (stress marks and "ё" aside) was in none of its kind's
parts at COMMIT (4a3a4a9, before the entries for the frequent words were written). N new
entries of each kind (50 by default) are drawn at random with a fixed seed and printed
whole, kind by kind, for a judge to read word by word.
"""
import argparse
import glob
import os
import random
import re
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
KINDS = [
    ("synonyms", "resources/synonyms/", r"(words_\d+|mended)\.xml$"),
    ("epithets", "resources/epithets/", r"nouns_z?\d+\.xml$"),
    ("explanatory", "resources/explanatory/", r"words_z?\d+\.xml$"),
]
ENTRY = re.compile(r"<Entry>.*?</Entry>", re.S)
HEADING = re.compile(r"<Heading>(.*?)</Heading>")


def key(headword):
    return headword.replace("^", "").replace("ё", "е").replace("Ё", "Е").lower()


def entries(text):
    for m in ENTRY.finditer(text):
        h = HEADING.search(m.group(0))
        if h:
            yield h.group(1), m.group(0)


def old_headwords(base, folder, pattern):
    names = subprocess.run(["git", "-C", ROOT, "ls-tree", "--name-only", base, folder],
                           capture_output=True, text=True, check=True).stdout.split()
    known = set()
    for name in names:
        if re.search(pattern, name):
            text = subprocess.run(["git", "-C", ROOT, "show", f"{base}:{name}"],
                                  capture_output=True, text=True, check=True).stdout
            known.update(key(h) for h, _ in entries(text))
    return known


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--base", default="4a3a4a9")
    ap.add_argument("--seed", type=int, default=1541)
    ap.add_argument("--count", type=int, default=50)
    args = ap.parse_args()
    rng = random.Random(args.seed)
    for kind, folder, pattern in KINDS:
        known = old_headwords(args.base, folder, pattern)
        new = []
        for path in sorted(glob.glob(os.path.join(ROOT, folder, "*.xml"))):
            if not re.search(pattern, path):
                continue
            with open(path, encoding="utf-8") as f:
                for h, body in entries(f.read()):
                    if key(h) not in known:
                        new.append((os.path.basename(path), h, body))
        print(f"## {kind}: {len(new)} new entries, {min(args.count, len(new))} drawn")
        for name, h, body in rng.sample(new, min(args.count, len(new))):
            print(f"{kind}\t{h}\t{name}")
            print(body)
            print()


if __name__ == "__main__":
    main()
