"""The boss: a vast translucent mound of jelly on the sea floor with four frog
sockets and two tentacle arms.

The body carries its own colours (its sprite colour is white in the game); the
translucency shader and "_Flash" act on top. Its pivot is at the foot of the
body on the floor line, so scaling it (heaving, damage) grows it upwards.
"""
import math
import random

from shapes import (blob, blur, circle, ellipse, fmt, lerp, linear, path, polar, radial,
                    smooth_line, tube)

BW, BH = 660, 440
FLOOR = 40             # px of the sprite below the floor line
PIVOT = (0.5, FLOOR / BH)
# Frog positions on the body, in px from the pivot (y up is negative in SVG).
SOCKETS = [(-215, -120), (-85, -250), (85, -250), (215, -120)]


def defs():
    return (radial("body", [(0, "#8d67d6", 0.92), (0.55, "#5a3f9a", 0.88), (0.85, "#35245f", 0.9),
                            (1, "#c9b2ff", 0.95)], cx=0.5, cy=0.85, r=0.75)
            + radial("heart", [(0, "#f4e9ff", 0.95), (0.35, "#c49cff", 0.55), (1, "#8e5cff", 0)], r=0.5)
            + radial("socket", [(0, "#0d0820", 1), (0.7, "#1d1240", 1), (1, "#3a2670", 1)], r=0.5)
            + radial("glowc", [(0, "#9ff6ff", 0.9), (0.4, "#7fe9ff", 0.35), (1, "#7fe9ff", 0)], r=0.5)
            + radial("whirl", [(0, "#ffffff", 0.25), (1, "#ffffff", 0)], r=0.5)
            + linear("arm", [(0, "#e6dbff", 1), (0.4, "#9d7be0", 1), (1, "#3f2b70", 1)], x2=1, y2=0)
            + blur("soft", 4) + blur("soft2", 1.5))


def body():
    parts = []
    outline = [(-320, 0), (-318, -60), (-290, -150), (-230, -235), (-150, -300), (-60, -330),
               (0, -334), (60, -330), (150, -300), (230, -235), (290, -150), (318, -60),
               (320, 0), (200, 14), (0, 18), (-200, 14)]
    parts.append(path(blob(outline), "#b89cff", 'opacity="0.35" filter="url(#soft)"'))
    parts.append(path(blob(outline), "url(#body)"))
    # Skirt of frilly tentacles spilling onto the floor.
    rng = random.Random(3)
    for k in range(22):
        x = -300 + k * 600 / 21
        out = x / 300
        pts = [(x, -36), (x + out * 20 + rng.uniform(-6, 6), -6),
               (x + out * 46 + rng.uniform(-10, 10), 14 + rng.uniform(0, 10))]
        parts.append(path(tube(pts, [26, 18, 6]), "#6d4fb0", 'opacity="0.9"'))
        parts.append(smooth_line(pts, "#d8c6ff", 1.5, 'opacity="0.6"'))
        parts.append(circle(pts[-1], 3, "#9ff6ff", 'opacity="0.85"'))
    parts.append(ellipse((0, -150), 120, 100, "url(#heart)"))
    # Veins glowing through the body, radiating from the heart to the sockets.
    for sx, sy in SOCKETS + [(-300, -30), (300, -30), (0, -320)]:
        bend = 0.25 if sx >= 0 else -0.25
        m1 = (lerp(0, sx, 0.33) - (sy + 150) * bend, lerp(-150, sy, 0.33) + sx * bend * 0.3)
        m2 = (lerp(0, sx, 0.7) + (sy + 150) * bend * 0.5, lerp(-150, sy, 0.7) - sx * bend * 0.2)
        vein = [(0, -150), m1, m2, (sx, sy)]
        parts.append(smooth_line(vein, "#e2d2ff", 4, 'opacity="0.3" filter="url(#soft2)"'))
        parts.append(smooth_line(vein, "#efe6ff", 1.4, 'opacity="0.45"'))
    # Bioluminescent freckles.
    for _ in range(34):
        a = rng.uniform(190, 350)
        r = rng.uniform(0.55, 0.95)
        c = (math.cos(math.radians(a)) * 300 * r, math.sin(math.radians(a)) * 320 * r)
        parts.append(circle(c, rng.uniform(2, 4.5), "#9ff6ff", f'opacity="{fmt(rng.uniform(0.5, 0.95))}"'))
        parts.append(circle(c, 10, "url(#glowc)", 'opacity="0.5"'))
    # Fresnel rim.
    parts.append(f'<path d="{blob(outline[:13], closed=False)}" fill="none" stroke="#e6dcff" '
                 f'stroke-width="3.5" stroke-opacity="0.85"/>')
    parts.append(ellipse((-110, -270), 70, 22, "#ffffff", 'opacity="0.22"', angle=-18))
    for i, (x, y) in enumerate(SOCKETS):
        side = i in (0, 3)
        rx, ry = (40, 34) if side else (44, 36)
        parts.append(ellipse((x, y), rx + 8, ry + 8, "#d9c8ff", 'opacity="0.5" filter="url(#soft2)"'))
        parts.append(ellipse((x, y), rx, ry, "url(#socket)"))
        parts.append(ellipse((x, y - ry * 0.35), rx * 0.7, ry * 0.35, "#000000", 'opacity="0.35"'))
        parts.append(ellipse((x, y), rx, ry, "none", 'stroke="#f1e9ff" stroke-width="2.4" stroke-opacity="0.8"'))
    return "".join(parts)


def arm_frame(curl, height, sway, thick=1.0, slam=0.0):
    """The boss's left tentacle arm rising from the floor (pivot at its base).

    curl bends the tip over, height 0..1 is how far it has emerged, sway leans
    it, slam > 0 whips the tip down and out."""
    n = 8
    pts = []
    for i in range(n):
        t = i / (n - 1)
        y = -height * 470 * t
        x = sway * 60 * t * t + math.sin(t * 3.0) * 12
        if curl:
            x += curl * 90 * max(0.0, t - 0.55) ** 1.5 * 3
            y += curl * 120 * max(0.0, t - 0.6) ** 2 * 4
        if slam:
            x -= slam * 160 * t ** 2
            y += slam * 220 * t ** 3
        pts.append((x, y))
    widths = [60 * thick, 52 * thick, 44 * thick, 36 * thick, 28 * thick, 20 * thick, 12 * thick, 4]
    parts = [path(tube(pts, [w + 14 for w in widths]), "#b89cff", 'opacity="0.3" filter="url(#soft)"'),
             path(tube(pts, widths, round_start=False), "url(#arm)")]
    # Suckers along the inner side.
    for i in range(1, n - 1):
        a, b = pts[i - 1], pts[i + 1]
        ang = math.degrees(math.atan2(b[1] - a[1], b[0] - a[0]))
        c = polar(widths[i] * 0.3, ang - 90, pts[i])
        parts.append(ellipse(c, widths[i] * 0.16, widths[i] * 0.12, "#f3ecff", 'opacity="0.75"', angle=ang))
        parts.append(circle(polar(widths[i] * 0.15, ang + 90, pts[i]), 3, "#9ff6ff", 'opacity="0.8"'))
    parts.append(ellipse((0, 4), 46, 12, "#2a1c4a", 'opacity="0.8"'))
    return "".join(parts)


def whirl():
    parts = [circle((0, 0), 190, "url(#whirl)")]
    for k in range(7):
        a0 = k * 360 / 7
        pts = [polar(30 + j * 26, a0 + j * 30) for j in range(7)]
        parts.append(smooth_line(pts, "#ffffff", 5 - k * 0.4, 'opacity="0.2"'))
    return "".join(parts)


def render(art):
    d = defs()
    anchors = {f"frog_{i}": [round(x / 100, 3), round(-y / 100, 3)] for i, (x, y) in enumerate(SOCKETS)}
    art.sprite("boss/body", BW, BH, body(), d, PIVOT,
               "Boss body: translucent jelly mound with four frog sockets (an empty socket shows"
               " once its head is lost). Own colours; pivot on the floor line at its foot, so"
               " scaling grows it upwards. frogPositions: see anchors (units from the pivot);"
               " frog_0 and frog_3 are the side positions (profile heads).",
               extra={"anchors": anchors, "hollowCenter": [0.0, 1.5], "hollowExtent": [2.4, 1.2]})
    aw, ah = 360, 560
    apiv = (0.5, 30 / ah)
    sets = {
        "boss_arm_emerge": ([dict(curl=1.0, height=h, sway=-0.2) for h in (0.22, 0.36, 0.52, 0.7)]
                            + [dict(curl=0.6, height=0.85, sway=0.1), dict(curl=0.25, height=0.95, sway=0.2)],
                            10, False, "Arm rising from the floor and unfurling (\"Emerge\","
                            " state \"BossTentacle Emerge\")."),
        "boss_arm_idle": ([dict(curl=0.25 + 0.1 * math.sin(i * math.pi / 2), height=0.95,
                                sway=0.25 * math.sin(i * math.pi / 2)) for i in range(4)],
                          4, True, "Arm swaying while the boss lives."),
        "boss_arm_damage": ([dict(curl=0.9, height=0.8, sway=-0.6, thick=1.1),
                             dict(curl=1.2, height=0.7, sway=-0.8, thick=1.15),
                             dict(curl=0.6, height=0.85, sway=-0.3)],
                            10, False, "Arm recoiling when the boss loses a head (\"Damage\")."),
        "boss_arm_revive": ([dict(curl=0.1, height=1.0, sway=0.5),
                             dict(curl=0.0, height=1.0, sway=0.2, slam=0.3),
                             dict(curl=0.0, height=0.95, sway=0.0, slam=0.7),
                             dict(curl=0.2, height=0.9, sway=0.1, slam=0.4)],
                            10, False, "Arm slamming the floor to revive moose or the swimmer (\"Revive\")."),
    }
    for name, (frames, fps, loop, note) in sets.items():
        keys = []
        for i, kw in enumerate(frames):
            key = f"boss/{name.replace('boss_', '')}_{i:02d}"
            art.sprite(key, aw, ah, arm_frame(**kw), d, apiv,
                       note + " Drawn as the left arm; mirror in x for the right arm. Pivot at the"
                       " root on the floor.", trim=True)
            keys.append(key)
        art.animation(name, keys, fps, loop, note, None if loop else "boss_arm_idle")
    art.sprite("boss/whirl", 400, 400, whirl(), d, (0.5, 0.5),
               "Slow eddy above the living boss (its whirl object); rotate it. White, tinted.",
               tinted=True)
