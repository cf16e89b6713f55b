"""The frog family: the swimmer Zunn, the frogs it rescues and the frog heads.

Zunn and the frogs are seen from above, heading up (+y of the sprite is the
snout). They are drawn near-white: the game tints them with frogColor at full
air and mooseColor when drowned, so only the dark eyes and soft greys of the
shading stay out of the tint's way. Dead and captured frogs are turned over:
the pale belly faces the camera, limbs hang limp.
"""
import math

from shapes import (blob, capsule, circle, ellipse, fmt, lerp, line, path, polar, pt, radial,
                    smooth_line, tube)

SKIN = "url(#skin)"
BACK_SHADE = "#b9c6ce"
SPOT = "#a5b4be"
EYE_DARK = "#131b22"
LIMB = "#dfe6ea"
SCARF = "#8295a3"


def skin_defs(belly_up=False):
    if belly_up:
        return (radial("skin", [(0, "#ffffff", 1), (0.7, "#f1f4f5", 1), (1, "#d5dde2", 1)],
                       cy=0.45, r=0.6)
                + radial("eye", [(0, "#ffffff", 1), (1, "#d3dbe0", 1)], fx=0.4, fy=0.35))
    return (radial("skin", [(0, "#ffffff", 1), (0.55, "#eef2f4", 1), (1, "#c3ced5", 1)],
                   cx=0.5, cy=0.4, r=0.62)
            + radial("eye", [(0, "#ffffff", 1), (1, "#cfd8de", 1)], fx=0.4, fy=0.35))


def mirror_half(right_half):
    """Closed outline from the right half (top to bottom) of a symmetric body."""
    left = [(-x, y) for x, y in reversed(right_half) if abs(x) > 0.01]
    return right_half + left


def foot(ankle, toe, width, toe_len, spread=30.0, fill=LIMB):
    """Webbed foot: three toes fanning out from the ankle towards the toe point."""
    ang = math.degrees(math.atan2(toe[1] - ankle[1], toe[0] - ankle[0]))
    base = math.hypot(toe[0] - ankle[0], toe[1] - ankle[1])
    length = base + toe_len
    tips = [polar(length * (0.92 if i != 1 else 1.0), ang + (i - 1) * spread, ankle)
            for i in range(3)]
    side_a = polar(width / 2, ang - 90, ankle)
    side_b = polar(width / 2, ang + 90, ankle)
    d = f"M{pt(side_a)} L{pt(tips[0])}"
    for i in range(2):
        mid = polar(length * 0.62, ang + (i - 0.5) * spread, ankle)
        d += f" Q{pt(mid)} {pt(tips[i + 1])}"
    d += f" L{pt(side_b)} Z"
    out = path(d, fill)
    for tp in tips:
        out += circle(tp, max(1.2, width * 0.22), fill)
    return out


def hand(wrist, tip, width, fill=LIMB):
    return foot(wrist, tip, width, width * 0.5, spread=34.0, fill=fill)


def limb(points, widths, fill=LIMB):
    """A jointed limb: one tapered bone per segment, so sharp bends stay solid."""
    return "".join(path(capsule(points[i], points[i + 1], widths[i], widths[i + 1]), fill)
                   for i in range(len(points) - 1))


def eye(c, r, state, look=(0.0, 0.0), iris_scale=0.62):
    """An eye bulb with its iris. state: open, wide, closed, x, dizzy, squint."""
    out = circle(c, r, "url(#eye)")
    if state == "closed":
        out += smooth_line([(c[0] - r * 0.7, c[1]), (c[0], c[1] + r * 0.35),
                            (c[0] + r * 0.7, c[1])], EYE_DARK, r * 0.28)
    elif state == "x":
        k = r * 0.5
        out += line([(c[0] - k, c[1] - k), (c[0] + k, c[1] + k)], EYE_DARK, r * 0.3)
        out += line([(c[0] + k, c[1] - k), (c[0] - k, c[1] + k)], EYE_DARK, r * 0.3)
    elif state == "dizzy":
        pts = [polar(r * (0.15 + 0.11 * i), i * 70, c) for i in range(8)]
        out += smooth_line(pts, EYE_DARK, r * 0.2)
    elif state == "squint":
        out += path(f"M{pt((c[0] - r * 0.8, c[1] - r * 0.1))} "
                    f"Q{pt((c[0], c[1] + r * 0.7))} {pt((c[0] + r * 0.8, c[1] - r * 0.1))} "
                    f"Q{pt((c[0], c[1] + r * 0.15))} {pt((c[0] - r * 0.8, c[1] - r * 0.1))} Z",
                    EYE_DARK)
    else:
        ir = r * (0.42 if state == "wide" else iris_scale)
        ic = (c[0] + look[0] * r * 0.3, c[1] + look[1] * r * 0.3)
        out += circle(ic, ir, EYE_DARK)
        out += circle((ic[0] - ir * 0.35, ic[1] - ir * 0.4), ir * 0.32, "#ffffff")
    return out


class FrogPose:
    """Limb positions of one frame, for the right side; the left side mirrors it
    unless given separately."""

    def __init__(self, leg, arm, leg_left=None, arm_left=None, eyes="open",
                 look=(0.0, -0.4), tilt=0.0, squash=1.0):
        self.leg, self.arm = leg, arm
        self.leg_left = leg_left or [(-x, y) for x, y in leg]
        self.arm_left = arm_left or [(-x, y) for x, y in arm]
        self.eyes, self.look, self.tilt, self.squash = eyes, look, tilt, squash


def frog_figure(pose, build, belly_up=False, scarf_phase=None):
    """Body of a frog in the given pose. build holds the proportions."""
    b = build
    parts = []
    sx = 1.0 / pose.squash
    # Legs behind the body.
    for leg, far in ((pose.leg, False), (pose.leg_left, False)):
        ankle, toe = leg[-2], leg[-1]
        parts.append(limb(leg[:-1], b["leg_w"]))
        parts.append(foot(ankle, toe, b["leg_w"][-1] * 1.1, b["toe"]))
    for arm in (pose.arm, pose.arm_left):
        parts.append(limb(arm[:-1], b["arm_w"]))
        parts.append(hand(arm[-2], arm[-1], b["arm_w"][-1] * 1.05))
    if scarf_phase is not None and not belly_up:
        parts.append(scarf(scarf_phase))
    outline = [(x * sx, y) for x, y in mirror_half(b["body"])]
    parts.append(path(blob(outline), SKIN))
    if belly_up:
        parts.append(ellipse((0, b["belly_c"]), b["belly_rx"] * sx, b["belly_ry"], "#ffffff",
                             'opacity="0.85"'))
        parts.append(smooth_line([(-b["head_w"] * 0.45, b["eye_y"] + 6), (0, b["eye_y"] + 9),
                                  (b["head_w"] * 0.45, b["eye_y"] + 6)], BACK_SHADE, 1.4,
                                 'opacity="0.8"'))
    else:
        parts.append(path(blob(b["stripe"]), BACK_SHADE, 'opacity="0.55"'))
        for c, r in b["spots"]:
            parts.append(circle((c[0] * sx, c[1]), r, SPOT, 'opacity="0.6"'))
        parts.append(ellipse((0, b["eye_y"] + 4), b["head_w"] * 0.38, 3.0, "#ffffff",
                             'opacity="0.5"'))
    if scarf_phase is not None and not belly_up:
        parts.append(scarf_band())
    ey = b["eye_y"]
    for side in (-1, 1):
        c = (side * b["eye_x"] * sx, ey)
        look = (pose.look[0] + side * 0.25, pose.look[1])
        state = pose.eyes
        parts.append(eye(c, b["eye_r"], state, look))
    body = "".join(parts)
    if pose.tilt:
        body = f'<g transform="rotate({fmt(pose.tilt)})">{body}</g>'
    return body


def scarf(phase):
    """Zunn's trailing scarf: the mark that tells the swimmer from the frogs."""
    pts = []
    for i in range(6):
        t = i / 5
        wave = math.sin(phase * 2 * math.pi - t * 4.2) * (1.5 + 6 * t)
        pts.append((10 + 14 * t + wave, -24 + 52 * t))
    return (path(tube(pts, [7.5, 7, 6, 5, 4, 2.6]), SCARF)
            + path(tube([(x - 1.2, y) for x, y in pts[:-1]], [2.2, 2, 1.8, 1.4, 1]), "#ffffff",
                   'opacity="0.35"'))


def scarf_band():
    return path("M-11.5,-28 Q0,-22.5 11.5,-28 L12,-23 Q0,-17 -12,-23 Z", SCARF)


ZUNN = {
    "body": [(0, -44), (7, -42.5), (12, -36), (11.5, -26), (14.5, -17), (13.5, -2),
             (11.5, 9), (7, 17), (0, 20)],
    "stripe": [(0, -24), (4, -14), (4.5, 4), (0, 14), (-4.5, 4), (-4, -14)],
    "spots": [((-7, -8), 2.2), ((8, -4), 1.8), ((-5, 8), 1.6), ((6, 10), 1.4)],
    "eye_x": 9.5, "eye_y": -35, "eye_r": 7.0, "head_w": 24, "snout_y": -44,
    "leg_w": [12, 8, 5], "arm_w": [7, 5, 3.5], "toe": 7,
    "belly_c": -2, "belly_rx": 8, "belly_ry": 16,
}

FROG = {
    "body": [(0, -25), (7, -24), (11.5, -17), (12, -10), (14, -3), (13.5, 5), (9, 12),
             (0, 14.5)],
    "stripe": [(0, -12), (4, -6), (4.5, 3), (0, 9), (-4.5, 3), (-4, -6)],
    "spots": [((-7, -2), 2.0), ((7, 1), 2.3), ((-3, 8), 1.5), ((4, -8), 1.3)],
    "eye_x": 8.0, "eye_y": -17, "eye_r": 6.6, "head_w": 22, "snout_y": -25,
    "leg_w": [10, 7, 4.2], "arm_w": [5.5, 4.2, 3], "toe": 5,
    "belly_c": 1, "belly_rx": 8.5, "belly_ry": 10,
}


def zunn_leg(knee, ankle, toe):
    return [(7.5, 11), knee, ankle, toe]


def zunn_arm(elbow, wrist, tip):
    return [(11.5, -15), elbow, wrist, tip]


Z_ARM_TUCK = zunn_arm((20, -7), (19, 4), (19, 9))
Z_ARM_OUT = zunn_arm((24, -14), (29, -4), (32, 1))
Z_ARM_FWD = zunn_arm((22, -24), (24, -36), (24, -42))
Z_LEG_GLIDE = zunn_leg((13, 30), (10, 47), (9, 57))
Z_LEG_TUCK = zunn_leg((28, 9), (22, 25), (30, 33))
Z_LEG_KICK = zunn_leg((27, 27), (21, 44), (15, 56))
Z_LEG_LONG = zunn_leg((10, 32), (5.5, 50), (3.5, 61))
Z_LEG_DANGLE = zunn_leg((17, 26), (20, 42), (21, 52))


def zunn_frames():
    """All of Zunn's poses, as (animation name, list of (pose, scarf phase, belly_up))."""
    def mix(a, b, t):
        return [(lerp(p[0], q[0], t), lerp(p[1], q[1], t)) for p, q in zip(a, b)]

    anims = {}
    anims["zunn_swim"] = [
        (FrogPose(mix(Z_LEG_GLIDE, Z_LEG_LONG, 0.5 + 0.5 * math.sin(i * math.pi / 2)),
                  mix(Z_ARM_TUCK, Z_ARM_OUT, 0.15 + 0.15 * math.sin(i * math.pi / 2))),
         i / 4, False) for i in range(4)]
    stroke_legs = [Z_LEG_GLIDE, Z_LEG_TUCK, mix(Z_LEG_TUCK, Z_LEG_KICK, 0.6), Z_LEG_KICK,
                   Z_LEG_LONG, mix(Z_LEG_LONG, Z_LEG_GLIDE, 0.5)]
    stroke_arms = [Z_ARM_TUCK, Z_ARM_OUT, mix(Z_ARM_OUT, Z_ARM_TUCK, 0.5), Z_ARM_TUCK,
                   Z_ARM_TUCK, Z_ARM_TUCK]
    anims["zunn_stroke"] = [(FrogPose(l, a), i / 6, False)
                            for i, (l, a) in enumerate(zip(stroke_legs, stroke_arms))]
    anims["zunn_float"] = [
        (FrogPose(mix(Z_LEG_DANGLE, Z_LEG_TUCK, 0.25 + 0.25 * math.sin(i * math.pi / 2)),
                  mix(Z_ARM_OUT, Z_ARM_FWD, 0.35 + 0.3 * math.cos(i * math.pi / 2)),
                  look=(0, -0.8)), i / 4, False) for i in range(4)]
    anims["zunn_jump"] = [(FrogPose(Z_LEG_LONG, Z_ARM_FWD, look=(0, -1)), 0.2, False),
                          (FrogPose(mix(Z_LEG_LONG, Z_LEG_DANGLE, 0.5), Z_ARM_FWD, look=(0, -1)),
                           0.45, False)]
    panic = []
    for i in range(4):
        s = 1 if i % 2 == 0 else -1
        legr = Z_LEG_TUCK if s > 0 else Z_LEG_KICK
        legl = [(-x, y) for x, y in (Z_LEG_KICK if s > 0 else Z_LEG_TUCK)]
        armr = Z_ARM_FWD if s > 0 else Z_ARM_OUT
        arml = [(-x, y) for x, y in (Z_ARM_OUT if s > 0 else Z_ARM_FWD)]
        panic.append((FrogPose(legr, armr, legl, arml, eyes="wide", look=(0, -1),
                               tilt=4 * s), i / 4, False))
    anims["zunn_panic"] = panic
    anims["zunn_stunned"] = [
        (FrogPose(mix(Z_LEG_TUCK, Z_LEG_DANGLE, 0.5), Z_ARM_OUT, eyes="dizzy",
                  tilt=(-10, 6, -3)[i], squash=(1.08, 0.95, 1.0)[i]), 0.3 * i, False)
        for i in range(3)]
    grabbed = []
    for i in range(4):
        s = 1 if i % 2 == 0 else -1
        grabbed.append((FrogPose(mix(Z_LEG_KICK, Z_LEG_TUCK, 0.5 + 0.4 * s),
                                 mix(Z_ARM_OUT, Z_ARM_FWD, 0.5 - 0.4 * s),
                                 eyes="squint", tilt=3 * s), i / 4, False))
    anims["zunn_grabbed"] = grabbed
    anims["zunn_dead"] = [(FrogPose(mix(Z_LEG_DANGLE, Z_LEG_GLIDE, 0.4),
                                    zunn_arm((21, -18), (26, -10), (27, -5)), eyes="x"),
                           0.1, True),
                          (FrogPose(mix(Z_LEG_DANGLE, Z_LEG_GLIDE, 0.6),
                                    zunn_arm((22, -16), (27, -9), (29, -3)), eyes="x"),
                           0.3, True)]
    sit = []
    for i in range(4):
        sit.append((FrogPose(Z_LEG_TUCK, zunn_arm((21, -10), (20, 0), (22, 4)),
                             eyes="closed" if i == 3 else "open", look=(0, -0.6),
                             squash=(1.0, 1.03, 1.05, 1.03)[i]), 0.2 + 0.05 * i, False))
    anims["zunn_sit"] = sit
    dive = [FrogPose(Z_LEG_TUCK, Z_ARM_OUT, squash=1.1),
            FrogPose(mix(Z_LEG_TUCK, Z_LEG_KICK, 0.5), Z_ARM_FWD),
            FrogPose(Z_LEG_LONG, Z_ARM_FWD, look=(0, -1)),
            FrogPose(Z_LEG_LONG, mix(Z_ARM_FWD, Z_ARM_TUCK, 0.5))]
    anims["zunn_dive"] = [(p, i / 4, False) for i, p in enumerate(dive)]
    return anims


def frog_leg(knee, ankle, toe):
    return [(6.5, 9), knee, ankle, toe]


def frog_arm(elbow, wrist, tip):
    return [(10.5, -9), elbow, wrist, tip]


F_LEG_TUCK = frog_leg((21, 8), (16, 19), (22, 25))
F_LEG_KICK = frog_leg((17, 22), (12, 32), (9, 40))
F_LEG_REST = frog_leg((15, 18), (14, 28), (16, 35))
F_LEG_LIMP = frog_leg((13, 22), (16, 32), (19, 38))
F_ARM_TUCK = frog_arm((17, -4), (16, 4), (17, 8))
F_ARM_OUT = frog_arm((19, -12), (24, -6), (27, -3))
F_ARM_UP = frog_arm((17, -19), (19, -28), (19, -33))
F_ARM_LIMP = frog_arm((18, -7), (23, -1), (25, 3))


def frog_frames():
    def mix(a, b, t):
        return [(lerp(p[0], q[0], t), lerp(p[1], q[1], t)) for p, q in zip(a, b)]

    def left(pts):
        return [(-x, y) for x, y in pts]

    anims = {}
    panic = []
    legs = [(F_LEG_TUCK, F_LEG_KICK), (mix(F_LEG_TUCK, F_LEG_KICK, 0.5), F_LEG_TUCK),
            (F_LEG_KICK, F_LEG_TUCK), (F_LEG_TUCK, mix(F_LEG_TUCK, F_LEG_KICK, 0.5))]
    arms = [(F_ARM_UP, F_ARM_OUT), (F_ARM_OUT, F_ARM_UP), (F_ARM_UP, F_ARM_OUT),
            (F_ARM_OUT, F_ARM_UP)]
    for i in range(4):
        (lr, ll), (ar, al) = legs[i], arms[i]
        panic.append((FrogPose(lr, ar, left(ll), left(al), eyes="wide", look=(0, -1),
                               tilt=(6, -2, -6, 2)[i]), False))
    anims["frog_panic"] = panic
    stroke = [FrogPose(F_LEG_TUCK, F_ARM_OUT), FrogPose(F_LEG_KICK, F_ARM_TUCK),
              FrogPose(mix(F_LEG_KICK, F_LEG_REST, 0.5), F_ARM_TUCK, eyes="wide")]
    anims["frog_stroke"] = [(p, False) for p in stroke]
    ascend = [FrogPose(mix(F_LEG_KICK, F_LEG_TUCK, 0.5 - 0.5 * math.cos(i * math.pi / 2)),
                       F_ARM_TUCK, eyes="open", look=(0, -1)) for i in range(4)]
    anims["frog_ascend"] = [(p, False) for p in ascend]
    surface = [FrogPose(mix(F_LEG_REST, F_LEG_TUCK, 0.3 + 0.3 * math.sin(i * math.pi / 2)),
                        mix(F_ARM_OUT, F_ARM_UP, 0.3 + 0.2 * math.cos(i * math.pi / 2)),
                        eyes="closed" if i == 2 else "open", look=(0, -0.8)) for i in range(4)]
    anims["frog_surface"] = [(p, False) for p in surface]
    damage = [FrogPose(F_LEG_TUCK, F_ARM_UP, eyes="dizzy", tilt=-12, squash=1.1),
              FrogPose(F_LEG_REST, F_ARM_OUT, eyes="dizzy", tilt=8)]
    anims["frog_damage"] = [(p, False) for p in damage]
    captured = [FrogPose(mix(F_LEG_LIMP, F_LEG_TUCK, 0.3 * (i % 2)),
                         mix(F_ARM_LIMP, F_ARM_OUT, 0.4 * (i % 2)),
                         eyes="closed", tilt=(4, -4, 3, -3)[i]) for i in range(4)]
    anims["frog_captured"] = [(p, True) for p in captured]
    anims["frog_dead"] = [(FrogPose(F_LEG_LIMP, F_ARM_LIMP, eyes="x", tilt=0), True),
                          (FrogPose(mix(F_LEG_LIMP, F_LEG_REST, 0.3), F_ARM_LIMP, eyes="x",
                                    tilt=3), True)]
    return anims


def render_zunn(art):
    note = {
        "zunn_swim": "Zunn gliding between strokes; plays while steering (speed follows the animator speed).",
        "zunn_stroke": "Zunn's breaststroke kick, fired by the \"Boost\" trigger; returns to zunn_swim.",
        "zunn_float": "Zunn floating at the water line (\"OnSurface\"), paddling, looking up.",
        "zunn_jump": "Zunn leaping out of the water (\"InAir\").",
        "zunn_panic": "Zunn out of air (\"Panic\"): flailing, eyes wide.",
        "zunn_stunned": "Zunn hit or poisoned (\"Damage\" trigger): dizzy, curled.",
        "zunn_grabbed": "Zunn held by a jellyfish: struggling (also used while \"Converting\").",
        "zunn_dead": "Zunn drowned and dragged down: turned over, belly up, X eyes.",
        "zunn_sit": "Zunn sitting on the lily pad before the dive (\"SitIdle\"), breathing and blinking.",
        "zunn_dive": "Zunn springing off the lily pad (\"StartGame\"), leads into zunn_stroke.",
    }
    fps = {"zunn_swim": 8, "zunn_stroke": 14, "zunn_float": 6, "zunn_jump": 6, "zunn_panic": 14,
           "zunn_stunned": 10, "zunn_grabbed": 12, "zunn_dead": 2, "zunn_sit": 3, "zunn_dive": 10}
    loop = {"zunn_stroke": False, "zunn_jump": False, "zunn_stunned": False, "zunn_dive": False}
    cue = {"zunn_stroke": "zunn_swim", "zunn_stunned": "zunn_swim", "zunn_dive": "zunn_stroke"}
    w, h = 110, 140
    # Pivot at the body's centre: y = 0 sits 64 px from the top of a 140 px sprite.
    pivot = (0.5, 1 - 64 / 140)
    for name, frames in zunn_frames().items():
        keys = []
        for i, (pose, phase, belly_up) in enumerate(frames):
            key = f"player/{name}_{i:02d}"
            art.sprite(key, w, h, frog_figure(pose, ZUNN, belly_up, phase),
                       skin_defs(belly_up), pivot, note[name] + " Tinted by oxygen.",
                       tinted=True, trim=True)
            keys.append(key)
        art.animation(name, keys, fps[name], loop.get(name, True), note[name], cue.get(name))


def render_frog(art):
    note = {
        "frog_panic": "Free frog short of air, following the swimmer: frantic kicks (\"Panic\").",
        "frog_stroke": "Frog stroke (\"Boost\" trigger), back to frog_panic or frog_ascend.",
        "frog_ascend": "Saved frog swimming up calmly (\"Ascend\").",
        "frog_surface": "Frog resting at the surface (\"OnSurface\"); also the rescued frogs of the ending.",
        "frog_damage": "Frog stung (\"Damage\" trigger).",
        "frog_captured": "Frog held by a jellyfish: turned over, limp, eyes shut (also \"Converting\").",
        "frog_dead": "Dead frog (\"Die\" trigger): belly up, X eyes, floating up.",
    }
    fps = {"frog_panic": 14, "frog_stroke": 12, "frog_ascend": 8, "frog_surface": 4,
           "frog_damage": 10, "frog_captured": 6, "frog_dead": 2}
    loop = {"frog_stroke": False, "frog_damage": False}
    cue = {"frog_stroke": "frog_panic", "frog_damage": "frog_panic"}
    w, h = 76, 90
    pivot = (0.5, 1 - 40 / 90)
    for name, frames in frog_frames().items():
        keys = []
        for i, (pose, belly_up) in enumerate(frames):
            key = f"creatures/{name}_{i:02d}"
            art.sprite(key, w, h, frog_figure(pose, FROG, belly_up), skin_defs(belly_up), pivot,
                       note[name] + " Tinted by the frog's air (frogColor .. mooseColor).",
                       tinted=True)
            keys.append(key)
        art.animation(name, keys, fps[name], loop.get(name, True), note[name], cue.get(name))


def head_face(state, poison=False, look=(0.0, 0.0), puff=0.0, mouth=0.0, brow=0.0):
    """A frog head seen from the front. state picks the eyes (see eye()).

    puff swells the cheeks (a breath held), mouth opens it (0..1), brow > 0
    raises worried brows."""
    parts = []
    cw = 25 + 4 * puff
    face = [(0, -12), (12, -13), (22, -8), (cw, 2), (cw - 3, 11), (14, 17), (0, 19),
            (-14, 17), (-(cw - 3), 11), (-cw, 2), (-22, -8), (-12, -13)]
    if poison:
        # Warty crest between the eyes and pointed cheek frills: the poison outline.
        parts.append(path("M-9,-11 L-6,-23 L-2,-14 L0,-26 L2,-14 L6,-23 L9,-11 Z", "#dfe6ea"))
        for side in (-1, 1):
            parts.append(path(f"M{side * (cw - 1)},-1 L{side * (cw + 8)},3 L{side * (cw - 1)},6 "
                              f"L{side * (cw + 6)},11 L{side * (cw - 4)},12 Z", "#dfe6ea"))
    parts.append(path(blob(face), SKIN))
    parts.append(ellipse((0, 9), 15 + 2 * puff, 6 + 2 * puff, "#ffffff", 'opacity="0.55"'))
    if poison:
        for c, r in (((-15, 3), 2.4), ((16, 5), 2.0), ((-6, -6), 1.6), ((8, -7), 1.9),
                     ((0, 14), 1.5), ((-19, 9), 1.3)):
            parts.append(circle(c, r, SPOT, 'opacity="0.9"'))
    for side in (-1, 1):
        c = (side * 12.5, -12)
        parts.append(eye(c, 8.5, state, (look[0] + side * 0.15, look[1])))
        if brow:
            parts.append(eyelid(c, 8.5, side, brow))
    parts.append(circle((-3.5, 0), 1.1, EYE_DARK, 'opacity="0.6"'))
    parts.append(circle((3.5, 0), 1.1, EYE_DARK, 'opacity="0.6"'))
    if mouth > 0:
        w = 12 - 5 * puff
        parts.append(ellipse((0, 9), w * (0.5 + 0.5 * mouth), 2 + 5 * mouth, EYE_DARK))
        parts.append(ellipse((0, 11 + 3 * mouth), w * 0.4, 1.2 + 1.8 * mouth, "#8e9aa2"))
    elif state == "x":
        parts.append(smooth_line([(-14, 7), (0, 10), (14, 7)], EYE_DARK, 1.6))
        parts.append(path("M2,9 Q4,16 8,15 Q10,12 8,8 Z", "#8e9aa2"))
    else:
        w = 16 - 7 * puff
        parts.append(smooth_line([(-w, 6), (0, 9 - puff), (w, 6)], EYE_DARK, 1.5))
    return "".join(parts)


def eyelid(c, r, side, brow):
    """A lid over the top of the eye: brow > 0 worried (inner corner up), < 0 fierce."""
    cid = f"lid{'l' if side < 0 else 'r'}"
    tilt = side * brow * 6
    lid = ellipse((c[0], c[1] - r * (0.95 - 0.04 * abs(brow))), r * 1.4, r * 0.7, SKIN,
                  angle=tilt)
    edge = ellipse((c[0], c[1] - r * (0.95 - 0.04 * abs(brow))), r * 1.4, r * 0.7, "none",
                   f'stroke="{EYE_DARK}" stroke-width="1.2" stroke-opacity="0.6"', angle=tilt)
    return (f'<clipPath id="{cid}"><circle cx="{fmt(c[0])}" cy="{fmt(c[1])}" r="{fmt(r)}"/></clipPath>'
            f'<g clip-path="url(#{cid})">{lid}{edge}</g>')


def head_side(state, look=(0.0, 0.0), puff=0.0, mouth=0.0):
    """Profile of a frog head, snout to +x, for the boss's outer frog positions."""
    parts = []
    face = [(-18, -6), (-10, -14), (4, -13), (16, -8), (25, 0), (24, 6), (12, 14 + 3 * puff),
            (-6, 17 + 3 * puff), (-18, 12), (-22, 3)]
    parts.append(path(blob(face), SKIN))
    parts.append(ellipse((2, 11 + puff), 13 + 3 * puff, 4.5 + 2.5 * puff, "#ffffff",
                         'opacity="0.55"'))
    parts.append(eye((-2, -12), 9, state, (0.35 + look[0], look[1])))
    parts.append(circle((21, -2), 1.1, EYE_DARK, 'opacity="0.6"'))
    if mouth > 0:
        parts.append(ellipse((22, 6), 2 + 3 * mouth, 1.5 + 3 * mouth, EYE_DARK))
    elif state == "x":
        parts.append(smooth_line([(24, 4), (12, 8), (2, 7)], EYE_DARK, 1.6))
        parts.append(path("M22,5 Q26,12 29,10 Q29,7 25,4 Z", "#8e9aa2"))
    else:
        parts.append(smooth_line([(25, 3), (14, 7 - puff), (3, 5)], EYE_DARK, 1.5))
    return "".join(parts)


def render_heads(art):
    w, h = 70, 64
    piv = (0.5, 0.5)
    front = {
        "head_idle": ([dict(state="open"), dict(state="open", look=(0.3, 0)),
                       dict(state="closed")], 3, True,
                      "Frog head at rest, on a jellyfish (moose) or the boss; blinks."),
        "head_breathe": ([dict(state="open", puff=0.5), dict(state="squint", puff=1.0),
                          dict(state="closed", puff=0.3, mouth=0.8),
                          dict(state="open", mouth=0.3)], 8, False,
                         "Boss head breathing out a bubble (\"Breathe\"): cheeks fill, mouth blows."),
        "head_hint": ([dict(state="open", look=(-1, 0.5), brow=2),
                       dict(state="open", look=(1, 0.5), brow=2),
                       dict(state="open", look=(0, 1), brow=3)], 4, False,
                      "Boss head glancing around (\"Hint\"): a breath is far off."),
        "head_drowning": ([dict(state="wide", mouth=1.0, brow=3),
                           dict(state="wide", mouth=0.3, brow=3),
                           dict(state="wide", mouth=0.9, brow=2, look=(0, -1)),
                           dict(state="squint", mouth=0.2, brow=3)], 8, True,
                          "Head short of air (\"Drowning\"): gasping, worried brows."),
        "head_dead": ([dict(state="x")], 1, False, "Drowned head (\"Die\"): X eyes, tongue out."),
        "head_fast": ([dict(state="open", brow=-2, look=(0, -0.6)), dict(state="open", brow=-3, look=(0, -1))],
                      6, True, "Head on a fast moose (\"Fast\"): narrowed, fierce eyes."),
        "head_revive": ([dict(state="closed"), dict(state="squint"), dict(state="wide", brow=2),
                         dict(state="open")], 8, False,
                        "Head brought back to life (\"Revive\")."),
        "head_convert": ([dict(state="wide", brow=4, mouth=0.6), dict(state="wide", brow=3),
                          dict(state="open", brow=1)], 8, False,
                         "Boss head carried off by a jellyfish (\"Convert\"): startled."),
    }
    for poison in (False, True):
        for name, (frames, fps, loop, note) in front.items():
            if poison and name in ("head_hint", "head_breathe", "head_convert", "head_fast"):
                continue
            aname = name.replace("head_", "head_poison_") if poison else name
            keys = []
            for i, kw in enumerate(frames):
                key = f"creatures/{aname}_{i:02d}"
                pnote = (" Poison head (\"Poison\"): warty crest, spots, frilled cheeks."
                         if poison else "")
                art.sprite(key, w, h, head_face(poison=poison, **kw), skin_defs(), piv,
                           note + pnote + " Tinted by head colour (normal/drown/dead/boss).",
                           tinted=True)
                keys.append(key)
            art.animation(aname, keys, fps, loop, note,
                          None if loop or name == "head_dead" else
                          ("head_poison_idle" if poison else "head_idle"))
    side = {
        "head_side_idle": ([dict(state="open"), dict(state="open", look=(0.3, 0.2)),
                            dict(state="closed")], 3, True,
                           "Boss head in profile at the outer frog positions (\"Side\"), snout to +x."),
        "head_side_breathe": ([dict(state="open", puff=0.6), dict(state="squint", puff=1.0),
                               dict(state="closed", mouth=0.8), dict(state="open", mouth=0.3)],
                              8, False, "Profile head breathing out (\"Breathe\" with \"Side\")."),
        "head_side_hint": ([dict(state="open", look=(0.6, 0.6)), dict(state="open", look=(-0.4, 0.6))],
                           4, False, "Profile head glancing about (\"Hint\" with \"Side\")."),
        "head_side_dead": ([dict(state="x")], 1, False, "Profile head drowned."),
    }
    for name, (frames, fps, loop, note) in side.items():
        keys = []
        for i, kw in enumerate(frames):
            key = f"creatures/{name}_{i:02d}"
            art.sprite(key, w, h, head_side(**kw), skin_defs(), piv,
                       note + " Tinted by the boss colour.", tinted=True)
            keys.append(key)
        art.animation(name, keys, fps, loop, note,
                      None if loop or name.endswith("dead") else "head_side_idle")
