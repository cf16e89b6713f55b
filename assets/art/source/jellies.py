"""Jellyfish, moose bodies, jelly legs, the whirl and the electric flash.

Jellies are translucent and drawn near-white: the game tints them with
basicColor (deadColor when dead), the translucency shader thins them out as they
swell, and their light colours the water around them. The poison kind keeps the
same colour logic but has a serrated rim, thorny tentacles and warts, so it
reads as poison without its green.
"""
import math

from shapes import (blob, blur, bolt, circle, ellipse, fmt, lerp, path, polar, pt, radial,
                    smooth_line, tube)

W, H = 150, 230
BELL_Y = 0.0          # the pivot sits at the centre of the bell's opening
TOP = 95            # pixels from the pivot up to the top edge
PIVOT = (0.5, 1 - TOP / H)
BELL_W, BELL_H = 120, 70


def jelly_defs():
    return (radial("bell", [(0, "#ffffff", 0.95), (0.55, "#f3f8fb", 0.72), (0.85, "#e4eef4", 0.62),
                            (1, "#ffffff", 0.9)], cx=0.5, cy=0.75, r=0.7)
            + radial("core", [(0, "#ffffff", 0.9), (1, "#ffffff", 0)], r=0.5)
            + radial("halo", [(0, "#ffffff", 0.35), (0.6, "#ffffff", 0.12), (1, "#ffffff", 0)],
                     r=0.5)
            + blur("soft", 2.2))


def halo(h, scale=1.0):
    """The glow round the bell, kept a few pixels inside the canvas so its fade
    reaches zero before the sprite's top edge instead of being cut off there."""
    cy = -h * 0.3
    return ellipse((0, cy), min(72, (W / 2 - 4) / scale), min(h * 1.3, (TOP - 4) / scale + cy),
                   "url(#halo)")


def bell_outline(w, h, poison, sag=0.0):
    """Bell from the left rim over the dome to the right rim and back along the
    scalloped (or, for poison, serrated) margin. sag lowers the rim's centre."""
    half = w / 2
    d = (f"M{pt((-half, 0))} C{pt((-half * 1.02, -h * 0.7))} {pt((-half * 0.55, -h))} {pt((0, -h))} "
         f"C{pt((half * 0.55, -h))} {pt((half * 1.02, -h * 0.7))} {pt((half, 0))}")
    k = 9 if poison else 7
    for i in range(k):
        x0 = half - i * w / k
        x1 = half - (i + 1) * w / k
        mid = (x0 + x1) / 2
        depth = sag * (1 - (mid / half) ** 2)
        if poison:
            d += f" L{pt((mid, 9 + depth))} L{pt((x1, depth * 0.9))}"
        else:
            d += f" Q{pt((mid, 10 + depth))} {pt((x1, depth * 0.8))}"
    return d + " Z"


def gonads(w, h, open_amount=1.0):
    """The four horseshoe shapes seen through a moon jelly's bell: its mark."""
    out = ""
    for i in range(4):
        a = -90 + (i - 1.5) * 32
        c = polar(h * 0.42, a, (0, -h * 0.02))
        c = (c[0] * w / (h * 1.9), c[1])
        out += ellipse(c, 7.5 * open_amount, 4.2, "none",
                       'stroke="#ffffff" stroke-width="2.4" stroke-opacity="0.75"',
                       angle=a + 90)
    return out


def tentacle_pts(start, length, phase, sway, curl=0.0, n=6):
    pts = []
    for i in range(n):
        t = i / (n - 1)
        x = start[0] + math.sin(phase + t * 3.2) * sway * t + curl * t * t
        pts.append((x, start[1] + length * t))
    return pts


def thorns(pts, size):
    out = ""
    for i in range(1, len(pts) - 1):
        a, b = pts[i - 1], pts[i + 1]
        ang = math.degrees(math.atan2(b[1] - a[1], b[0] - a[0]))
        side = 1 if i % 2 else -1
        p = pts[i]
        tip = polar(size, ang + side * 120, p)
        base1 = polar(size * 0.4, ang, p)
        base2 = polar(size * 0.4, ang + 180, p)
        out += path(f"M{pt(base1)} L{pt(tip)} L{pt(base2)} Z", "#ffffff", 'opacity="0.7"')
    return out


def jelly_frame(p, poison=False, grab=0.0, dead=False, scale=1.0):
    """One frame of a headless jellyfish. p is the pulse phase 0..1; grab 0..1
    curls the tentacles round a held victim; dead lets everything go limp; scale
    is the size it will be drawn at, so the glow still fits the canvas."""
    contract = 0.5 - 0.5 * math.cos(2 * math.pi * p)
    w = BELL_W * (1 - 0.14 * contract)
    h = BELL_H * (1 + 0.12 * contract)
    sag = 0.0
    if dead:
        w, h, sag = BELL_W * 1.04, BELL_H * 0.72, 10
    parts = [halo(h, scale)]
    # Long tentacles from the rim.
    n = 8
    for i in range(n):
        x = (i - (n - 1) / 2) / ((n - 1) / 2) * w * 0.44
        length = 110 - abs(x) * 0.5
        phase = 2 * math.pi * p + i * 0.9
        sway = 7 + 3 * (i % 3)
        curl = 0.0
        if grab:
            curl = -x * 1.1 * grab
            length *= 1 - 0.45 * grab
        if dead:
            sway, length, phase = 2.5, length * 0.92, i * 1.7
        pts = tentacle_pts((x, 4), length, phase, sway, curl)
        parts.append(path(tube(pts, [3.2, 2.6, 2.0, 1.5, 1.0, 0.6]), "#ffffff",
                          'opacity="0.55"'))
        if poison:
            parts.append(thorns(pts, 4.5))
    # Oral arms: frilly ribbons in the middle.
    for i in range(4):
        x = (i - 1.5) * 9 * (1 - 0.5 * grab)
        phase = 2 * math.pi * p + i * 1.6 + 1.0
        length = (62 if not dead else 50) * (1 - 0.3 * grab)
        pts = tentacle_pts((x, 2), length, phase, 5 if not dead else 1.5, -x * 0.6 * grab)
        parts.append(path(tube(pts, [9, 10, 8, 6, 4, 1.5]), "#ffffff", 'opacity="0.42"'))
        frill = [(q[0] + math.sin(j * 2.1 + phase) * 3.5, q[1]) for j, q in enumerate(pts)]
        parts.append(smooth_line(frill, "#ffffff", 1.3, 'opacity="0.6"'))
    bell = bell_outline(w, h, poison, sag)
    parts.append(path(bell, "#ffffff", 'opacity="0.35" filter="url(#soft)"'))
    parts.append(path(bell, "url(#bell)"))
    parts.append(gonads(w, h, 1.0 - 0.3 * contract))
    parts.append(ellipse((0, -h * 0.45), w * 0.26, h * 0.28, "url(#core)"))
    # Fresnel rim along the dome: the bright edge of a translucent body.
    half = w / 2
    parts.append(f'<path d="M{pt((-half * 0.96, -4))} C{pt((-half, -h * 0.7))} '
                 f'{pt((-half * 0.55, -h * 0.98))} {pt((0, -h * 0.98))} C{pt((half * 0.55, -h * 0.98))} '
                 f'{pt((half, -h * 0.7))} {pt((half * 0.96, -4))}" fill="none" stroke="#ffffff" '
                 f'stroke-width="2.2" stroke-opacity="0.9"/>')
    parts.append(ellipse((-w * 0.18, -h * 0.72), w * 0.14, h * 0.09, "#ffffff", 'opacity="0.75"',
                         angle=-20))
    if poison:
        for c, r in (((-30, -30), 4.2), ((22, -42), 3.6), ((36, -18), 3.0), ((-8, -52), 3.2),
                     ((8, -22), 2.6), ((-42, -12), 2.4)):
            c = (c[0] * w / BELL_W, c[1] * h / BELL_H)
            parts.append(circle(c, r, "#c3cfd6", 'opacity="0.9"'))
            parts.append(circle((c[0] - r * 0.3, c[1] - r * 0.3), r * 0.35, "#ffffff"))
        # Thorns on the dome.
        for a in (-150, -120, -90, -60, -30):
            base = (math.cos(math.radians(a)) * half * 0.98, math.sin(math.radians(a)) * h * 0.98)
            tip = (base[0] * 1.13, base[1] * 1.13 - 2)
            side = polar(4, a + 90, base)
            side2 = polar(4, a - 90, base)
            parts.append(path(f"M{pt(side)} L{pt(tip)} L{pt(side2)} Z", "#ffffff", 'opacity="0.9"'))
    return "".join(parts)


def explode_frame(i, poison=False):
    """Explosion: the bell swells, tears and scatters into glowing shreds."""
    t = i / 5
    parts = []
    if i < 2:
        s = 1.06 + 0.1 * i
        body = jelly_frame(0.0, poison, scale=s)
        parts.append(f'<g transform="scale({fmt(s)})">{body}</g>')
        parts.append(ellipse((0, -30), 40 + 20 * i, 30 + 14 * i, "url(#core)"))
        return "".join(parts)
    spread = 20 + 40 * t       # the shards and sparks stay inside the canvas
    fade = max(0.0, 1.2 - t)
    parts.append(circle((0, -30), min(TOP - 34, 30 + 50 * t), "url(#halo)", f'opacity="{fmt(fade)}"'))
    for k in range(9):
        a = -90 + (k - 4) * 34
        c = polar(spread, a, (0, -20))
        r = 14 * (1 - 0.6 * t)
        shard = [polar(r, a + 200, c), polar(r * 0.5, a + 120, c), polar(r * 1.2, a, c),
                 polar(r * 0.5, a - 120, c)]
        d = "M" + " L".join(pt(q) for q in shard) + " Z" if poison else blob(shard)
        parts.append(path(d, "#ffffff", f'opacity="{fmt(0.85 * fade)}"'))
    for k in range(12):
        a = k * 30 + 15
        c = polar(spread * 1.1, a, (0, -20))
        parts.append(circle(c, 3.2 * (1 - 0.5 * t), "#ffffff", f'opacity="{fmt(fade)}"'))
    if i == 2:
        parts.append(circle((0, -20), 26, "#ffffff", 'opacity="0.9" filter="url(#soft)"'))
    return "".join(parts)


MOOSE_BUILDS = {
    # bell width and height factors, leg spread and leg length factors
    "normal": (1.0, 1.0, 1.0, 1.0),
    "fast": (0.8, 1.22, 0.45, 1.2),     # narrow, tall, strands swept back: a dart
    "low": (1.12, 0.62, 1.2, 0.72),     # flat and wide, strands splayed: a crawler
}


def moose_body_frame(p, poison=False, dead=False, build="normal"):
    """A jellyfish body ridden by a frog head at its top (headOffset).

    The tentacles are gathered into four leg-like strands that kick in strokes:
    p 0..1 runs wind-up, strike, glide. The dome is shorter and carries a collar
    where the head sits. build picks the fast or low silhouette."""
    bw, bh, bs, bl = MOOSE_BUILDS[build]
    wind = max(0.0, 1 - abs(p - 0.25) * 4)        # peaks at 0.25
    strike = max(0.0, 1 - abs(p - 0.55) * 4)      # peaks at 0.55
    w = BELL_W * (0.92 - 0.1 * wind + 0.08 * strike) * bw
    h = BELL_H * (0.85 + 0.12 * wind - 0.08 * strike) * bh
    parts = [halo(h)]
    for i in range(4):
        side = -1 if i < 2 else 1
        inner = i in (1, 2)
        x0 = side * (10 if inner else 30) * w / BELL_W
        if dead:
            knee = (x0 * 1.2, 40)
            foot_pt = (x0 * 1.3 + side * 4, 86)
        else:
            spread = (26 + 22 * wind - 12 * strike) * (0.55 if inner else 1.0) * bs
            length = (95 - 35 * wind + 10 * strike) * bl
            knee = (x0 + side * spread, length * 0.42)
            foot_pt = (x0 + side * spread * (0.5 - 0.4 * strike), length)
        pts = [(x0, 4), knee, foot_pt]
        if build == "fast":
            parts.append(smooth_line([(x0 * 1.6, -h * 0.6), (x0 * 2.4, -h * 0.1), (x0 * 2.6, 40)],
                                     "#ffffff", 1.5, 'opacity="0.5"'))
        strand = path(tube(pts, [13, 9, 3], per_segment=10), "#ffffff", 'opacity="0.5"')
        parts.append(strand)
        parts.append(smooth_line(pts, "#ffffff", 1.4, 'opacity="0.8"'))
        if poison:
            parts.append(thorns(tube_points(pts), 4.5))
    bell = bell_outline(w, h, poison)
    parts.append(path(bell, "#ffffff", 'opacity="0.35" filter="url(#soft)"'))
    parts.append(path(bell, "url(#bell)"))
    parts.append(gonads(w, h * 0.9, 0.8))
    half = w / 2
    parts.append(f'<path d="M{pt((-half * 0.96, -4))} C{pt((-half, -h * 0.7))} '
                 f'{pt((-half * 0.55, -h * 0.98))} {pt((0, -h * 0.98))} C{pt((half * 0.55, -h * 0.98))} '
                 f'{pt((half, -h * 0.7))} {pt((half * 0.96, -4))}" fill="none" stroke="#ffffff" '
                 f'stroke-width="2.2" stroke-opacity="0.9"/>')
    # The collar: a thickened ring at the crown where the head is held.
    parts.append(ellipse((0, -h * 0.96), 22, 8, "#ffffff", 'opacity="0.7"'))
    parts.append(ellipse((0, -h * 0.98), 15, 4.5, "#dce6ec", 'opacity="0.9"'))
    if poison:
        for c, r in (((-30, -26), 4.0), ((26, -34), 3.4), ((36, -12), 2.8), ((-12, -40), 3.0)):
            parts.append(circle(c, r, "#c3cfd6", 'opacity="0.9"'))
        for a in (-150, -125, -55, -30):
            base = (math.cos(math.radians(a)) * half * 0.98, math.sin(math.radians(a)) * h * 0.98)
            tip = (base[0] * 1.14, base[1] * 1.14 - 2)
            parts.append(path(f"M{pt(polar(4, a + 90, base))} L{pt(tip)} "
                              f"L{pt(polar(4, a - 90, base))} Z", "#ffffff", 'opacity="0.9"'))
    return "".join(parts)


def tube_points(pts):
    mids = []
    for a, b in zip(pts, pts[1:]):
        for t in (0.0, 0.33, 0.66):
            mids.append((lerp(a[0], b[0], t), lerp(a[1], b[1], t)))
    mids.append(pts[-1])
    return mids


def leg_frame(p, poison=False):
    """A jelly leg: a shed tentacle that wriggles and still stings."""
    pts = []
    for i in range(6):
        t = i / 5
        pts.append((math.sin(2 * math.pi * p + t * 4) * 5 * t + math.sin(t * 3) * 2, -26 + 56 * t))
    parts = [ellipse((0, 0), 12, 32, "url(#halo)")]
    parts.append(path(tube(pts, [7, 6.5, 5, 4, 2.6, 1.2]), "#ffffff", 'opacity="0.8"'))
    parts.append(smooth_line(pts, "#ffffff", 1.4))
    parts.append(circle(pts[0], 4.2, "#ffffff"))
    if poison:
        parts.append(thorns(pts, 5))
        for q in pts[1:5:2]:
            parts.append(circle(q, 1.8, "#b9c6ce"))
    return "".join(parts)


def whirl():
    """Eddy behind a jellyfish (its "Whirl" child, drawn just below it); spun by the game."""
    parts = [circle((0, 0), 60, "url(#halo)", 'opacity="0.6"')]
    for k in range(5):
        a0 = k * 72
        pts = [polar(14 + j * 9, a0 + j * 38) for j in range(6)]
        parts.append(smooth_line(pts, "#ffffff", 2.4 - k * 0.2, 'opacity="0.35"'))
    return "".join(parts)


def flash_frame(i):
    """Electric arcs laid over a stinging jellyfish (its flashFx renderer)."""
    parts = [ellipse((0, -30), 58, 42, "url(#core)", 'opacity="0.7"')]
    ends = [((-52, -8), (-20, -66)), ((52, -6), (22, -68)), ((-22, 4), (-30, 96)),
            ((20, 4), (34, 100)), ((-46, -40), (46, -44)), ((-60, 0), (-66, 60)),
            ((60, 0), (64, 64))]
    for k, (a, b) in enumerate(ends):
        for pts in bolt(a, b, 7, 7, seed=k * 31 + i * 7, fork=1):
            d = "M" + " L".join(pt(q) for q in pts)
            parts.append(f'<path d="{d}" fill="none" stroke="#ffffff" stroke-width="5" '
                         f'stroke-opacity="0.35" stroke-linejoin="round" filter="url(#soft)"/>')
            parts.append(f'<path d="{d}" fill="none" stroke="#ffffff" stroke-width="1.5" '
                         f'stroke-linejoin="round"/>')
    return "".join(parts)


def render(art):
    defs = jelly_defs()
    hollow = {"hollowCenter": [0.0, 0.35], "hollowExtent": [0.4, 0.22]}
    tint = " Drawn near-white: tinted by basicColor/deadColor, thinned by the translucency shader."
    for poison in (False, True):
        pre = "poison_jelly" if poison else "jelly"
        kind = ("Poison jellyfish: serrated rim, thorny tentacles, warts." if poison
                else "Jellyfish (headless): moon-jelly bell with four rings.")
        keys = []
        for i in range(6):
            key = f"creatures/{pre}_pulse_{i:02d}"
            art.sprite(key, W, H, jelly_frame(i / 6, poison), defs, PIVOT,
                       kind + " Bell pulse while drifting." + tint, tinted=True, extra=hollow)
            keys.append(key)
        art.animation(f"{pre}_pulse", keys, 8, True, kind + " Idle drift pulse.")
        keys = []
        for i in range(4):
            key = f"creatures/{pre}_grab_{i:02d}"
            art.sprite(key, W, H, jelly_frame(i / 4, poison, grab=0.85), defs, PIVOT,
                       kind + " Holding a victim (\"Grabbing\"): tentacles curled in." + tint,
                       tinted=True, extra=hollow)
            keys.append(key)
        art.animation(f"{pre}_grab", keys, 12, True, "Jellyfish holding or dragging (\"Grabbing\").")
        keys = []
        for i in range(6):
            key = f"creatures/{pre}_explode_{i:02d}"
            art.sprite(key, W, H, explode_frame(i, poison), defs, PIVOT,
                       kind + " Explosion (\"Explode\")." + tint, tinted=True)
            keys.append(key)
        art.animation(f"{pre}_explode", keys, 14, False, "Jellyfish bursting when full of air.")
        key = f"creatures/{pre}_dead_00"
        art.sprite(key, W, H, jelly_frame(0.3, poison, dead=True), defs, PIVOT,
                   kind + " Dead: bell slack and sagging, tentacles limp." + tint, tinted=True,
                   extra=hollow)
        art.animation(f"{pre}_dead", [key], 1, False, "Dead jellyfish sinking.")

        pre = "poison_moose" if poison else "moose"
        mkind = ("Poison moose body" if poison else "Moose body") + \
            ": jellyfish with a collar for the frog head (placed by the game at headOffset)" \
            " and four leg-like strands."
        keys = []
        for i in range(6):
            key = f"creatures/{pre}_stroke_{i:02d}"
            art.sprite(key, W, H, moose_body_frame(i / 6, poison), defs, PIVOT,
                       mkind + " Stroke cycle (\"Swimstroke\"): wind-up, strike, glide." + tint,
                       tinted=True, extra=hollow)
            keys.append(key)
        art.animation(f"{pre}_stroke", keys, 12, False, mkind + " One stroke.",
                      cue=f"{pre}_glide")
        key = f"creatures/{pre}_glide_00"
        art.sprite(key, W, H, moose_body_frame(0.85, poison), defs, PIVOT,
                   mkind + " Gliding between strokes (\"HasHead\")." + tint, tinted=True, extra=hollow)
        art.animation(f"{pre}_glide", [key], 1, True, mkind + " Glide.")
        build, bnote = (("low", "Low moose (poison, lurking below the screen): flat, wide"
                         " bell, splayed strands: a crawler.") if poison else
                        ("fast", "Fast moose (\"Fast\"): narrow tall bell, strands swept back,"
                         " speed lines; pair with head_fast and effects/sparkle."))
        keys = []
        for i in range(6):
            key = f"creatures/{pre}_{build}_stroke_{i:02d}"
            art.sprite(key, W, H, moose_body_frame(i / 6, poison, build=build), defs, PIVOT,
                       bnote + " Stroke cycle." + tint, tinted=True, extra=hollow)
            keys.append(key)
        art.animation(f"{pre}_{build}_stroke", keys, 14 if build == "fast" else 10, True, bnote)
        key = f"creatures/{pre}_dead_00"
        art.sprite(key, W, H, moose_body_frame(0.0, poison, dead=True), defs, PIVOT,
                   mkind + " Dead moose sinking or laid out by the boss." + tint, tinted=True,
                   extra=hollow)
        art.animation(f"{pre}_dead", [key], 1, False, "Dead moose body.")

        pre = "jelly_leg_poison" if poison else "jelly_leg"
        keys = []
        for i in range(4):
            key = f"creatures/{pre}_{i:02d}"
            art.sprite(key, 30, 70, leg_frame(i / 4, poison), defs, (0.5, 0.5),
                       ("Poison jelly leg: thorns and spots." if poison else "Jelly leg.")
                       + " Shed tentacle that wriggles and stings; pivot at its centre, the"
                       " knob end up. Tinted by normalColor/greenColor/polypColor.", tinted=True)
            keys.append(key)
        art.animation(pre, keys, 10, True, "Jelly leg wriggle.")
    art.sprite("creatures/jelly_whirl", 140, 140, whirl(), defs, (0.5, 0.5),
               "The \"Whirl\" child of a jellyfish, drawn just below it; rotate slowly. Tinted.",
               tinted=True, rgba=True)
    keys = []
    for i in range(2):
        key = f"creatures/jelly_flash_{i:02d}"
        art.sprite(key, W, H, flash_frame(i), defs, PIVOT,
                   "Electric arcs over a stinging jellyfish (flashFx); same frame and pivot as"
                   " the jellyfish. Additive white.", tinted=True)
        keys.append(key)
    art.animation("jelly_flash", keys, 20, True, "Electrocution flicker overlay.")
