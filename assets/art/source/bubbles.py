"""Air and poison bubbles and their bursts.

Air is round, pale cyan-white and glows softly. Poison is sickly green with a
spiked, lumpy outline and dark spots, so the two differ in shape as well as in
colour. Bubbles carry their own colours (the game only resets their alpha).
"""
import math

from shapes import blur, circle, fmt, path, polar, pt, radial

AIR_RIM = "#e8fbff"
AIR_MID = "#aee9f7"
POISON_RIM = "#a6d83a"
POISON_DARK = "#4d6b12"


def defs():
    return (radial("air", [(0, AIR_MID, 0.08), (0.7, AIR_MID, 0.22), (0.9, AIR_RIM, 0.75),
                           (1, "#ffffff", 0.95)], r=0.5)
            + radial("airglow", [(0, "#bff4ff", 0.0), (0.55, "#bff4ff", 0.0), (0.62, "#bff4ff", 0.35),
                                 (1, "#bff4ff", 0)], r=0.5)
            + radial("poison", [(0, "#6f9a1a", 0.25), (0.65, "#86b620", 0.45), (0.9, POISON_RIM, 0.85),
                                (1, "#d2f26a", 1)], r=0.5)
            + radial("poisonglow", [(0, "#9ad23a", 0.0), (0.5, "#9ad23a", 0.0), (0.6, "#9ad23a", 0.3),
                                    (1, "#9ad23a", 0)], r=0.5)
            + blur("soft", 1.2))


def air_bubble(r):
    parts = [circle((0, 0), r * 1.6, "url(#airglow)"),
             circle((0, 0), r, "url(#air)"),
             f'<path d="M{pt(polar(r * 0.72, 200))} A{fmt(r * 0.72)},{fmt(r * 0.72)} 0 0 1 '
             f'{pt(polar(r * 0.72, 275))}" fill="none" stroke="#ffffff" stroke-width="{fmt(r * 0.16)}" '
             f'stroke-linecap="round" stroke-opacity="0.95"/>',
             circle(polar(r * 0.45, 300), r * 0.1, "#ffffff"),
             f'<path d="M{pt(polar(r * 0.78, 20))} A{fmt(r * 0.78)},{fmt(r * 0.78)} 0 0 1 '
             f'{pt(polar(r * 0.78, 80))}" fill="none" stroke="#ffffff" stroke-width="{fmt(r * 0.07)}" '
             f'stroke-linecap="round" stroke-opacity="0.5"/>']
    return "".join(parts)


def poison_outline(r, phase=0.0):
    """Lumpy body with short spikes: never a clean circle."""
    pts = []
    n = 10
    for i in range(n * 2):
        a = phase + i * 180 / n
        rr = r * (1.18 if i % 2 == 0 else 0.9) * (1 + 0.05 * math.sin(i * 2.7))
        pts.append(polar(rr, a))
    d = "M" + " ".join(("L" if k else "") + pt(p) for k, p in enumerate(pts)) + " Z"
    return d


def poison_bubble(r):
    parts = [circle((0, 0), r * 1.7, "url(#poisonglow)"),
             path(poison_outline(r), "url(#poison)"),
             path(poison_outline(r), "none",
                  f'stroke="{POISON_RIM}" stroke-width="{fmt(r * 0.08)}" stroke-linejoin="round"')]
    for a, d, s in ((40, 0.45, 0.2), (160, 0.5, 0.16), (260, 0.3, 0.13), (320, 0.6, 0.1)):
        parts.append(circle(polar(r * d, a), r * s, POISON_DARK, 'opacity="0.85"'))
    parts.append(circle(polar(r * 0.55, 235), r * 0.12, "#efffb0"))
    return "".join(parts)


def air_burst(i, r):
    """Explode: the skin snaps into a ring of droplets that fly out and fade."""
    t = (i + 1) / 5
    fade = 1 - t * 0.85
    parts = [circle((0, 0), r * (1 + 0.9 * t), "none",
                    f'stroke="#ffffff" stroke-width="{fmt(r * 0.2 * (1 - t) + 0.6)}" '
                    f'stroke-opacity="{fmt(fade * 0.8)}" stroke-dasharray="{fmt(r * 0.5)} {fmt(r * 0.35 * (1 + 3 * t))}"')]
    for k in range(10):
        a = k * 36 + 10 * i
        c = polar(r * (1.1 + 1.0 * t), a)
        parts.append(circle(c, r * 0.14 * (1 - 0.6 * t), AIR_RIM, f'opacity="{fmt(fade)}"'))
    if i == 0:
        parts.append(f'<g opacity="0.7" transform="scale(1.15)">{air_bubble(r)}</g>')
    return "".join(parts)


def poison_burst(i, r):
    """Poison pops into sharp green shards and dark specks."""
    t = (i + 1) / 5
    fade = 1 - t * 0.85
    parts = []
    for k in range(8):
        a = k * 45 + 20
        c = polar(r * (0.6 + 1.3 * t), a)
        s = r * 0.32 * (1 - 0.5 * t)
        shard = [polar(s, a, c), polar(s * 0.35, a + 110, c), polar(s * 0.8, a + 180, c),
                 polar(s * 0.35, a - 110, c)]
        parts.append(path("M" + " L".join(pt(p) for p in shard) + " Z", POISON_RIM,
                          f'opacity="{fmt(fade)}"'))
    for k in range(6):
        c = polar(r * (0.4 + 0.9 * t), k * 60 + 40)
        parts.append(circle(c, r * 0.12, POISON_DARK, f'opacity="{fmt(fade)}"'))
    if i == 0:
        parts.append(path(poison_outline(r * 0.9, 9), "#c8ef5a", 'opacity="0.5" filter="url(#soft)"'))
    return "".join(parts)


def implode(i, r, poison):
    """Implode: drawn in towards the midpoint where air and poison cancel out."""
    t = i / 3
    s = 1 - 0.8 * t
    body = poison_bubble(r * s) if poison else air_bubble(r * s)
    parts = [f'<g opacity="{fmt(1 - 0.5 * t)}">{body}</g>']
    col = POISON_RIM if poison else AIR_RIM
    for k in range(6):
        a = k * 60 + 30
        p1 = polar(r * (1.5 - 0.6 * t), a)
        p2 = polar(r * (1.1 - 0.7 * t), a)
        parts.append(f'<path d="M{pt(p1)} L{pt(p2)}" stroke="{col}" stroke-width="1.6" '
                     f'stroke-linecap="round" stroke-opacity="{fmt(0.9 - 0.5 * t)}"/>')
    if i == 3:
        parts.append(circle((0, 0), r * 0.35, "#ffffff", 'filter="url(#soft)"'))
    return "".join(parts)


def render(art):
    d = defs()
    art.sprite("bubbles/air_small", 32, 32, air_bubble(10), d, note=(
        "Air bubble (normal): round, pale cyan-white, soft glow; 0.2 units across."))
    art.sprite("bubbles/air_big", 72, 72, air_bubble(24), d, note=(
        "Big air bubble (a frog's last breath, an exploded jellyfish): 0.48 units across."))
    art.sprite("bubbles/poison_small", 36, 36, poison_bubble(10), d, note=(
        "Poison bubble: sickly green, spiked lumpy outline, dark spots (shape tells it from air)."))
    art.sprite("bubbles/poison_big", 80, 80, poison_bubble(23), d, note=(
        "Big poison bubble (a drowned poison head)."))
    for kind, size, r, fn in (("air", 96, 24, air_burst), ("poison", 96, 23, poison_burst)):
        keys = []
        for i in range(5):
            key = f"bubbles/{kind}_burst_{i:02d}"
            art.sprite(key, size, size, fn(i, r), d, note=(
                f"{kind.capitalize()} bubble burst (\"Explode\"), drawn at the big size; "
                "scale 0.42 for a small bubble."))
            keys.append(key)
        art.animation(f"{kind}_burst", keys, 12, False, f"{kind.capitalize()} bubble bursting.")
        keys = []
        for i in range(4):
            key = f"bubbles/{kind}_implode_{i:02d}"
            art.sprite(key, size, size, implode(i, r, kind == "poison"), d, note=(
                f"{kind.capitalize()} bubble drawn into its opposite (\"Implode\"), big size."))
            keys.append(key)
        art.animation(f"{kind}_implode", keys, 8, False,
                      f"{kind.capitalize()} bubble cancelled by the other kind.")
