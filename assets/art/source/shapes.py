"""Geometry helpers for the art generator: smooth closed blobs, tapered tubes
(limbs, tentacles, weeds) and small SVG snippets.

All coordinates are SVG pixels (y grows downwards). Every sprite is drawn in a
frame centred on its pivot unless the sprite says otherwise.
"""
import math
import random


def fmt(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pt(p):
    return f"{fmt(p[0])},{fmt(p[1])}"


def lerp(a, b, t):
    return a + (b - a) * t




def polar(r, deg, centre=(0.0, 0.0)):
    a = math.radians(deg)
    return (centre[0] + r * math.cos(a), centre[1] + r * math.sin(a))


def blob(points, closed=True):
    """Smooth path through the points (Catmull-Rom turned into cubic Beziers)."""
    n = len(points)
    if n < 3:
        return "M" + " L".join(pt(p) for p in points)
    d = [f"M{pt(points[0])}"]
    last = n if closed else n - 1
    for i in range(last):
        p0 = points[(i - 1) % n] if (closed or i > 0) else points[0]
        p1 = points[i % n]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if (closed or i + 2 < n) else points[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d.append(f"C{pt(c1)} {pt(c2)} {pt(p2)}")
    if closed:
        d.append("Z")
    return " ".join(d)


def _catmull_samples(points, per_segment):
    pts = [points[0]] + list(points) + [points[-1]]
    out = []
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        for s in range(per_segment):
            t = s / per_segment
            t2, t3 = t * t, t * t * t
            x = 0.5 * ((2 * p1[0]) + (-p0[0] + p2[0]) * t
                       + (2 * p0[0] - 5 * p1[0] + 4 * p2[0] - p3[0]) * t2
                       + (-p0[0] + 3 * p1[0] - 3 * p2[0] + p3[0]) * t3)
            y = 0.5 * ((2 * p1[1]) + (-p0[1] + p2[1]) * t
                       + (2 * p0[1] - 5 * p1[1] + 4 * p2[1] - p3[1]) * t2
                       + (-p0[1] + 3 * p1[1] - 3 * p2[1] + p3[1]) * t3)
            out.append((x, y))
    out.append(points[-1])
    return out


def tube(points, widths, per_segment=8, round_start=True, round_end=True):
    """Outline of a tapered tube along a smooth centre line.

    widths gives the full width at each control point; it is interpolated
    along the samples. Ends are rounded unless told otherwise.
    """
    c = _catmull_samples(points, per_segment)
    n = len(c)
    seg = len(points) - 1
    left, right = [], []
    for i, p in enumerate(c):
        a = c[max(i - 1, 0)]
        b = c[min(i + 1, n - 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        ln = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / ln, dx / ln
        u = i / (n - 1) * seg
        k = min(int(u), seg - 1)
        w = lerp(widths[k], widths[k + 1], u - k) / 2
        left.append((p[0] + nx * w, p[1] + ny * w))
        right.append((p[0] - nx * w, p[1] - ny * w))
    d = "M" + " L".join(pt(p) for p in left)
    d += _cap(c[-1], left[-1], right[-1], round_end)
    d += " L" + " L".join(pt(p) for p in reversed(right))
    d += _cap(c[0], right[0], left[0], round_start)
    return d + " Z"


def _cap(centre, a, b, rounded):
    if not rounded:
        return f" L{pt(b)}"
    r = math.hypot(a[0] - centre[0], a[1] - centre[1])
    if r < 0.05:
        return f" L{pt(b)}"
    return f" A{fmt(r)},{fmt(r)} 0 0 1 {pt(b)}"


def capsule(a, b, wa, wb):
    """Tapered capsule from a (width wa) to b (width wb) with round ends."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    ln = math.hypot(dx, dy) or 1.0
    nx, ny = -dy / ln, dx / ln
    ra, rb = wa / 2, wb / 2
    a1 = (a[0] + nx * ra, a[1] + ny * ra)
    a2 = (a[0] - nx * ra, a[1] - ny * ra)
    b1 = (b[0] + nx * rb, b[1] + ny * rb)
    b2 = (b[0] - nx * rb, b[1] - ny * rb)
    return (f"M{pt(a1)} L{pt(b1)} A{fmt(rb)},{fmt(rb)} 0 0 0 {pt(b2)} L{pt(a2)} "
            f"A{fmt(ra)},{fmt(ra)} 0 0 0 {pt(a1)} Z")



def path(d, fill, extra=""):
    return f'<path d="{d}" fill="{fill}"{(" " + extra) if extra else ""}/>'


def circle(c, r, fill, extra=""):
    return (f'<circle cx="{fmt(c[0])}" cy="{fmt(c[1])}" r="{fmt(r)}" fill="{fill}"'
            f'{(" " + extra) if extra else ""}/>')


def ellipse(c, rx, ry, fill, extra="", angle=0.0):
    tr = f' transform="rotate({fmt(angle)} {pt(c)})"' if angle else ""
    return (f'<ellipse cx="{fmt(c[0])}" cy="{fmt(c[1])}" rx="{fmt(rx)}" ry="{fmt(ry)}" '
            f'fill="{fill}"{tr}{(" " + extra) if extra else ""}/>')


def line(points, stroke, width, extra=""):
    return (f'<path d="M{" L".join(pt(p) for p in points)}" fill="none" stroke="{stroke}" '
            f'stroke-width="{fmt(width)}" stroke-linecap="round" stroke-linejoin="round"'
            f'{(" " + extra) if extra else ""}/>')


def smooth_line(points, stroke, width, extra=""):
    return (f'<path d="{blob(points, closed=False)}" fill="none" stroke="{stroke}" '
            f'stroke-width="{fmt(width)}" stroke-linecap="round" stroke-linejoin="round"'
            f'{(" " + extra) if extra else ""}/>')


def radial(gid, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    fxy = ""
    if fx is not None:
        fxy = f' fx="{fmt(fx)}" fy="{fmt(fy)}"'
    s = "".join(f'<stop offset="{fmt(o)}" stop-color="{c}" stop-opacity="{fmt(a)}"/>'
                for o, c, a in stops)
    return f'<radialGradient id="{gid}" cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}"{fxy}>{s}</radialGradient>'


def linear(gid, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(f'<stop offset="{fmt(o)}" stop-color="{c}" stop-opacity="{fmt(a)}"/>'
                for o, c, a in stops)
    return (f'<linearGradient id="{gid}" x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" '
            f'y2="{fmt(y2)}">{s}</linearGradient>')


def blur(fid, sd):
    return (f'<filter id="{fid}" x="-50%" y="-50%" width="200%" height="200%">'
            f'<feGaussianBlur stdDeviation="{fmt(sd)}"/></filter>')



def star(c, r_out, r_in, points, angle=-90.0):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        pts.append(polar(r, angle + i * 180.0 / points, c))
    return "M" + " L".join(pt(p) for p in pts) + " Z"



def bolt(a, b, segments, jitter, seed, fork=0):
    """Points of a lightning bolt from a to b, jittered across its direction.
    fork > 0 adds that many side branches, returned as extra point lists."""
    rng = random.Random(seed)
    dx, dy = b[0] - a[0], b[1] - a[1]
    ln = math.hypot(dx, dy) or 1.0
    nx, ny = -dy / ln, dx / ln
    main = [a]
    for i in range(1, segments):
        t = i / segments
        off = rng.uniform(-jitter, jitter)
        main.append((a[0] + dx * t + nx * off, a[1] + dy * t + ny * off))
    main.append(b)
    branches = []
    for _ in range(fork):
        k = rng.randrange(1, segments)
        start = main[k]
        ang = math.degrees(math.atan2(dy, dx)) + rng.choice((-1, 1)) * rng.uniform(25, 50)
        end = polar(ln * rng.uniform(0.18, 0.32), ang, start)
        branches.append(bolt(start, end, 4, jitter * 0.6, rng.random())[0])
    return [main] + branches
