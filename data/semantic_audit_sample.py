#!/usr/bin/env python3
"""Draws the semantic audit's sample: new entries of our synonym, epithet and explanatory parts.

    data/semantic_audit_sample.py [--base COMMIT] [--seed N] [--count N]
    data/semantic_audit_sample.py --dictionaries [--seed N] [--count N] [--bin DIR]
                                  [--synonyms-xml FILE]

An entry is new when its headword (stress marks and "ё" aside) was in none of its kind's
parts at COMMIT (4a3a4a9, before the entries for the frequent words were written). N new
entries of each kind (50 by default) are drawn at random with a fixed seed and printed
whole, kind by kind, for a judge to read word by word.

With --dictionaries the sample is drawn from the dictionaries as a user meets them, whatever
the source of an entry: for each of the three, N entries never judged before (no headword of
that kind in data/semantic_audit.tsv), half among the frequent lemmas of
data/frequent_lemmas.tsv that the dictionary answers (the nouns only, for the epithets) and
half at random over all its headwords (the merged synonym source, which now holds only
the reviewed entries of our parts; the epithet entries of the nouns; the explanations).
Each entry is printed as the card `lyrvane` shows, with the part file it comes from where
it is one of ours.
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
    # The audit's table marks stress with U+0301, the sources with "^".
    return (headword.replace("^", "").replace("\u0301", "").replace("ё", "е").replace("Ё", "Е")
            .lower())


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


def audited():
    done = set()
    with open(os.path.join(ROOT, "data", "semantic_audit.tsv"), encoding="utf-8") as f:
        next(f)
        for line in f:
            cells = line.rstrip("\n").split("\t")
            if len(cells) >= 2:
                done.add((cells[0], key(cells[1])))
    return done


def our_parts(kind, folder):
    """The headwords of our own part files of a kind, with the file each comes from."""
    where = {}
    for path in sorted(glob.glob(os.path.join(ROOT, folder, "*.xml"))):
        with open(path, encoding="utf-8") as f:
            for h, _ in entries(f.read()):
                where.setdefault(key(h), os.path.basename(path))
    return where


def dictionary_sample(args, rng):
    done = audited()
    frequent = []
    with open(os.path.join(ROOT, "data", "frequent_lemmas.tsv"), encoding="utf-8") as f:
        for line in f:
            cells = line.rstrip("\n").split("\t")
            if len(cells) >= 3:
                frequent.append((cells[1], cells[2]))
    with open(args.synonyms_xml, encoding="windows-1251") as f:
        synonym_heads = {key(h) for h, _ in entries(f.read())}
    command = {"synonyms": "synonyms", "epithets": "epithets", "explanatory": "explain"}
    for kind, folder, _ in KINDS:
        where = our_parts(kind, folder)
        heads = synonym_heads if kind == "synonyms" else set(where)
        fresh = sorted(h for h in heads if (kind, h) not in done)
        pool = [w for w, pos in frequent
                if key(w) in heads and (kind, key(w)) not in done
                and (kind != "epithets" or pos == "noun")]
        half = args.count // 2
        picked = rng.sample(pool, min(half, len(pool)))
        rest = [h for h in fresh if h not in {key(w) for w in picked}]
        drawn = [("frequent", w) for w in picked]
        drawn += [("random", w) for w in rng.sample(rest, min(args.count - len(picked), len(rest)))]
        print(f"## {kind}: {len(pool)} frequent lemmas and {len(fresh)} headwords never judged; "
              f"{len(drawn)} drawn")
        for half_name, word in drawn:
            card = subprocess.run([os.path.join(args.bin, "lyrvane"), command[kind], word],
                                  capture_output=True, text=True).stdout
            print(f"{kind}\t{word}\t{half_name}\t{where.get(key(word), 'thesaurus')}")
            print(card)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--base", default="4a3a4a9")
    ap.add_argument("--seed", type=int, default=1541)
    ap.add_argument("--count", type=int, default=50)
    ap.add_argument("--dictionaries", action="store_true",
                    help="draw from the built dictionaries, half frequent lemmas, half at random")
    ap.add_argument("--bin", default=os.path.join(ROOT, "build", "bin"))
    ap.add_argument("--synonyms-xml",
                    default=os.path.join(ROOT, "build", "data", "semantic", "rus_synonyms_all.xml"))
    args = ap.parse_args()
    rng = random.Random(args.seed)
    if args.dictionaries:
        dictionary_sample(args, rng)
        return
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
