"""Interface pieces (sized for a 720x1280 portrait screen), the splash logos
and the app icon.

The menus are light, rounded and unobtrusive: dark glass with a pale rim,
glowing when selected. Lettering in the logos is drawn as rounded strokes so
that no font is needed to rasterise them.
"""
import math

from frogs import head_face, skin_defs
from shapes import (blur, capsule, circle, ellipse, fmt, linear, path, polar, pt, radial,
                    smooth_line)

RIM = "#bfe8ff"
GLASS = "#0c2a44"


def defs():
    return (linear("glass", [(0, "#1b4466", 0.7), (1, GLASS, 0.6)])
            + linear("glasshi", [(0, "#2f6f9a", 0.9), (1, "#15456a", 0.85)])
            + linear("glasspress", [(0, "#081a2c", 0.85), (1, "#0f3050", 0.8)])
            + linear("fill", [(0, "#7fe3ff", 1), (1, "#d8f7ff", 1)], x2=1, y2=0)
            + linear("logo", [(0, "#f2fdff", 1), (0.6, "#a9e9fb", 1), (1, "#5cc0e6", 1)])
            + linear("logodeep", [(0, "#d7f6ff", 1), (1, "#3b9ccc", 1)])
            + linear("iconbg", [(0, "#1c4f7a", 1), (1, "#061528", 1)])
            + radial("glow", [(0, "#bff4ff", 0.6), (0.5, "#bff4ff", 0.2), (1, "#bff4ff", 0)], r=0.5)
            + radial("bubble", [(0, "#aee9f7", 0.1), (0.75, "#aee9f7", 0.3), (0.92, "#e8fbff", 0.85),
                                (1, "#ffffff", 0.95)], r=0.5)
            + radial("knob", [(0, "#ffffff", 1), (0.7, "#d6f4ff", 1), (1, "#8fd6f0", 1)],
                     fx=0.38, fy=0.32)
            + blur("soft", 3) + blur("wide", 8))


def rounded(w, h, r, fill, extra=""):
    return (f'<rect x="{fmt(-w / 2)}" y="{fmt(-h / 2)}" width="{fmt(w)}" height="{fmt(h)}" '
            f'rx="{fmt(r)}" fill="{fill}"{(" " + extra) if extra else ""}/>')


def button(state):
    w, h = 440, 104
    r = h / 2 - 4
    bw, bh = w - 8, h - 8
    parts = []
    if state == "highlighted":
        parts.append(rounded(bw + 4, bh + 4, r + 2, "#7fdcff", 'opacity="0.45" filter="url(#soft)"'))
    fill = {"normal": "url(#glass)", "highlighted": "url(#glasshi)", "pressed": "url(#glasspress)"}[state]
    parts.append(rounded(bw, bh, r, fill))
    rim_op = {"normal": 0.45, "highlighted": 0.95, "pressed": 0.35}[state]
    parts.append(rounded(bw, bh, r, "none",
                         f'stroke="{RIM}" stroke-width="2.5" stroke-opacity="{rim_op}"'))
    if state != "pressed":
        parts.append(f'<path d="M{fmt(-bw / 2 + r)},{fmt(-bh / 2 + 7)} L{fmt(bw / 2 - r)},'
                     f'{fmt(-bh / 2 + 7)}" stroke="#ffffff" stroke-width="3" stroke-linecap="round" '
                     f'stroke-opacity="{0.25 if state == "normal" else 0.45}"/>')
    if state == "highlighted":
        for c, rr in (((bw / 2 - 30, -14), 6), ((bw / 2 - 48, 8), 4), ((-bw / 2 + 34, 10), 5)):
            parts.append(circle(c, rr, "url(#bubble)"))
    return "".join(parts)


def button_rings(i):
    """Ripples spreading from a selected button (RingsButton "Selected")."""
    parts = []
    for k in range(2):
        t = ((i / 4) + k * 0.5) % 1.0
        w, h = 440 + 90 * t, 104 + 60 * t
        parts.append(rounded(w, h, h / 2, "none",
                             f'stroke="{RIM}" stroke-width="{fmt(3 - 2 * t)}" '
                             f'stroke-opacity="{fmt(0.7 * (1 - t))}"'))
    return "".join(parts)


def panel():
    w, h = 600, 800
    return (rounded(w - 8, h - 8, 44, "url(#glass)")
            + rounded(w - 8, h - 8, 44, "none", f'stroke="{RIM}" stroke-width="2" stroke-opacity="0.35"'))


def slider_track():
    return (rounded(436, 20, 10, GLASS, 'opacity="0.75"')
            + rounded(436, 20, 10, "none", f'stroke="{RIM}" stroke-width="2" stroke-opacity="0.5"'))


def slider_fill():
    return rounded(436, 20, 10, "url(#fill)") + rounded(420, 5, 2.5, "#ffffff", 'opacity="0.5" transform="translate(0,-4)"')


def slider_handle(hi):
    parts = []
    if hi:
        parts.append(circle((0, 0), 34, "url(#glow)"))
    parts.append(circle((0, 0), 24, "url(#knob)"))
    parts.append(circle((0, 0), 24, "none", f'stroke="#ffffff" stroke-width="{3 if hi else 1.5}" '
                                            f'stroke-opacity="{0.95 if hi else 0.6}"'))
    parts.append(circle((-8, -9), 5, "#ffffff", 'opacity="0.9"'))
    return "".join(parts)


def icon_disc(inner):
    return (circle((0, 0), 44, "url(#glass)") + circle((0, 0), 44, "none",
            f'stroke="{RIM}" stroke-width="2.5" stroke-opacity="0.6"') + inner)


ICONS = {
    "pause_icon": ('<rect x="-17" y="-20" width="11" height="40" rx="5.5" fill="#eefaff"/>'
                   '<rect x="6" y="-20" width="11" height="40" rx="5.5" fill="#eefaff"/>',
                   "Pause button (top corner during play)."),
    "icon_resume": ('<path d="M-10,-20 Q-14,-20 -14,-15 L-14,15 Q-14,20 -10,20 L19,3 Q22,0 19,-3 Z" '
                    'fill="#eefaff"/>', "Resume / play."),
    "icon_options": ("", "Options (gear)."),
    "icon_language": ("", "Language (globe)."),
    "icon_back": ('<path d="M18,0 L-14,0 M-2,-13 L-15,0 L-2,13" fill="none" stroke="#eefaff" '
                  'stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>', "Back (answers \"Cancel\")."),
    "icon_restart": ("", "Restart from the ending screen."),
    "icon_link": ("", "Web link on the ending screen."),
}


def gear():
    pts = []
    for i in range(16):
        r = 22 if i % 2 == 0 else 16
        for da in (-7, 7):
            pts.append(polar(r, i * 22.5 + da))
    d = "M" + " L".join(pt(p) for p in pts) + " Z"
    return path(d, "#eefaff") + circle((0, 0), 7.5, GLASS)


def globe():
    return (circle((0, 0), 21, "none", 'stroke="#eefaff" stroke-width="4.5"')
            + ellipse((0, 0), 9, 21, "none", 'stroke="#eefaff" stroke-width="3.5"')
            + '<path d="M-21,0 L21,0 M-17,-11 L17,-11 M-17,11 L17,11" stroke="#eefaff" stroke-width="3"/>')


def restart():
    a0, a1 = polar(19, -60), polar(19, 230)
    return (f'<path d="M{pt(a0)} A19,19 0 1 1 {pt(a1)}" fill="none" stroke="#eefaff" stroke-width="6" '
            f'stroke-linecap="round"/>'
            + path(f"M{pt(polar(27, -50))} L{pt(polar(11, -50))} L{pt(polar(21, -88))} Z", "#eefaff",
                   'stroke="#eefaff" stroke-width="3" stroke-linejoin="round"'))


def link():
    return ('<path d="M-4,-14 L-15,-14 Q-20,-14 -20,-9 L-20,15 Q-20,20 -15,20 L9,20 Q14,20 14,15 L14,4" '
            'fill="none" stroke="#eefaff" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>'
            '<path d="M2,-20 L20,-20 L20,-2 M20,-20 L-2,2" fill="none" stroke="#eefaff" stroke-width="5" '
            'stroke-linecap="round" stroke-linejoin="round"/>')


def touch_hint(i):
    """A fingertip pressing the water and the ripple it makes: "touch to swim"."""
    t = i / 4
    parts = []
    for k in range(2):
        tt = (t + k * 0.5) % 1.0
        parts.append(circle((0, 0), 24 + 80 * tt, "none",
                            f'stroke="#dff7ff" stroke-width="{fmt(4 - 3 * tt)}" stroke-opacity="{fmt(0.8 * (1 - tt))}"'))
    press = 1 - 0.12 * math.sin(t * 2 * math.pi)
    parts.append(circle((0, 0), 22 * press, "url(#glow)"))
    parts.append(circle((0, 0), 14 * press, "#eefaff", 'opacity="0.9"'))
    tip = (4, 4 - 8 * (1 - press) * 4)
    knuckle = (34, -54)
    finger = (path(capsule(tip, knuckle, 26, 34), "#eefaff", 'opacity="0.9"')
              + path(capsule((knuckle[0] - 4, knuckle[1] + 6), (62, -92), 40, 48), "#eefaff",
                     'opacity="0.9"')
              + ellipse((tip[0] + 6, tip[1] - 10), 7, 9, "#bfe8ff", 'opacity="0.8"', angle=-35))
    parts.append(finger)
    return "".join(parts)


def headphones():
    band = ('<path d="M-88,20 Q-92,-90 0,-92 Q92,-90 88,20" fill="none" stroke="#eefaff" '
            'stroke-width="14" stroke-linecap="round"/>')
    cups = ""
    for s in (-1, 1):
        cups += (f'<rect x="{fmt(s * 88 - 24)}" y="0" width="48" height="84" rx="22" fill="#eefaff"/>'
                 f'<rect x="{fmt(s * 88 - 12 - s * 6)}" y="14" width="24" height="56" rx="11" fill="#7fbfd8" opacity="0.6"/>')
    notes = ""
    for k in range(3):
        r = 18 + k * 16
        notes += (f'<path d="M{pt(polar(r, -40, (0, 50)))} A{r},{r} 0 0 1 {pt(polar(r, 40, (0, 50)))}" '
                  f'fill="none" stroke="#bfe8ff" stroke-width="4" stroke-linecap="round" '
                  f'stroke-opacity="{fmt(0.9 - 0.25 * k)}" transform="rotate(90 0 50)"/>')
    return circle((0, 0), 125, "url(#glow)", 'opacity="0.5"') + band + cups + notes


def brightness_check():
    """Steps from black to dark blue with a jellyfish drawn barely above black:
    the player raises the brightness until the jellyfish can just be made out."""
    w, h = 560, 320
    parts = [f'<rect x="{-w / 2}" y="{-h / 2}" width="{w}" height="{h}" rx="24" fill="#000000"/>']
    steps = ["#000000", "#04070b", "#080e15", "#0c1520", "#111d2b", "#172638", "#1f3247", "#2a4159"]
    sw = (w - 40) / len(steps)
    for k, c in enumerate(steps):
        parts.append(f'<rect x="{fmt(-w / 2 + 20 + k * sw)}" y="{fmt(h / 2 - 70)}" width="{fmt(sw)}" '
                     f'height="50" fill="{c}"/>')
    bell = ("M-60,0 C-62,-44 -30,-64 0,-64 C30,-64 62,-44 60,0 Q50,8 40,0 Q30,8 20,0 Q10,8 0,0 "
            "Q-10,8 -20,0 Q-30,8 -40,0 Q-50,8 -60,0 Z")
    parts.append(f'<g transform="translate(0,-10)">{path(bell, "#0a0f16")}')
    for k in range(6):
        x = -45 + k * 18
        parts.append(smooth_line([(x, 4), (x + 6, 40), (x - 4, 70)], "#0a0f16", 4))
    parts.append("</g>")
    parts.append(circle((190, -80), 26, "#d8f4ff"))
    parts.append(circle((190, -80), 26, "url(#glow)"))
    return "".join(parts)


def fade_wipe_edge():
    """Leading edge of the rotating fade's cover: a wave with bubbles breaking off it,
    under the cover's body. The body, a black square of 2560 px whose bottom edge is
    y = 0 here, is a plain rectangle without art (as a picture it took a whole atlas
    page); the edge reaches 10 px up into it so that the two meet without a seam."""
    S = 2560
    wave = [(0, 0)]
    for i in range(1, 41):
        x = i * S / 40
        wave.append((x, 42 + 25 * math.sin(i * 1.3) + 15 * math.sin(i * 0.45)))
    d = "M0,0 L0,-20 L2560,-20 L2560," + fmt(wave[-1][1]) + " " + \
        " ".join("L" + pt(p) for p in reversed(wave[1:-1])) + " Z"
    parts = [path(d, "#000000")]
    for k in range(24):
        x = 80 + k * 104
        parts.append(circle((x, 112 + 16 * math.sin(k * 2.1)), 8 + 6 * abs(math.sin(k * 1.7)), "#000000"))
    return "".join(parts)


STROKES = {
    "D": ("M0,0 L0,60 M0,0 L14,0 Q40,0 40,30 Q40,60 14,60 L0,60", 40),
    "E": ("M34,0 L0,0 L0,60 L34,60 M0,30 L26,30", 34),
    "P": ("M0,60 L0,0 L20,0 Q38,0 38,16 Q38,32 20,32 L0,32", 38),
    "B": ("M0,0 L0,60 L22,60 Q40,60 40,44 Q40,30 20,30 L0,30 M0,0 L18,0 Q34,0 34,15 Q34,30 18,30", 40),
    "R": ("M0,60 L0,0 L20,0 Q38,0 38,16 Q38,32 20,32 L0,32 M18,32 L38,60", 38),
    "A": ("M0,60 L20,0 L40,60 M8,38 L32,38", 40),
    "T": ("M0,0 L40,0 M20,0 L20,60", 40),
    "H": ("M0,0 L0,60 M40,0 L40,60 M0,30 L40,30", 40),
}


def lettering(text, scale, width, colour, gap=16):
    total = sum(STROKES[c][1] + gap for c in text) - gap
    x = -total / 2
    out = []
    for c in text:
        d, w = STROKES[c]
        out.append(f'<path transform="translate({fmt(x * scale)},{fmt(-30 * scale)}) scale({fmt(scale)})" '
                   f'd="{d}" fill="none" stroke="{colour}" stroke-width="{fmt(width / scale)}" '
                   f'stroke-linecap="round" stroke-linejoin="round"/>')
        x += w + gap
    return "".join(out)


def game_logo():
    parts = [ellipse((0, 10), 300, 130, "url(#glow)", 'opacity="0.6"')]
    deep = lettering("DEEP", 1.7, 16, "url(#logo)", gap=18)
    breath = lettering("BREATH", 1.05, 11, "url(#logodeep)", gap=16)
    parts.append(f'<g transform="translate(0,-46)" filter="url(#wide)" opacity="0.55">{deep}</g>')
    parts.append(f'<g transform="translate(0,-46)">{deep}</g>')
    parts.append(f'<g transform="translate(0,62)">{breath}</g>')
    parts.append(smooth_line([(-250, 112), (-170, 104), (-90, 114), (0, 104), (90, 114),
                              (170, 104), (250, 112)], "#bfe8ff", 3, 'opacity="0.7"'))
    for c, r in (((205, -118), 14), ((232, -150), 9), ((190, -160), 6), ((252, -176), 5),
                 ((-228, -132), 7), ((-246, -158), 4)):
        parts.append(circle(c, r, "url(#bubble)"))
    return "".join(parts)


def studio_logo():
    """The studio's mark (no lettering: the name is set as text by the splash)."""
    parts = [circle((0, 0), 200, "url(#glow)", 'opacity="0.5"'),
             circle((0, 0), 150, "none", 'stroke="#dff7ff" stroke-width="10"'),
             circle((0, 0), 132, "none", 'stroke="#dff7ff" stroke-width="2.5" stroke-opacity="0.5"')]
    drop = "M0,-105 Q62,-20 62,30 Q62,92 0,92 Q-62,92 -62,30 Q-62,-20 0,-105 Z"
    parts.append(path(drop, "url(#logodeep)"))
    parts.append(f'<path d="M-62,36 Q-31,14 0,36 Q31,58 62,36" fill="none" stroke="#0c2a44" '
                 f'stroke-width="9" stroke-linecap="round"/>')
    parts.append(ellipse((-24, -4), 12, 22, "#ffffff", 'opacity="0.75"', angle=24))
    for c, r in (((92, -96), 16), ((118, -132), 10), ((80, -140), 6)):
        parts.append(circle(c, r, "url(#bubble)"))
    return "".join(parts)


def app_icon():
    face = head_face("open", look=(0.2, -0.4))
    parts = ['<rect x="-256" y="-256" width="512" height="512" rx="96" fill="url(#iconbg)"/>',
             circle((0, 40), 230, "url(#glow)", 'opacity="0.55"'),
             f'<g transform="translate(-10,70) scale(6.2)" filter="url(#t)">{face}</g>']
    for c, r in (((140, -120), 46), ((90, -190), 24), ((176, -200), 14)):
        parts.append(circle(c, r, "url(#bubble)"))
    return "".join(parts)


# Drawn for menus the scene does not build (its buttons take their looks from tints and
# carry texts, not icons or ripples; its logo screen shows the game's logo): kept as art, left
# out of the atlas pages (memory the game would hold for nothing) until the scene uses them.
UNUSED = {"ui/button_highlighted", "ui/button_pressed", "ui/slider_handle_highlighted", "logo/studio_logo",
          "ui/icon_resume", "ui/icon_options", "ui/icon_language", "ui/icon_back", "ui/icon_restart",
          "ui/icon_link"} | {f"ui/button_rings_{i:02d}" for i in range(4)}


def render(art):
    d = defs()
    for state in ("normal", "highlighted", "pressed"):
        key = f"ui/button_{state}"
        art.sprite(key, 440, 104, button(state), d, note=(
            f"Menu button, {state}. Nine-slice: keep the 52 px round ends (see slice)."),
            extra={"slice": [52, 52, 52, 52]}, atlas=key not in UNUSED)
    keys = []
    for i in range(4):
        key = f"ui/button_rings_{i:02d}"
        art.sprite(key, 560, 190, button_rings(i), d, note=(
            "Ripples behind a selected button (RingsButton \"Selected\"); centred on the button."),
            atlas=key not in UNUSED)
        keys.append(key)
    art.animation("button_rings", keys, 6, True, "Selected-button ripples.")
    art.sprite("ui/panel", 600, 800, panel(), d, note="Menu panel backdrop. Nine-slice 48 px.",
               extra={"slice": [48, 48, 48, 48]})
    art.sprite("ui/slider_track", 440, 28, slider_track(), d, note="Slider track (brightness). Nine-slice 14 px.",
               extra={"slice": [14, 14, 14, 14]})
    art.sprite("ui/slider_fill", 440, 28, slider_fill(), d, note="Slider fill, cut to the value. Nine-slice 14 px.",
               extra={"slice": [14, 14, 14, 14]})
    art.sprite("ui/slider_handle", 72, 72, slider_handle(False), d, note="Slider knob: a bubble.")
    art.sprite("ui/slider_handle_highlighted", 72, 72, slider_handle(True), d,
               note="Slider knob while selected.", atlas="ui/slider_handle_highlighted" not in UNUSED)
    for name, (inner, note) in ICONS.items():
        inner = {"icon_options": gear, "icon_language": globe, "icon_restart": restart,
                 "icon_link": link}.get(name, lambda: inner)()
        art.sprite(f"ui/{name}", 96, 96, icon_disc(inner), d, note=note + " 96 px round icon.",
                   atlas=f"ui/{name}" not in UNUSED)
    keys = []
    for i in range(4):
        key = f"ui/touch_hint_{i:02d}"
        art.sprite(key, 240, 240, touch_hint(i), d, note=(
            "Touch-area hint: a fingertip pressing the water; the ripple's centre is the pivot."))
        keys.append(key)
    art.animation("touch_hint", keys, 6, True, "Touch to swim hint.")
    art.sprite("ui/headphones_icon", 260, 260, headphones(), d, note=(
        "Headphones notice on the first splash screen."))
    art.sprite("ui/brightness_check", 560, 320, brightness_check(), d, note=(
        "Brightness screen picture: steps from black and a jellyfish drawn barely above black;"
        " raise the brightness until it can just be seen. Own colours; not tinted."))
    art.sprite("ui/fade_wipe_edge", 2560, 160, fade_wipe_edge(), d, (0.0, 150 / 160), note=(
        "Leading edge of the rotating fade's cover (\"Rotator\"), below the cover's body: a plain"
        " black 2560 px square without art whose bottom edge is the pivot's line; the edge's top"
        " 10 px overlap it. 0 degrees covers the screen; 90 degrees counter-clockwise is clear"
        " (fadeMaxRot 90). Black; the wavy bubbly edge leads."))
    art.sprite("logo/game_logo", 640, 400, game_logo(), d, note=(
        "Game logo \"DEEP BREATH\" for the splash and the brightness screen (brightnessLogo)."))
    art.sprite("logo/studio_logo", 440, 440, studio_logo(), d, note=(
        "Studio mark for the logo screen (KLVLogo); the studio name is set as text beside it."),
        atlas="logo/studio_logo" not in UNUSED)
    icon_defs = d + skin_defs() + ('<filter id="t"><feColorMatrix type="matrix" '
                                   'values="0.62 0 0 0 0 0 0.9 0 0 0 0 0 0.45 0 0 0 0 0 1 0"/></filter>')
    art.sprite("ui/app_icon", 512, 512, app_icon(), icon_defs, note=(
        "App icon, 512 px (rasterise smaller sizes from it): a frog head and bubbles."), atlas=False)
