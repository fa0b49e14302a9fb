"""Stand-in product pictures for the demo catalog: a sky, a sun, two ridges of
hills, the ground (or water) with a strip, and the product's aircraft drawn as
a side view in the product's colour, all as vector shapes handed to
ImageMagick's drawing language, so the pictures are smooth and compress well.

Everything is drawn from a seed (the product key and the picture's place), so
the same catalog always gives the same pictures.
"""
import math
import random
import subprocess

# Sky top, sky at the horizon, sun colour, light on the ground (0..1).
SKIES = [
    ("#1d3a6e", "#9cc4e8", "#fff6d8", 1.0),   # clear noon
    ("#2a2f5e", "#f2a66a", "#ffd38a", 0.75),  # golden hour
    ("#14203d", "#d8707a", "#ffb38a", 0.55),  # dusk
    ("#3a5f8f", "#d9e6ef", "#ffffff", 0.9),   # hazy morning
    ("#0b1428", "#3a4f7a", "#e8ecff", 0.35),  # blue hour
]


def hex_rgb(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def rgb_hex(rgb):
    return "#" + "".join(f"{max(0, min(255, int(round(c)))):02x}" for c in rgb)


def rgba(rgb, alpha):
    r, g, b = (max(0, min(255, int(round(c)))) for c in rgb)
    return f"rgba({r},{g},{b},{alpha:.3f})"


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def shade(rgb, f):
    return tuple(c * f for c in rgb)


class Canvas:
    """Collects drawing commands in pixel coordinates."""

    def __init__(self, width, height):
        self.w, self.h = width, height
        self.cmds = []

    # Opacity goes into the colour: a repeated "fill-opacity" compounds in ImageMagick 6.
    def fill(self, colour, opacity=1.0):
        self.cmds.append(f"fill '{rgba(colour, opacity)}' stroke none")

    def polygon(self, points, colour, opacity=1.0):
        self.fill(colour, opacity)
        self.cmds.append("polygon " + " ".join(f"{x:.1f},{y:.1f}" for x, y in points))

    def ellipse(self, cx, cy, rx, ry, colour, opacity=1.0):
        self.fill(colour, opacity)
        self.cmds.append(f"ellipse {cx:.1f},{cy:.1f} {rx:.1f},{ry:.1f} 0,360")

    def line(self, a, b, colour, width, opacity=1.0):
        self.cmds.append(
            f"fill none stroke '{rgba(colour, opacity)}' stroke-width {width:.2f} "
            f"line {a[0]:.1f},{a[1]:.1f} {b[0]:.1f},{b[1]:.1f}")

    def mvg(self):
        return "\n".join(self.cmds)


def ridge(rng, width, base, height, roughness, steps=16):
    """A hill line across the picture by midpoint displacement."""
    ys = [0.0] * (steps + 1)
    ys[0], ys[steps] = rng.uniform(-1, 1), rng.uniform(-1, 1)
    span, scale = steps, 1.0
    while span > 1:
        half = span // 2
        for i in range(half, steps, span):
            ys[i] = (ys[i - half] + ys[i + half]) / 2 + rng.uniform(-scale, scale)
        span, scale = half, scale * roughness
    low, high = min(ys), max(ys)
    return [(width * i / steps, base - height * (y - low) / ((high - low) or 1)) for i, y in enumerate(ys)]


# Side views, nose to the right, x 0..1 along the length, y down.
FUSELAGE = [(0.0, -0.07), (0.1, -0.045), (0.68, -0.05), (0.86, -0.04), (0.97, -0.012), (1.0, 0.01), (0.95, 0.035),
            (0.7, 0.05), (0.2, 0.035), (0.02, 0.0)]
WIDE_FUSELAGE = [(0.0, -0.07), (0.12, -0.06), (0.7, -0.065), (0.84, -0.085), (0.93, -0.06), (0.99, -0.02),
                 (1.0, 0.01), (0.96, 0.045), (0.75, 0.06), (0.2, 0.05), (0.02, 0.0)]
FIN = [(0.0, -0.07), (0.04, -0.25), (0.11, -0.25), (0.19, -0.05)]
HELI_BODY = [(0.38, -0.09), (0.62, -0.13), (0.8, -0.11), (0.93, -0.04), (0.95, 0.03), (0.86, 0.09), (0.55, 0.1),
             (0.42, 0.06), (0.36, 0.0)]
HELI_BOOM = [(0.0, -0.06), (0.4, -0.03), (0.4, 0.02), (0.0, -0.03)]
HELI_FIN = [(0.0, -0.05), (0.03, -0.16), (0.07, -0.16), (0.08, -0.04)]


def kind_of(product):
    words = (product.get("subtitle") or "").lower() + " " + product.get("type", "")
    for word, kind in (("helicopter", "heli"), ("biplane", "biplane"), ("widebody", "airliner"),
                       ("amphib", "amphibian"), ("twin", "twin"), ("seaplane", "seaplane base"),
                       ("scenery", "airfield"), ("asset", "hangars")):
        if word in words:
            return kind
    return "single"


def draw_aircraft(c, kind, colour, x, y, length, angle, light):
    """The aircraft of `kind`, its nose at the right, centred on (x, y)."""
    cos, sin = math.cos(angle), math.sin(angle)

    def place(points, ox=0.0, oy=0.0):
        out = []
        for px, py in points:
            px, py = (px - 0.5 + ox) * length, (py + oy) * length
            out.append((x + px * cos - py * sin, y + px * sin + py * cos))
        return out

    def at(px, py):
        return place([(px, py)])[0]

    body = mix((236, 238, 242), (120, 128, 140), 1 - light)
    belly = shade(body, 0.72)
    paint = shade(colour, 0.55 + 0.45 * light)
    glass = (30, 40, 58)
    if kind == "heli":
        c.polygon(place(HELI_BOOM), body)
        c.polygon(place(HELI_FIN), paint)
        c.polygon(place(HELI_BODY), body)
        c.polygon(place([(0.4, 0.02), (0.9, 0.0), (0.93, 0.04), (0.86, 0.09), (0.55, 0.1), (0.42, 0.06)]), paint)
        c.polygon(place([(0.74, -0.1), (0.84, -0.095), (0.92, -0.04), (0.78, -0.035)]), glass, 0.9)
        c.line(at(0.5, 0.14), at(0.88, 0.14), belly, length * 0.012)
        c.line(at(0.56, 0.1), at(0.56, 0.14), belly, length * 0.008)
        c.line(at(0.8, 0.09), at(0.8, 0.14), belly, length * 0.008)
        c.line(at(0.62, -0.14), at(0.62, -0.17), belly, length * 0.014)
        c.ellipse(*at(0.62, -0.175), length * 0.62, length * 0.012, (40, 44, 52), 0.55)
        c.ellipse(*at(0.03, -0.1), length * 0.008, length * 0.07, (40, 44, 52), 0.4)
        return
    wide = kind == "airliner"
    hull = WIDE_FUSELAGE if wide else FUSELAGE
    if kind in ("amphibian",):
        for dx in (0.0,):
            c.polygon(place([(0.3, 0.1), (0.78, 0.1), (0.86, 0.125), (0.78, 0.15), (0.34, 0.14)], dx), belly)
        c.line(at(0.42, 0.04), at(0.44, 0.1), belly, length * 0.008)
        c.line(at(0.66, 0.045), at(0.64, 0.1), belly, length * 0.008)
    c.polygon(place(FIN), paint)
    c.polygon(place([(0.02, -0.02), (0.2, -0.025), (0.2, -0.005), (0.04, 0.0)]), belly)  # stabiliser
    c.polygon(place(hull), body)
    c.polygon(place([(0.12, 0.005), (0.9, 0.0), (0.97, 0.02), (0.95, 0.035), (0.7, 0.05), (0.2, 0.035)]), belly)
    c.polygon(place([(0.1, -0.02), (0.9, -0.018), (0.9, -0.003), (0.1, -0.005)]), paint)  # cheat line
    if wide:
        for i in range(16):
            wx = 0.22 + i * 0.038
            c.ellipse(*at(wx, -0.032), length * 0.006, length * 0.008, glass, 0.85)
        c.polygon(place([(0.9, -0.05), (0.955, -0.035), (0.95, -0.025), (0.9, -0.03)]), glass)
        for ox in (0.0, 0.1):
            c.ellipse(*at(0.5 + ox, 0.075), length * 0.045, length * 0.02, belly)
            c.ellipse(*at(0.545 + ox, 0.075), length * 0.006, length * 0.017, glass)
        c.ellipse(*at(0.53, 0.035), length * 0.17, length * 0.012, shade(belly, 0.85))
        return
    high_wing = kind in ("single", "amphibian")
    c.polygon(place([(0.64, -0.048), (0.8, -0.045), (0.88, -0.03), (0.7, -0.03)]), glass, 0.95)
    for i in range(3):
        c.ellipse(*at(0.44 + i * 0.07, -0.022), length * 0.018, length * 0.011, glass, 0.85)
    if kind == "biplane":
        c.ellipse(*at(0.62, -0.13), length * 0.16, length * 0.014, paint)
        c.ellipse(*at(0.6, 0.04), length * 0.15, length * 0.013, paint)
        for sx in (0.52, 0.7):
            c.line(at(sx, -0.12), at(sx - 0.02, 0.035), belly, length * 0.006)
        c.line(at(0.55, 0.05), at(0.6, 0.12), belly, length * 0.008)
        c.ellipse(*at(0.6, 0.125), length * 0.025, length * 0.025, (35, 35, 40))
    else:
        wy = -0.055 if high_wing else 0.03
        c.ellipse(*at(0.6, wy), length * 0.17, length * 0.014, shade(paint, 0.9))
        if kind == "twin":
            c.ellipse(*at(0.66, 0.012), length * 0.07, length * 0.022, body)
            c.ellipse(*at(0.735, 0.012), length * 0.006, length * 0.06, (40, 44, 52), 0.35)
    c.ellipse(*at(1.005, 0.01), length * 0.006, length * 0.09, (40, 44, 52), 0.35)  # propeller disc


def draw_scene(product, index, role, width, height):
    """The MVG program and the sky gradient of one picture."""
    key = f"{product['slug']}/{role}/{index}"
    rng = random.Random(key)
    sky_top, sky_low, sun, light = SKIES[(index + len(product["slug"])) % len(SKIES)]
    sky_top, sky_low, sun = hex_rgb(sky_top), hex_rgb(sky_low), hex_rgb(sun)
    colour = hex_rgb(product.get("color") or "#808080")
    kind = kind_of(product)
    c = Canvas(width, height)
    w, h = width, height
    horizon = h * rng.uniform(0.58, 0.7)
    sun_x, sun_y = w * rng.uniform(0.15, 0.85), horizon * rng.uniform(0.35, 0.8)
    for r, a in ((0.3, 0.06), (0.16, 0.09), (0.09, 0.14)):
        c.ellipse(sun_x, sun_y, h * r, h * r, sun, a)
    c.ellipse(sun_x, sun_y, h * 0.06, h * 0.06, sun, 0.95)
    for _ in range(rng.randint(2, 5)):
        cx, cy = w * rng.uniform(-0.1, 1.1), horizon * rng.uniform(0.2, 0.75)
        for k in range(3):
            c.ellipse(cx + k * h * 0.09, cy - k % 2 * h * 0.02, h * rng.uniform(0.12, 0.22), h * 0.035,
                      mix(sky_low, (255, 255, 255), 0.6), 0.35)
    haze = mix(sky_low, sky_top, 0.25)
    ground = mix(shade(colour, 0.6), (96, 124, 72), 0.6)
    far = mix(haze, ground, 0.35)
    near = mix(haze, ground, 0.7)
    c.polygon(ridge(rng, w, horizon - h * 0.02, h * 0.16, 0.55) + [(w, horizon + 2), (0, horizon + 2)], far)
    c.polygon(ridge(rng, w, horizon + h * 0.01, h * 0.08, 0.5) + [(w, horizon + 4), (0, horizon + 4)], near)
    water = kind in ("amphibian", "seaplane base")
    floor = mix((40, 80, 110), sky_low, 0.3) if water else shade(ground, 0.55 + 0.45 * light)
    c.polygon([(0, horizon), (w, horizon), (w, h), (0, h)], floor)
    for k in range(7):  # fields or ripples, darker toward the viewer
        y0 = horizon + (h - horizon) * (k / 7) ** 1.6
        band = (h - horizon) * 0.06 * (1 + k / 3)
        c.polygon([(0, y0), (w, y0), (w, y0 + band), (0, y0 + band)],
                  (255, 255, 255) if water else (0, 0, 0), 0.04 if water else 0.035)
    strip_x = w * rng.uniform(0.3, 0.7)
    if water:
        c.polygon([(strip_x - w * 0.01, horizon), (strip_x + w * 0.01, horizon),
                   (strip_x + w * 0.2, h), (strip_x - w * 0.2, h)], sun, 0.12)
    else:
        tarmac = (150, 140, 110) if kind == "airfield" else (70, 72, 78)
        c.polygon([(strip_x - w * 0.012, horizon), (strip_x + w * 0.012, horizon),
                   (strip_x + w * 0.16, h), (strip_x - w * 0.16, h)], shade(tarmac, 0.6 + 0.4 * light))
        if kind != "airfield":
            for k in range(9):
                t0, t1 = (k / 9) ** 1.8, ((k + 0.45) / 9) ** 1.8
                y0, y1 = horizon + (h - horizon) * t0, horizon + (h - horizon) * t1
                half0, half1 = w * 0.0015 * (1 + 8 * t0), w * 0.0015 * (1 + 8 * t1)
                c.polygon([(strip_x - half0, y0), (strip_x + half0, y0), (strip_x + half1, y1),
                           (strip_x - half1, y1)], (235, 235, 225), 0.8)
    if kind == "hangars" or kind == "airfield" or kind == "seaplane base":
        for k in range(rng.randint(3, 5)):
            bx = w * (0.08 + 0.2 * k + rng.uniform(-0.03, 0.03))
            bw, bh = w * rng.uniform(0.08, 0.14), h * rng.uniform(0.06, 0.12)
            roof = shade(colour, 0.5 + 0.5 * light) if k % 2 == 0 else (170, 172, 176)
            c.polygon([(bx, horizon), (bx, horizon - bh), (bx + bw * 0.5, horizon - bh * 1.35),
                       (bx + bw, horizon - bh), (bx + bw, horizon)], shade(roof, 0.9))
            c.polygon([(bx + bw * 0.2, horizon), (bx + bw * 0.2, horizon - bh * 0.6),
                       (bx + bw * 0.8, horizon - bh * 0.6), (bx + bw * 0.8, horizon)], (30, 32, 36), 0.8)
        if kind == "hangars":
            draw_aircraft(c, "single", colour, w * 0.62, horizon + h * 0.12, w * 0.3, 0.0, light)
        elif kind == "seaplane base":
            c.polygon([(0, horizon + h * 0.05), (w * 0.5, horizon + h * 0.04),
                       (w * 0.5, horizon + h * 0.055), (0, horizon + h * 0.07)], (120, 96, 70))
        else:
            c.line((w * 0.1, horizon + h * 0.02), (w * 0.1, horizon - h * 0.1), (220, 220, 220), w * 0.003)
            c.polygon([(w * 0.1, horizon - h * 0.1), (w * 0.15, horizon - h * 0.09), (w * 0.1, horizon - h * 0.08)],
                      (240, 120, 40))
    else:
        flying = role == "hero" or index % 2 == 0
        length = w * (0.55 if role == "cover" else rng.uniform(0.45, 0.6))
        if kind == "heli":
            length *= 0.8
        if flying:
            ax, ay = w * rng.uniform(0.45, 0.6), h * rng.uniform(0.35, 0.48)
            angle = rng.uniform(-0.12, 0.06)
        else:
            ax, ay = strip_x + w * rng.uniform(-0.05, 0.05), horizon + h * 0.16
            angle = 0.0
            c.ellipse(ax, ay + length * 0.13, length * 0.4, length * 0.02, (0, 0, 0), 0.35)
        draw_aircraft(c, kind, colour, ax, ay, length, angle, light)
    # A light fall-off at the edges, as a lens gives.
    c.polygon([(0, h * 0.82), (w, h * 0.82), (w, h), (0, h)], (0, 0, 0), 0.12)
    return c.mvg(), rgb_hex(sky_top), rgb_hex(sky_low)


def render(product, index, role, width, height, target, convert, quality):
    mvg, top, low = draw_scene(product, index, role, width, height)
    target.parent.mkdir(parents=True, exist_ok=True)
    # The program goes in as an argument: the usual security policy refuses "@file" there.
    subprocess.run([convert, "-size", f"{width}x{height}", f"gradient:{top}-{low}", "-draw", mvg, "-strip",
                    "-quality", str(quality), str(target)], check=True)
