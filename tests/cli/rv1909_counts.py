#!/usr/bin/env python3
"""Search words with and without accents on the Spanish Reina-Valera 1909
($VERSICULATOR_RV1909, imported by tools/import-bible.sh spaRV1909eb): the
number of verses `lectern --search WORD --count` gives against a count made
here on our own, by Python's Unicode tables.

The count here reads the book files as code page 437, takes each record as
ReadVerse gives it (carriage returns dropped, the last character left out),
splits it into words by the letters and digits of the page (ASCII, and
a e i o u with acute, grave, circumflex and diaeresis, y with diaeresis,
a with ring, ae, c with cedilla, n with tilde, their capitals where the page
has them, and sharp s), cuts a longer run into words of 28, leaves out the
three words of the head, and compares each word folded: decomposed (NFD),
without its combining marks, in upper case (sharp s stays itself).

    python3 tests/cli/rv1909_counts.py LECTERN

Exits 77 (skipped) without $VERSICULATOR_RV1909.
"""
import os
import subprocess
import sys
import unicodedata

SMALL = "áéíóúàèìòùâêîôûäëïöüÿåæçñ"


def on_page(c):
    """True when code page 437 has the character c."""
    try:
        return len(c.encode("cp437")) == 1
    except UnicodeEncodeError:
        return False


LETTERS = set("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")
LETTERS |= set(SMALL)
LETTERS |= {c.upper() for c in SMALL if len(c.upper()) == 1 and on_page(c.upper())}
LETTERS.add("ß")


def fold(word):
    """The word as the search compares it: without accents, in upper case."""
    out = []
    for c in word:
        if c == "ß":
            out.append(c)
            continue
        base = "".join(d for d in unicodedata.normalize("NFD", c) if not unicodedata.combining(d))
        out.append(base.upper())
    return "".join(out)


def record_words(text):
    """The words a search compares in one record: behind the head, while more
    than two characters are left behind the word before."""
    runs = []  # (start, end) of each word, runs of letters cut into 28
    i = 0
    while i < len(text):
        if text[i] not in LETTERS:
            i += 1
            continue
        j = i
        while j < len(text) and text[j] in LETTERS:
            j += 1
        for s in range(i, j, 28):
            runs.append((s, min(s + 28, j)))
        i = j
    words = []
    for k in range(3, len(runs)):
        if runs[k - 1][1] >= len(text) - 2:
            break
        words.append(fold(text[runs[k][0]:runs[k][1]]))
    return words


def books(folder):
    """The words of every record of the 66 books, one set a record."""
    records = []
    for name in sorted(os.listdir(folder)):
        if not name.upper().endswith(".TXT") or len(name) != 7:
            continue
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        data = data.split(b"\x1a")[0]
        for rec in data.split(b"\x1f")[1:]:
            rec = rec.replace(b"\r", b"")
            if rec[:1] == b"\n":
                rec = rec[1:]
            records.append(set(record_words(rec[:-1].decode("cp437"))))
    return records


# What a user types (UTF-8, as the terminal sends it), each searched for alone.
TYPED = [
    "corazón", "corazon", "CORAZÓN", "Corazon", "niño", "NIÑO", "nino", "señor", "SEÑOR", "jehová", "JEHOVA",
    "Jehova", "él", "el", "aquí", "AQUI", "Sión", "sion", "José", "jesús", "JESÚS", "ángel", "ÁNGEL", "angel",
    "oído", "OÍD", "vergüenza", "verguenza", "fué", "FUE", "Dios", "también", "TAMBIEN", "así", "tú", "Ezechîas",
]


def main():
    if len(sys.argv) != 2:
        print("usage: rv1909_counts.py LECTERN", file=sys.stderr)
        return 2
    folder = os.environ.get("VERSICULATOR_RV1909", "")
    if not folder or not os.path.isdir(folder):
        print("rv1909_counts: VERSICULATOR_RV1909 is not set to a folder: skipped")
        return 77
    lectern = sys.argv[1]
    records = books(folder)
    if len(records) < 31000:
        print(f"rv1909_counts: {folder} holds {len(records)} records, not the whole Bible", file=sys.stderr)
        return 1
    failed = 0
    counts = {}
    for typed in TYPED:
        want = sum(1 for words in records if fold(typed) in words)
        run = subprocess.run([lectern, "--dir", folder, "--search", typed, "--count"], capture_output=True,
                             text=True, check=False)
        got = run.stdout.strip()
        ok = got == str(want)
        counts[typed] = want
        print(f"{'ok  ' if ok else 'FAIL'} {typed:12} lectern {got:>6}  counted here {want:>6}")
        failed += 0 if ok else 1
    # The same verses whatever the case and accents, and never none of them.
    for group in (["corazón", "corazon", "CORAZÓN", "Corazon"], ["jehová", "JEHOVA", "Jehova"],
                  ["ángel", "ÁNGEL", "angel"], ["vergüenza", "verguenza"]):
        if len({counts[w] for w in group}) != 1 or counts[group[0]] == 0:
            print(f"FAIL {group}: {[counts[w] for w in group]}")
            failed += 1
    # Several words at once: every one, and one of them.
    for args, test in ((["--search", "corazón Dios"], all), (["--any", "niño ángel"], any)):
        wanted = [fold(w) for w in args[1].split()]
        want = sum(1 for words in records if test(w in words for w in wanted))
        run = subprocess.run([lectern, "--dir", folder] + args + ["--count"], capture_output=True, text=True,
                             check=False)
        ok = run.stdout.strip() == str(want)
        print(f"{'ok  ' if ok else 'FAIL'} {' '.join(args):22} lectern {run.stdout.strip():>6}  counted here {want:>6}")
        failed += 0 if ok else 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
