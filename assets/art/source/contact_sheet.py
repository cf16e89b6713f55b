"""Renders a contact sheet of sprites for review.

usage: python3 contact_sheet.py OUT.png PATTERN... [--cell N] [--fit] [--bg #rrggbb] [--tint #rrggbb]

--fit scales every sprite up or down to fill its cell.

PATTERN is a glob relative to assets/art (e.g. 'player/*' or 'bubbles/air_*').
Sprites marked tinted in the manifest are shown with --tint multiplied in, the
way the game tints them. The sheet is an SVG that embeds the sprite files and is
rasterised with rsvg-convert.
"""
import base64
import glob
import json
import os
import subprocess
import sys

ART = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))


def main(argv):
    out, patterns = argv[0], []
    cell, bg, tint, fit = 150, "#0d2236", "#9ee07a", False
    it = iter(argv[1:])
    for a in it:
        if a == "--cell":
            cell = int(next(it))
        elif a == "--bg":
            bg = next(it)
        elif a == "--fit":
            fit = True
        elif a == "--tint":
            tint = next(it)
        else:
            patterns.append(a)
    with open(os.path.join(ART, "manifest.json"), encoding="utf-8") as f:
        sprites = json.load(f)["sprites"]
    keys = []
    for p in patterns:
        for fpath in sorted(glob.glob(os.path.join(ART, p + ".svg"))):
            keys.append(os.path.relpath(fpath, ART)[:-4])
    cols = max(1, min(8, len(keys)))
    rows = (len(keys) + cols - 1) // cols
    lab = 14
    W, H = cols * cell, rows * (cell + lab)
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
             f'width="{W}" height="{H}"><defs>'
             f'<filter id="tint"><feColorMatrix type="matrix" values="{tint_matrix(tint)}"/></filter>'
             f'</defs><rect width="{W}" height="{H}" fill="{bg}"/>']
    for i, k in enumerate(keys):
        c, r = i % cols, i // cols
        x0, y0 = c * cell, r * (cell + lab)
        w, h = sprites[k]["size"]
        s = (cell - 8) / max(w, h)
        if not fit:
            s = min(1.0, s)
        dw, dh = w * s, h * s
        filt = ' filter="url(#tint)"' if sprites[k].get("tinted") else ""
        parts.append(f'<rect x="{x0 + 1}" y="{y0 + 1}" width="{cell - 2}" height="{cell - 2}" '
                     f'fill="none" stroke="#ffffff" stroke-opacity="0.08"/>')
        parts.append(f'<image x="{x0 + (cell - dw) / 2}" y="{y0 + (cell - dh) / 2}" width="{dw}" '
                     f'height="{dh}" xlink:href="{data_uri(k)}"{filt}/>')
        px, py = sprites[k]["pivot"]
        cx, cy = x0 + (cell - dw) / 2 + px * dw, y0 + (cell - dh) / 2 + (1 - py) * dh
        parts.append(f'<circle cx="{cx}" cy="{cy}" r="2" fill="#ff3366"/>')
        parts.append(f'<text x="{x0 + 3}" y="{y0 + cell + lab - 3}" font-family="DejaVu Sans" '
                     f'font-size="10" fill="#c8d8e8">{k.split("/")[-1]}</text>')
    parts.append("</svg>")
    tmp = out + ".svg"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write("".join(parts))
    subprocess.run(["rsvg-convert", tmp, "-o", out], check=True)
    os.remove(tmp)


def data_uri(key):
    with open(os.path.join(ART, key + ".svg"), "rb") as f:
        return "data:image/svg+xml;base64," + base64.b64encode(f.read()).decode("ascii")


def tint_matrix(hexcol):
    r, g, b = (int(hexcol[i:i + 2], 16) / 255 for i in (1, 3, 5))
    return f"{r} 0 0 0 0 0 {g} 0 0 0 0 0 {b} 0 0 0 0 0 1 0"


if __name__ == "__main__":
    main(sys.argv[1:])
