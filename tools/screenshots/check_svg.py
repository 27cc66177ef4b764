#!/usr/bin/env python3
"""Checks a picture of the screenshots tool: the SVG parses, it is the 80x25
grid of cells, and the named cells show their character in their colours.

    check_svg.py FILE [COL,ROW,CHAR,#FG,#BG ...]

COL and ROW count from 1. Exits 1 with a message at the first failure."""
import sys
import xml.etree.ElementTree as ET

NS = "{http://www.w3.org/2000/svg}"
CW, CH, COLS, ROWS = 10, 20, 80, 25


def cells(path):
    root = ET.parse(path).getroot()
    if root.tag != NS + "svg":
        raise SystemExit(f"{path}: the root is {root.tag}, not svg")
    if (root.get("width"), root.get("height")) != (str(CW * COLS), str(CH * ROWS)):
        raise SystemExit(f"{path}: {root.get('width')}x{root.get('height')} is not the 80x25 grid")
    bg = {}
    ch = {}
    fg = {}
    for rect in root.iter(NS + "rect"):
        x, y = int(rect.get("x")), int(rect.get("y"))
        w, h = int(rect.get("width")), int(rect.get("height"))
        for r in range(y // CH, (y + h) // CH):
            for c in range(x // CW, (x + w) // CW):
                bg[(c + 1, r + 1)] = rect.get("fill")
    for text in root.iter(NS + "text"):
        row = int(text.get("y")) // CH + 1
        xs = [int(v) for v in text.get("x").split()]
        glyphs = text.text or ""
        if len(xs) != len(glyphs):
            raise SystemExit(f"{path}: row {row}: {len(glyphs)} characters but {len(xs)} places")
        for x, g in zip(xs, glyphs):
            ch[(x // CW + 1, row)] = g
            fg[(x // CW + 1, row)] = text.get("fill")
    if len(bg) != COLS * ROWS:
        raise SystemExit(f"{path}: the backgrounds cover {len(bg)} cells, not {COLS * ROWS}")
    return ch, fg, bg


def main(argv):
    path = argv[1]
    ch, fg, bg = cells(path)
    for want in argv[2:]:
        col, row, c, f, b = want.split(",")
        at = (int(col), int(row))
        got = (ch.get(at, " "), fg.get(at), bg.get(at))
        if got != (c, f, b):
            shown = "".join(ch.get((k, at[1]), " ") for k in range(1, COLS + 1))
            raise SystemExit(f"{path}: cell {col},{row} is {got}, not {(c, f, b)}; the row reads\n{shown}")
    print(f"{path}: well-formed, {len(argv) - 2} cells as expected")


if __name__ == "__main__":
    main(sys.argv)
