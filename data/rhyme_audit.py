#!/usr/bin/env python3
"""Checks the rhyme audit against a program folder: which faults judged in
data/rhyme_audit.tsv the dictionaries there still have.

    data/rhyme_audit.py [FOLDER]          (FOLDER: build/bin by default)

The audit lists, for each query, the first rhymes the command-line front end shows
(`lyrvane rhymes WORD`) with a verdict each: "+" a right Russian word or form, "junk" not
a Russian word or form, "stress" a wrong stress, "missing" a well-known rhyme absent
from the whole list (any quality), "abbr" an abbreviation among a word's forms (the
query then names the word followed by " (forms)" and `lyrvane forms` is asked). A fault
remains while the word with that stress is in the answer, or, for "missing", while the
rhyme is not. Prints, per kind of fault, how many were judged and how many remain.
"""
import collections
import os
import subprocess
import sys

ACCENT = "\u0301"


def answer(folder, query):
    program = os.path.join(folder, "lyrvane")
    if query.endswith(" (forms)"):
        args = [program, "forms", query[: -len(" (forms)")]]
    else:
        args = [program, "rhymes", "Quality=any", "MaxRhymesCount=100000", query]
    run = subprocess.run(args, capture_output=True, text=True, check=False)
    return run.stdout


def words_of(text, forms):
    # A rhyme list has one word a line under its group headers; a paradigm table has the
    # forms comma-separated in its cells.
    lines = text.splitlines()[1:]
    found = set()
    for line in lines:
        cells = line.replace(",", " ").split() if forms else line.split()[:1]
        found.update(cells)
    return found


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build", "bin")
    judged = collections.Counter()
    remaining = collections.Counter()
    answers = {}
    with open(os.path.join(here, "rhyme_audit.tsv"), encoding="utf-8") as audit:
        for line in audit:
            if line.startswith("#") or not line.strip() or line.startswith("word\t"):
                continue
            query, rhyme, verdict = line.rstrip("\n").split("\t")[:3]
            if verdict == "+":
                continue
            if query not in answers:
                answers[query] = words_of(answer(folder, query), query.endswith(" (forms)"))
            found = answers[query]
            if verdict == "missing":
                present = any(w.replace(ACCENT, "") == rhyme for w in found)
                still = not present
            else:
                still = rhyme in found
            judged[verdict] += 1
            remaining[verdict] += still
    for verdict in sorted(judged):
        print(f"{verdict}\t{judged[verdict]} judged\t{remaining[verdict]} remain")


if __name__ == "__main__":
    main()
