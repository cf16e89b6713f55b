#!/usr/bin/python3
# Cuts Noto Sans CJK down to the characters the game can show, for the browser page:
#   tools/web-cjk-font.py SOURCE.ttc OUTPUT.ttc FACES TEXT_FILE...
# FACES is the number of leading faces to keep (Japanese, Korean, Simplified Chinese), so a
# face keeps its index and the game's font table reads the cut collection as it reads the
# full one. The characters are every character of the text files (the text table and the
# scenes) plus printable ASCII, which numbers and names are made of at run time. The full
# collection is 19 MB; the page would download it on every first visit.
import sys

from fontTools import subset
from fontTools.ttLib import TTFont
from fontTools.ttLib.ttCollection import TTCollection


def main(argv):
    if len(argv) < 5:
        sys.exit("usage: web-cjk-font.py SOURCE.ttc OUTPUT.ttc FACES TEXT_FILE...")
    source, output, faces, textFiles = argv[1], argv[2], int(argv[3]), argv[4:]
    characters = {chr(c) for c in range(0x20, 0x7F)}
    for name in textFiles:
        with open(name, encoding="utf-8") as f:
            characters.update(c for c in f.read() if c.isprintable())
    wanted = {ord(c) for c in characters}

    options = subset.Options()
    options.hinting = False  # SDL_ttf renders these sizes well without it
    options.notdef_outline = True
    options.name_languages = ["*"]
    cut = TTCollection()
    for face in range(faces):
        font = TTFont(source, fontNumber=face, lazy=False)
        covered = set(font.getBestCmap())
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=wanted & covered)
        subsetter.subset(font)
        # A character of the game's texts that the font lacks would show as an empty box
        # (the language menu writes every language's name in this font): fail the build
        # rather than ship that.
        missing = sorted(wanted - covered)
        if missing:
            sys.exit(f"web-cjk-font: face {face} of {source} lacks "
                     + " ".join(f"U+{c:04X}" for c in missing))
        cut.fonts.append(font)
    cut.save(output, shareTables=True)


if __name__ == "__main__":
    main(sys.argv)
