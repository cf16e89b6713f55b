"""Sprite writer and manifest for the art generator.

Each sprite is written to <art>/<group>/<name>.svg with width/height in pixels
(100 px per world unit) and a viewBox whose origin (0, 0) is the sprite's pivot,
so drawing code works relative to the pivot.
"""
import json
import os

from shapes import fmt


class ArtSheet:
    def __init__(self, root):
        self.root = root
        self.sprites = {}
        self.animations = {}

    def sprite(self, key, w, h, body, defs="", pivot=(0.5, 0.5), note="",
               tinted=False, extra=None):
        """Writes one sprite. pivot is (0..1, 0..1) with the origin bottom-left."""
        px, py = pivot
        vx, vy = -px * w, -(1.0 - py) * h
        svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{fmt(w)}" height="{fmt(h)}" '
               f'viewBox="{fmt(vx)} {fmt(vy)} {fmt(w)} {fmt(h)}">'
               + (f"<defs>{defs}</defs>" if defs else "") + body + "</svg>\n")
        path = os.path.join(self.root, key + ".svg")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(svg)
        entry = {"pivot": [round(px, 4), round(py, 4)], "size": [w, h], "note": note}
        if tinted:
            entry["tinted"] = True
        if extra:
            entry.update(extra)
        self.sprites[key] = entry

    def animation(self, name, keys, fps, loop, note="", cue=None):
        entry = {"frames": list(keys), "fps": fps, "loop": loop}
        if note:
            entry["note"] = note
        if cue:
            entry["cue"] = cue
        self.animations[name] = entry

    def write_manifest(self):
        for name, a in self.animations.items():
            for k in a["frames"]:
                if k not in self.sprites:
                    raise KeyError(f"animation {name} names unknown sprite {k}")
        data = {
            "pixelsPerUnit": 100,
            "conventions": (
                "pivot is (x, y) in 0..1 of the sprite, origin bottom-left. "
                "Creatures and the swimmer face +y (their up axis is the heading); "
                "side-view characters show their back on the -x side, so the sprite "
                "reads upright when swimming right after the up axis is turned, and "
                "is mirrored in x when heading left. Sprites marked tinted are drawn "
                "near-white where the run-time tint should act."),
            "sprites": dict(sorted(self.sprites.items())),
            "animations": dict(sorted(self.animations.items())),
        }
        with open(os.path.join(self.root, "manifest.json"), "w", encoding="utf-8") as f:
            json.dump(data, f, indent=1)
            f.write("\n")
