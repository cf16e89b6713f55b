"""Particle textures and one-off effects: breath bubbles, glows, sparkles,
surface splash and rings, the stroke wake, lightning streaks and the off-screen
arrow. Particle textures are white so that the particle colour sets them.
"""
import math

from shapes import blur, bolt, circle, ellipse, fmt, linear, path, polar, pt, radial, star


def defs():
    return (radial("glow", [(0, "#ffffff", 1), (0.25, "#ffffff", 0.55), (0.6, "#ffffff", 0.15),
                            (1, "#ffffff", 0)], r=0.5)
            + radial("bub", [(0, "#ffffff", 0.1), (0.75, "#ffffff", 0.3), (0.92, "#ffffff", 0.9),
                             (1, "#ffffff", 0.6)], r=0.5)
            + linear("ribbon", [(0, "#ffffff", 0), (0.5, "#ffffff", 1), (1, "#ffffff", 0)])
            + linear("ribbonlen", [(0, "#ffffff", 0), (0.2, "#ffffff", 1), (1, "#ffffff", 1)],
                     x2=1, y2=0)
            + blur("soft", 1.5) + blur("wide", 4))


def breath_bubble(i):
    r = (5, 6.5, 4, 7)[i]
    parts = [circle((0, 0), r, "url(#bub)")]
    parts.append(f'<path d="M{pt(polar(r * 0.6, 200))} A{fmt(r * 0.6)},{fmt(r * 0.6)} 0 0 1 '
                 f'{pt(polar(r * 0.6, 270))}" fill="none" stroke="#ffffff" stroke-width="1.2" '
                 f'stroke-linecap="round"/>')
    if i == 3:   # a wobbly one, caught mid-wobble
        parts = [ellipse((0, 0), r * 1.1, r * 0.88, "url(#bub)")] + parts[1:]
    return "".join(parts)


def splash_frame(i):
    """Crown of water thrown up where the swimmer breaks the surface; pivot at the water line."""
    t = (i + 1) / 6
    h = 90 * math.sin(min(1.0, t * 1.6) * math.pi / 2) * (1 - 0.5 * max(0.0, t - 0.6) / 0.4)
    fade = 1.0 if t < 0.6 else 1 - (t - 0.6) / 0.4 * 0.8
    parts = []
    for k in range(7):
        x = (k - 3) * 14 * (0.6 + 0.6 * t)
        hh = h * (1 - abs(k - 3) * 0.18)
        lean = (k - 3) * 6 * t
        tipx = x + lean
        d = (f"M{pt((x - 6, 0))} Q{pt((x - 3, -hh * 0.6))} {pt((tipx, -hh))} "
             f"Q{pt((x + 3, -hh * 0.6))} {pt((x + 6, 0))} Z")
        parts.append(path(d, "#ffffff", f'opacity="{fmt(0.75 * fade)}"'))
        parts.append(circle((tipx + lean * 0.3, -hh - 8 * t - 4), 3.2 - 1.5 * t, "#ffffff",
                            f'opacity="{fmt(fade)}"'))
    parts.append(ellipse((0, 0), 40 + 30 * t, 7, "#ffffff", f'opacity="{fmt(0.5 * fade)}"'))
    return "".join(parts)


def ring():
    return (ellipse((0, 0), 58, 12, "none", 'stroke="#ffffff" stroke-width="3" stroke-opacity="0.8"')
            + ellipse((0, 0), 52, 9.5, "none", 'stroke="#ffffff" stroke-width="1.2" stroke-opacity="0.35"'))


def boost_wake(i):
    """Two crescents of churned water left behind by a stroke (the sprite points up)."""
    t = (i + 1) / 4
    parts = []
    for side in (-1, 1):
        c = (side * (10 + 16 * t), 14 + 20 * t)
        r = 12 + 10 * t
        a0, a1 = (200, 300) if side < 0 else (240, 340)
        p0, p1 = polar(r, a0, c), polar(r, a1, c)
        parts.append(f'<path d="M{pt(p0)} A{fmt(r)},{fmt(r)} 0 0 1 {pt(p1)}" fill="none" '
                     f'stroke="#ffffff" stroke-width="{fmt(5 * (1 - t) + 1)}" stroke-linecap="round" '
                     f'stroke-opacity="{fmt(0.9 - 0.6 * t)}"/>')
    for k in range(5):
        c = polar(18 + 18 * t, 60 + k * 15, (0, 0))
        parts.append(circle(c, 2.5 * (1 - 0.5 * t), "#ffffff", f'opacity="{fmt(0.8 - 0.5 * t)}"'))
    return "".join(parts)


def streak(i):
    """A lightning streak along +x, for the flash's line renderers."""
    parts = []
    for k, pts in enumerate(bolt((-250, 0), (250, 0), 14, 16, seed=100 + i, fork=3)):
        d = "M" + " L".join(pt(q) for q in pts)
        w = 3.2 if k == 0 else 1.6
        parts.append(f'<path d="{d}" fill="none" stroke="#ffffff" stroke-width="{fmt(w * 4)}" '
                     f'stroke-opacity="0.25" stroke-linejoin="round" filter="url(#wide)"/>')
        parts.append(f'<path d="{d}" fill="none" stroke="#ffffff" stroke-width="{fmt(w)}" '
                     f'stroke-linejoin="round" stroke-linecap="round"/>')
    return "".join(parts)


def arrow():
    """Points along +x (the arrow's right axis faces the tracked object)."""
    d = "M22,0 Q6,-4 -14,-17 Q-8,-6 -10,0 Q-8,6 -14,17 Q6,4 22,0 Z"
    return (circle((0, 0), 30, "url(#glow)", 'opacity="0.45"')
            + path(d, "#ffffff", 'opacity="0.95"')
            + path("M16,0 Q4,-2 -6,-9 Q-3,-3 -4,0 Z", "#cfefff"))


def spark():
    parts = [circle((0, 0), 22, "url(#glow)", 'opacity="0.6"')]
    for k, pts in enumerate(bolt((0, 0), polar(22, 30), 4, 3, seed=7)
                            + bolt((0, 0), polar(20, 160), 4, 3, seed=8)
                            + bolt((0, 0), polar(21, 260), 4, 3, seed=9)):
        parts.append(f'<path d="M{" L".join(pt(q) for q in pts)}" fill="none" stroke="#ffffff" '
                     f'stroke-width="1.6" stroke-linejoin="round"/>')
    return "".join(parts)


def render(art):
    d = defs()
    keys = []
    for i in range(4):
        key = f"effects/breath_bubble_{i:02d}"
        art.sprite(key, 16, 16, breath_bubble(i), d, note=(
            "Particle texture: a small breath bubble (one of four picked at random per particle)."
            " White; the particle colour tints it."), tinted=True)
        keys.append(key)
    art.sprite("effects/glow", 128, 128, circle((0, 0), 64, "url(#glow)"), d, note=(
        "Soft round glow for lights, halos and flashes. White, tinted by its user."), tinted=True)
    art.sprite("effects/sparkle", 32, 32,
               circle((0, 0), 16, "url(#glow)", 'opacity="0.5"')
               + path(star((0, 0), 15, 2.4, 4), "#ffffff")
               + path(star((0, 0), 8, 1.6, 4, angle=-45), "#ffffff", 'opacity="0.6"'), d,
               note="Sparkle particle (a fast moose's fastSparkle, the boss's death). White.",
               tinted=True)
    art.sprite("effects/shockwave", 128, 128,
               circle((0, 0), 58, "none", 'stroke="#ffffff" stroke-width="4" stroke-opacity="0.7" '
                      'filter="url(#soft)"')
               + circle((0, 0), 58, "none", 'stroke="#ffffff" stroke-width="1.5"'), d,
               note="Expanding ring played when a jellyfish swallows a bubble (scale it up). White.",
               tinted=True)
    art.sprite("effects/trail_dot", 32, 32, circle((0, 0), 16, "url(#glow)"), d,
               note="Particle-trail dot behind the swimmer, frogs and jellyfish. White.", tinted=True)
    art.sprite("effects/ribbon", 128, 32,
               '<rect x="-64" y="-16" width="128" height="32" fill="url(#ribbon)"/>', d,
               note=("Trail-renderer texture: u runs along the trail (uniform), v across it"
                     " (soft edges). White; the trail colour tints it."), tinted=True)
    art.sprite("effects/poison_speck", 16, 16,
               path(star((0, 0), 7.5, 3.5, 5), "#ffffff") + circle((0, 0), 2.5, "#c8d2b0"), d,
               note="Particle of a poison bubble's burst and a poison head's bubbles: a spiked"
                    " speck. White; tinted with poisonParticleColor.", tinted=True)
    keys = []
    for i in range(6):
        key = f"effects/splash_{i:02d}"
        art.sprite(key, 160, 130, splash_frame(i), d, (0.5, 20 / 130), note=(
            "Splash at the water line (dive or leap); pivot on the water line."), tinted=True)
        keys.append(key)
    art.animation("splash", keys, 14, False, "Surface splash particle, played once.")
    art.sprite("effects/ring", 128, 32, ring(), d, note=(
        "Surface ring particle: a ripple seen nearly edge-on; grow and fade it."), tinted=True)
    keys = []
    for i in range(4):
        key = f"effects/boost_wake_{i:02d}"
        art.sprite(key, 96, 96, boost_wake(i), d, (0.5, 0.5), note=(
            "Wake of a stroke (boostParticles), pointing the way the sprite's up axis faces."),
            tinted=True)
        keys.append(key)
    art.animation("boost_wake", keys, 14, False, "Stroke wake.")
    keys = []
    for i in range(3):
        key = f"effects/lightning_streak_{i:02d}"
        art.sprite(key, 512, 96, streak(i), d, note=(
            "Lightning streak for the flash's line renderers; runs along +x, white, coloured by"
            " flashStreakColors. Three variants."), tinted=True)
        keys.append(key)
    art.animation("lightning_streak", keys, 20, True, "Flicker between the streak variants.")
    art.sprite("effects/electric_spark", 48, 48, spark(), d, note=(
        "Small electric spark on a stinging jelly leg or a shocked victim. White."), tinted=True)
    art.sprite("player/offscreen_arrow", 64, 64, arrow(), d, note=(
        "Off-screen arrow; points along +x (its right axis faces the tracked object)."))
