#!/usr/bin/env python3
"""Makes and checks the list of words common in Russian verse.

    data/poet_words.py [--lyrvane PROGRAM] [--check]

Reads data/poet_words.txt (words by theme and part of speech), drops a word listed a second
time (it counts for its first theme), looks every word up with `lyrvane forms --batch` and
keeps it only where our grammatical dictionary (PROGRAM's rus_morph.dic) has it as a lemma
of the part of speech given, or it is one of the few plural forms verse uses as words of
their own (FORMS). Writes data/poet_words.tsv: theme, word, part of speech (noun, verb,
adjective, adverb), the columns data/coverage.py reads, and prints the count per theme and
per part of speech, and the words refused with the reason.

--check writes nothing: it fails when a word is refused or the list on disk is not the one
the source makes.
"""
import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
from frequent_lemmas import key, parse, reading_pos  # noqa: E402


def answers_of(output):
    """{spelling: readings} of `lyrvane forms --batch`; a reading is (lemma, tag or None,
    description) as frequent_lemmas.parse gives it, here also where the answer lists the
    lemmas of a homograph ("Леммы (2)", one "lemma  TAG grammemes" line each)."""
    found = {}
    for block in output.split("\n> "):
        lines = block.lstrip("> ").split("\n")
        spelling = lines[0].strip()
        if len(lines) > 2 and lines[2].startswith("Леммы"):
            readings = []
            for line in lines[3:]:
                if not line.strip():
                    break
                lemma, _, rest = line.partition("  ")
                if "(?)" in rest:
                    continue
                readings.append((lemma.replace("'", ""), rest.split()[0], rest))
            found[spelling] = readings
        else:
            found[spelling] = next(iter(parse("> " + block.lstrip("> "))))[1]
    return found

POS = {"n": "noun", "v": "verb", "a": "adjective", "d": "adverb"}
# Words verse uses as words of their own that the grammatical dictionary reads as forms of
# another lemma, with that lemma: plurals ("очи" is not "глаза" as "око" is not "глаз"; the
# semantic dictionaries give them entries of their own), the old "песнь" beside "песня",
# and "месяц", which the dictionary heads with an abbreviation spelled alike.
FORMS = {"очи": "око", "небеса": "небо", "чары": "чара", "оковы": "окова",
         "доспехи": "доспех", "песнь": "песня", "месяц": "мес"}


def read_source(path):
    """[(theme, word, pos)] in the order of the source, and the words listed twice."""
    rows, seen, twice = [], set(), []
    theme = None
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.strip()
            if not line:
                continue
            if line.startswith("#"):
                head = line[1:].strip()
                if head and " " not in head:
                    theme = head
                continue
            tag, _, words = line.partition(":")
            if tag not in POS or theme is None:
                sys.exit(f"poet_words.py: {path}:{n}: not a line of words: {line}")
            for word in words.split():
                if key(word) in seen:
                    twice.append(word)
                    continue
                seen.add(key(word))
                rows.append((theme, word, POS[tag]))
    return rows, twice


def refusals(program, rows):
    """{word: reason} for the words the grammatical dictionary does not have as lemmas."""
    words = [w for _, w, _ in rows]
    run = subprocess.run([program, "forms", "--batch"], input="\n".join(words) + "\n",
                         capture_output=True, text=True)
    if not run.stdout.startswith("> "):
        sys.exit(f"poet_words.py: {program} failed: {run.stderr.strip()}")
    answers = answers_of(run.stdout)
    refused = {}
    for _, word, pos in rows:
        readings = answers.get(word, [])
        if not readings:
            refused[word] = "unknown to the grammatical dictionary"
            continue
        lemmas = {(key(r[0]), reading_pos(r)) for r in readings}
        if (key(word), pos) in lemmas:
            continue
        if word in FORMS and any(key(r[0]) == key(FORMS[word]) for r in readings):
            continue
        found = ", ".join(sorted(f"{lemma} ({p or '?'})" for lemma, p in lemmas))
        refused[word] = f"not a {pos} lemma: {found}"
    return refused


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--lyrvane", default=os.path.join(ROOT, "build", "bin", "lyrvane"))
    ap.add_argument("--source", default=os.path.join(HERE, "poet_words.txt"))
    ap.add_argument("--output", default=os.path.join(HERE, "poet_words.tsv"))
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()

    rows, twice = read_source(args.source)
    refused = refusals(args.lyrvane, rows)
    kept = [r for r in rows if r[1] not in refused]
    text = "".join(f"{theme}\t{word}\t{pos}\n" for theme, word, pos in kept)

    themes, kinds = {}, {}
    for theme, _, pos in kept:
        themes[theme] = themes.get(theme, 0) + 1
        kinds[pos] = kinds.get(pos, 0) + 1
    print(f"{len(kept)} words ({len(twice)} listed twice, {len(refused)} refused)")
    print("  " + ", ".join(f"{p}: {kinds.get(p, 0)}" for p in POS.values()))
    for theme, count in themes.items():
        print(f"  {theme}: {count}")
    for word, reason in refused.items():
        print(f"refused: {word}: {reason}", file=sys.stderr)

    if args.check:
        try:
            with open(args.output, encoding="utf-8") as f:
                current = f.read()
        except OSError:
            current = None
        if refused or current != text:
            sys.exit(f"poet_words.py: {args.output} is not the list {args.source} makes")
        return
    with open(args.output, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
