"""Water line, sky, light rays, parallax silhouettes, seaweed, polyps, the sea
floor and the intro's lily pad.

Background pieces are drawn near-white with soft top-lit shading: the layer
tint (BackgroundLayer.tint) and the fog overlay give them their near-black
blues, so the water colour comes from the fog and not from the paint.
"""
import math
import random

from shapes import (blob, blur, circle, ellipse, fmt, linear, path, polar, pt, radial,
                    smooth_line, tube)


def defs():
    return (linear("sil", [(0, "#ffffff", 1), (1, "#c9d2da", 1)])
            + linear("wall", [(0, "#c9d2da", 1), (1, "#ffffff", 1)], x2=1, y2=0)
            + linear("rock", [(0, "#ffffff", 1), (0.5, "#e1e7ec", 1), (1, "#b7c2cb", 1)])
            + linear("weed", [(0, "#ffffff", 1), (1, "#d3dde3", 1)], x2=1, y2=0)
            + linear("under", [(0, "#ffffff", 0.9), (0.18, "#dff6ff", 0.45), (1, "#dff6ff", 0)])
            + linear("above", [(0, "#ffffff", 0), (1, "#ffffff", 0.25)])
            + linear("ray", [(0, "#ffffff", 0.5), (1, "#ffffff", 0)])
            + linear("sky", [(0, "#0b1830", 1), (0.6, "#23466b", 1), (1, "#5c8fb3", 1)])
            + radial("glow", [(0, "#ffffff", 0.9), (0.4, "#ffffff", 0.35), (1, "#ffffff", 0)], r=0.5)
            + linear("pad", [(0, "#7fae5a", 1), (1, "#3d6b34", 1)])
            + blur("soft", 3) + blur("rays", 10))


def surface_line():
    """The water line seen from just below: a bright shimmering band fading down
    into the water. 512 px wide, tiles horizontally; pivot on the water line."""
    W = 512
    parts = ['<rect x="-256" y="-40" width="512" height="40" fill="url(#above)"/>']
    top = []
    for i in range(65):
        x = -256 + i * W / 64
        y = 2.5 * math.sin(2 * math.pi * 3 * i / 64) + 1.5 * math.sin(2 * math.pi * 7 * i / 64 + 1)
        top.append((x, y))
    d = "M" + " L".join(pt(p) for p in top) + " L256,100 L-256,100 Z"
    parts.append(path(d, "url(#under)"))
    parts.append(f'<path d="M{" L".join(pt(p) for p in top)}" fill="none" stroke="#ffffff" '
                 f'stroke-width="2.5"/>')
    rng = random.Random(4)
    for k in range(4):
        y0 = 10 + k * 11
        for j in range(6 - k):
            x = -256 + (j + 0.5) * W / (6 - k) + rng.uniform(-20, 20)
            w = rng.uniform(20, 44) * (1 - 0.15 * k)
            parts.append(ellipse((x, y0 + rng.uniform(-3, 3)), w, 1.6, "#ffffff",
                                 f'opacity="{fmt(0.5 - 0.1 * k)}"'))
    return "".join(parts)


def sky():
    parts = ['<rect x="-256" y="-256" width="512" height="256" fill="url(#sky)"/>']
    rng = random.Random(11)
    for _ in range(26):
        x, y = rng.uniform(-250, 250), rng.uniform(-250, -60)
        parts.append(circle((x, y), rng.uniform(0.6, 1.5), "#e6f2ff",
                            f'opacity="{fmt(rng.uniform(0.4, 0.9))}"'))
    return "".join(parts)


def light_rays():
    parts = []
    rng = random.Random(5)
    for k in range(7):
        x = -220 + k * 72 + rng.uniform(-20, 20)
        w0, w1 = rng.uniform(14, 30), rng.uniform(50, 90)
        lean = rng.uniform(-60, 60)
        d = (f"M{pt((x - w0, 0))} L{pt((x + w0, 0))} L{pt((x + lean + w1, 760))} "
             f"L{pt((x + lean - w1, 760))} Z")
        parts.append(path(d, "url(#ray)", f'opacity="{fmt(rng.uniform(0.25, 0.6))}" '
                                          f'filter="url(#rays)"'))
    return "".join(parts)


def kelp(seed, height, blades=13):
    rng = random.Random(seed)
    stalk = []
    for i in range(8):
        t = i / 7
        stalk.append((math.sin(t * 5 + seed) * 18 * t + rng.uniform(-3, 3), -height * t))
    parts = [path(tube(stalk, [20, 17, 15, 13, 11, 9, 6, 3], round_start=False), "url(#sil)")]
    for b in range(blades):
        t = 0.12 + 0.85 * b / blades
        k = min(int(t * 7), 6)
        base = stalk[k]
        side = 1 if b % 2 else -1
        length = rng.uniform(60, 110) * (1 - 0.4 * t)
        ang = -90 + side * rng.uniform(28, 50)
        tip = polar(length, ang, base)
        mid = polar(length * 0.5, ang - side * 10, base)
        bw = rng.uniform(16, 26)
        leaf = [base, polar(bw, ang + 90, mid), tip, polar(bw, ang - 90, mid)]
        parts.append(path(blob(leaf), "url(#sil)"))
        parts.append(circle(polar(6, ang, base), 5, "url(#sil)"))
    return "".join(parts)


def rock(seed, w, h, mid=False):
    """An outcrop: bumpy top, shallow rounded underside, so it can sit on the
    floor or jut from a wall."""
    rng = random.Random(seed)
    outline = []
    n = 11
    for i in range(n + 1):
        t = i / n
        x = -w / 2 + w * t
        env = math.sin(t * math.pi) ** 0.7
        outline.append((x * (1 - 0.08 * (1 - env)), -h * env * rng.uniform(0.75, 1.0) - 4))
    for i in range(1, 6):
        t = i / 6
        outline.append((w / 2 - w * t, 26 * math.sin(t * math.pi) * rng.uniform(0.7, 1.0)))
    parts = [path(blob(outline), "url(#rock)" if mid else "url(#sil)")]
    if mid:
        parts.append(f'<clipPath id="rc"><path d="{blob(outline)}"/></clipPath><g clip-path="url(#rc)">')
        for k in range(3):
            y = -h * (0.25 + 0.2 * k)
            x0 = rng.uniform(-w * 0.3, 0)
            pts = [(x0 - w * 0.2, y), (x0, y - 8), (x0 + w * 0.25, y + 4)]
            parts.append(smooth_line(pts, "#aab6c0", 3, 'opacity="0.5"'))
        for _ in range(5):
            c = (rng.uniform(-w * 0.3, w * 0.3), rng.uniform(-h * 0.6, -h * 0.1))
            parts.append(ellipse(c, rng.uniform(8, 22), rng.uniform(4, 9), "#c1ccd4", 'opacity="0.6"'))
        parts.append("</g>")
    return "".join(parts)


def rock_wall(seed, depth=True):
    """A cliff along the left edge of the water column, 1024 px tall, tiling in
    y (its profile repeats); the open water is to the right. Pivot on the
    left edge, halfway up."""
    rng = random.Random(seed)
    H = 1024
    prof = []
    waves = [(rng.uniform(30, 60), rng.randrange(1, 3), rng.uniform(0, 6)),
             (rng.uniform(15, 30), rng.randrange(3, 6), rng.uniform(0, 6)),
             (rng.uniform(5, 12), rng.randrange(8, 13), rng.uniform(0, 6))]
    for i in range(65):
        y = -H / 2 + i * H / 64
        x = 120 + sum(a * math.sin(2 * math.pi * k * i / 64 + ph) for a, k, ph in waves)
        prof.append((x, y))
    d = f"M0,{fmt(-H / 2)} " + " ".join("L" + pt(p) for p in prof) + f" L0,{fmt(H / 2)} Z"
    parts = [path(d, "url(#wall)")]
    if depth:
        for _ in range(12):
            c = (rng.uniform(10, 110), rng.uniform(-H / 2 + 30, H / 2 - 30))
            parts.append(ellipse(c, rng.uniform(10, 30), rng.uniform(5, 14), "#b4bfc8",
                                 'opacity="0.45"'))
    return "".join(parts)


def seaweed(seed, height):
    """Broad ribbons of weed with a few leaves; pivot at its root, sways about it."""
    rng = random.Random(seed)
    parts = []
    for strand in range(3):
        off = (strand - 1) * 9
        hgt = height * (1 - 0.2 * abs(strand - 1)) * rng.uniform(0.85, 1.0)
        pts = []
        for i in range(7):
            t = i / 6
            pts.append((off + math.sin(t * 4 + strand * 2 + seed) * 12 * t, -hgt * t))
        parts.append(path(tube(pts, [10, 17, 18, 16, 13, 8, 2], round_start=False), "url(#weed)"))
        parts.append(smooth_line(pts[:-1], "#b4c1ca", 1.4, 'opacity="0.7"'))
        for j in (2, 4):
            side = 1 if (j + strand) % 2 else -1
            base = pts[j]
            ang = -90 + side * rng.uniform(35, 55)
            tip = polar(rng.uniform(28, 40), ang, base)
            mid = polar(14, ang - side * 12, base)
            leaf = [base, polar(7, ang + 90, mid), tip, polar(7, ang - 90, mid)]
            parts.append(path(blob(leaf), "url(#weed)"))
    return "".join(parts)


def polyp(seed, heads):
    """A colony of soft polyps on short stalks; jelly legs stick to it.
    The tentacle tips glow. Pivot at the base."""
    rng = random.Random(seed)
    parts = [ellipse((0, -4), 34, 10, "url(#rock)")]
    for k in range(heads):
        x = (k - (heads - 1) / 2) * 22 + rng.uniform(-5, 5)
        hgt = rng.uniform(45, 85)
        lean = rng.uniform(-14, 14)
        stalk = [(x * 0.4, -4), (x * 0.8 + lean * 0.3, -hgt * 0.5), (x + lean, -hgt)]
        parts.append(path(tube(stalk, [9, 7, 6], round_start=False), "url(#weed)"))
        crown = (x + lean, -hgt)
        parts.append(circle(crown, 20, "url(#glow)", 'opacity="0.5"'))
        for j in range(9):
            a = -90 + (j - 4) * 22 + rng.uniform(-4, 4)
            ln = rng.uniform(12, 20)
            tip = polar(ln, a, crown)
            mid = polar(ln * 0.55, a + (8 if j % 2 else -8), crown)
            parts.append(smooth_line([crown, mid, tip], "#ffffff", 2.2, 'opacity="0.85"'))
            parts.append(circle(tip, 2.2, "#ffffff"))
        parts.append(ellipse(crown, 8, 5, "#ffffff"))
        parts.append(ellipse((crown[0], crown[1] + 1), 4, 2, "#c3ced6"))
    return "".join(parts)


def sea_floor():
    """Sea floor at the boss, tiles horizontally (1024 px); pivot on the floor line."""
    rng = random.Random(21)
    top = []
    for i in range(33):
        x = -512 + i * 32
        y = -6 * math.sin(2 * math.pi * 2 * i / 32) - 4 * math.sin(2 * math.pi * 5 * i / 32 + 2)
        top.append((x, y))
    d = "M" + " L".join(pt(p) for p in top) + " L512,256 L-512,256 Z"
    parts = [path(d, "url(#rock)")]
    for _ in range(40):
        c = (rng.uniform(-500, 500), rng.uniform(16, 240))
        parts.append(ellipse(c, rng.uniform(6, 26), rng.uniform(3, 8), "#aeb9c3",
                             f'opacity="{fmt(rng.uniform(0.3, 0.6))}"'))
    for _ in range(14):
        x = rng.uniform(-500, 500)
        parts.append(ellipse((x, rng.uniform(0, 8)), rng.uniform(10, 22), rng.uniform(5, 10),
                             "#ffffff", 'opacity="0.8"'))
    return "".join(parts)


def lily_pad(with_frog_crown=False):
    """The lily pad at the surface where Zunn waits before the dive: seen nearly
    edge-on, floating on the water line (the pivot)."""
    parts = [ellipse((0, 2), 78, 9, "#0f2a1e", 'opacity="0.5" filter="url(#soft)"'),
             path("M-76,0 Q-78,-9 -40,-12 L-6,-12 L0,-4 L6,-12 L40,-12 Q78,-9 76,0 "
                  "Q40,6 0,6 Q-40,6 -76,0 Z", "url(#pad)"),
             smooth_line([(-60, -8), (-20, -10), (0, -7)], "#a8d27e", 1.4, 'opacity="0.7"'),
             smooth_line([(8, -9), (40, -10), (66, -6)], "#a8d27e", 1.4, 'opacity="0.7"'),
             ellipse((34, -14), 9, 5, "#e8a8c8"), ellipse((34, -17), 5, 4, "#f6d2e4")]
    return "".join(parts)


# The parallax layers' rocks and kelp are placed at 0.45-0.8 of their size (scene.py): at
# 1280x720 a unit of their art is 35-60 px on screen. Rasterised at half the 100 px, each
# texel still covers about a pixel, and the fill reads a quarter of the texels.
PARALLAX_SCALE = 0.5


def render(art):
    d = defs()
    art.sprite("environment/surface_line", 512, 140, surface_line(), d, (0.5, 1 - 40 / 140),
               "Water line seen from below: bright shimmering band fading into the water. Tiles"
               " in x every 512 px; pivot on the water line. White, additive or tinted.",
               tinted=True)
    art.sprite("environment/sky", 512, 256, sky(), d, (0.5, 0.0),
               "Night sky above the water line, tiles in x; pivot at its bottom edge (the"
               " water line). Own colours.")
    art.sprite("environment/light_rays", 512, 768, light_rays(), d, (0.5, 1.0),
               "God rays falling from the surface; pivot at the top centre (under the water"
               " line). White, additive, fades with depth.", tinted=True)
    art.sprite("environment/lily_pad", 170, 44, lily_pad(), d, (0.5, 1 - 30 / 44),
               "Lily pad at the surface on which Zunn sits before the dive (introPos). Pivot on"
               " the water line; Zunn sits at about (0, 0.1) units. Own colours.")
    for i, (seed, hgt) in enumerate(((1, 760), (2, 640), (3, 560))):
        art.sprite(f"environment/kelp_far_{'abc'[i]}", 260, hgt + 40, kelp(seed, hgt), d,
                   (0.5, 20 / (hgt + 40)),
                   "Far kelp silhouette for a parallax layer; pivot at the root. Near-white:"
                   " the layer tint makes it near-black blue.", tinted=True, trim=True,
                   scale=PARALLAX_SCALE)
    for i, (seed, w, h) in enumerate(((7, 900, 300), (8, 700, 420))):
        art.sprite(f"environment/rock_far_{'ab'[i]}", w, h + 60, rock(seed, w, h), d,
                   (0.5, 30 / (h + 60)),
                   "Far rock silhouette for a parallax layer; pivot at its base. Tinted by the layer.",
                   tinted=True, trim=True, scale=PARALLAX_SCALE)
    for i, seed in enumerate((51, 52)):
        art.sprite(f"environment/rock_wall_{'ab'[i]}", 200, 1024, rock_wall(seed), d, (0.0, 0.5),
                   "Cliff along the left side of the water column (mirror it for the right);"
                   " tiles in y every 1024 px; pivot on the outer edge, halfway up. Tinted by"
                   " the layer.", tinted=True)
    for i, (seed, w, h) in enumerate(((17, 640, 240), (18, 420, 300))):
        art.sprite(f"environment/rock_mid_{'ab'[i]}", w, h + 60, rock(seed, w, h, True), d,
                   (0.5, 30 / (h + 60)),
                   "Nearer rock with strata for a middle parallax layer; pivot at its base."
                   " Tinted by the layer.", tinted=True, trim=True,
                   scale=PARALLAX_SCALE)
    for i, (seed, hgt) in enumerate(((31, 300), (32, 230), (33, 360))):
        art.sprite(f"environment/seaweed_{'abc'[i]}", 110, hgt + 30, seaweed(seed, hgt), d,
                   (0.5, 10 / (hgt + 30)),
                   "Seaweed that sways (WigglingSprite); pivot at the root, sway about it."
                   " Tinted by the layer.", tinted=True, trim=True)
    for i, (seed, heads) in enumerate(((41, 3), (42, 2), (43, 4))):
        art.sprite(f"environment/polyp_{'abc'[i]}", 140, 130, polyp(seed, heads), d, (0.5, 10 / 130),
                   "Polyp colony: jelly legs stick to it (PolypStopper), tips glow; sways."
                   " Pivot at its base. Tinted (polypColor family).", tinted=True)
    art.sprite("environment/sea_floor", 1024, 256, sea_floor(), d, (0.5, 1.0 - 16 / 256),
               "Sea floor at the boss; tiles in x every 1024 px; pivot on the floor line"
               " (16 px below the top). Tinted by the layer.", tinted=True)
