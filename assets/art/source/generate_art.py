"""Generates every sprite of the game into assets/art/<group>/ and writes
assets/art/manifest.json. Run: python3 assets/art/source/generate_art.py

The SVG files are generated: edit the drawing code here and run it again rather
than editing the files by hand.
"""
import os
import shutil

import frogs
import effects
import environment
import interface
import jellies
import boss
import bubbles
from sheet import ArtSheet

ART = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
GROUPS = ["player", "creatures", "bubbles", "boss", "environment", "effects", "ui", "logo"]


def main():
    for g in GROUPS:
        shutil.rmtree(os.path.join(ART, g), ignore_errors=True)
    art = ArtSheet(ART)
    frogs.render_zunn(art)
    frogs.render_frog(art)
    frogs.render_heads(art)
    jellies.render(art)
    bubbles.render(art)
    effects.render(art)
    environment.render(art)
    boss.render(art)
    interface.render(art)
    art.write_manifest()
    print(f"{len(art.sprites)} sprites, {len(art.animations)} animations")


if __name__ == "__main__":
    main()
