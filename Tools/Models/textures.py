"""The game's textures, drawn by rule: surfaces the meshes tile (asphalt and road markings, pavement, grass,
brick, roof tiles, corrugated metal, concrete, plastics, wood, bark, leaves, glass, hazard stripes) and the
pictures the screens show (the waste-type and container icons, portraits, test images)."""
import math

import help_pictures
import hud_pictures
import glyphs
import region_art
import vehicle_art
from png import hash01, value_noise, write_png

S = 128  # surface textures are S x S and tile


def clamp(v):
    return max(0, min(255, int(v)))


def surface(fn, size=S):
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            r, g, b = fn(x, y, size)
            row += bytes((clamp(r), clamp(g), clamp(b)))
        rows.append(row)
    return write_png(size, size, rows)


def grain(x, y, n, scale, seed):
    return value_noise(x * scale / n * 8, y * scale / n * 8, 8 * scale, seed)


def asphalt(x, y, n):
    v = 62 + 26 * grain(x, y, n, 4, 1) + 18 * hash01(x, y, 2)
    return v, v, v + 4


def road(x, y, n, dual=False):
    # U (x) runs along the road, V (y) across it: edge lines near both sides, a dashed centre line.
    r, g, b = asphalt(x, y, n)
    v = y / n
    edge = 0.045 < v < 0.07 or 0.93 < v < 0.955
    centre = abs(v - 0.5) < 0.012 and (x % 64) < 36
    if dual:
        centre = (abs(v - 0.25) < 0.01 or abs(v - 0.75) < 0.01) and (x % 64) < 36
        edge = edge or 0.47 < v < 0.485 or 0.515 < v < 0.53
    if edge or centre:
        w = 225 + 20 * hash01(x, y, 3)
        return w, w, w - 10
    return r, g, b


def pavement(x, y, n):
    joint = (x % 32) < 2 or (y % 32) < 2
    v = 150 + 30 * grain(x, y, n, 2, 4) + 12 * hash01(x // 32, y // 32, 5)
    if joint:
        v -= 45
    return v, v - 4, v - 10


def grass(x, y, n):
    t = grain(x, y, n, 4, 6)
    s = hash01(x, y, 7)
    return 60 + 40 * t, 110 + 50 * t + 25 * s, 40 + 20 * t


def brick(x, y, n):
    row = y // 16
    off = 16 if row % 2 else 0
    mortar = (y % 16) < 2 or ((x + off) % 32) < 2
    if mortar:
        v = 185 + 15 * hash01(x, y, 8)
        return v, v - 5, v - 15
    tone = hash01((x + off) // 32, row, 9)
    return 150 + 40 * tone + 10 * hash01(x, y, 10), 70 + 20 * tone, 50 + 15 * tone


def roof(x, y, n):
    row = y // 16
    off = 8 if row % 2 else 0
    shade = (y % 16) / 16.0
    edge = ((x + off) % 16) < 1
    base = 120 - 50 * shade + 20 * hash01((x + off) // 16, row, 11)
    if edge:
        base -= 30
    return base + 25, base * 0.55, base * 0.45


def corrugated(x, y, n):
    wave = 0.5 + 0.5 * math.cos(x / n * math.pi * 2 * 16)
    v = 140 + 60 * wave + 12 * grain(x, y, n, 3, 12)
    return v * 0.9, v, v * 1.05


def concrete(x, y, n):
    v = 160 + 30 * grain(x, y, n, 3, 13) + 20 * hash01(x, y, 14)
    if (y % 64) < 1 or (x % 64) < 1:
        v -= 35
    return v, v, v - 6


def plastic(x, y, n):
    v = 215 + 25 * grain(x, y, n, 6, 15) + 10 * hash01(x, y, 16)
    return v, v, v


def wood(x, y, n):
    ring = 0.5 + 0.5 * math.sin((y / n * 24 + 3 * grain(x, y, n, 2, 17)) * math.pi)
    return 150 + 50 * ring, 105 + 35 * ring, 60 + 20 * ring


def bark(x, y, n):
    stripe = 0.5 + 0.5 * math.sin((x / n * 12 + 2 * grain(x, y, n, 3, 18)) * math.pi * 2)
    v = 70 + 50 * stripe
    return v * 1.1, v * 0.8, v * 0.55


def leaves(x, y, n):
    t = grain(x, y, n, 5, 19)
    s = hash01(x // 4, y // 4, 20)
    return 45 + 50 * t, 100 + 70 * t + 30 * s, 35 + 25 * t


def metal(x, y, n):
    v = 175 + 40 * grain(x, y, n, 8, 21) + 15 * hash01(x, y // 8, 22)
    return v, v + 3, v + 8


def glass(x, y, n):
    streak = 0.5 + 0.5 * math.sin((x + y) / n * math.pi * 4)
    return 120 + 60 * streak, 160 + 50 * streak, 200 + 40 * streak


def hazard(x, y, n):
    return (235, 190, 20) if ((x + y) // 16) % 2 == 0 else (25, 25, 25)


def stripes(x, y, n):
    return (220, 30, 30) if (x // 32) % 2 == 0 else (240, 240, 240)


def fabric(x, y, n):
    weave = ((x // 2) + (y // 2)) % 2
    v = 200 + 30 * weave + 20 * grain(x, y, n, 4, 23)
    return v, v, v


def rubber(x, y, n):
    tread = (x % 16) < 6
    v = 40 + 15 * hash01(x, y, 24) + (10 if tread else 0)
    return v, v, v


def water(x, y, n):
    t = grain(x, y, n, 4, 25)
    return 40 + 30 * t, 90 + 40 * t, 130 + 40 * t


def soil(x, y, n):
    t = grain(x, y, n, 4, 26)
    return 110 + 40 * t, 85 + 30 * t, 60 + 20 * t


def ground(x, y, n):
    # The open ground round the town: rough grass, greener and browner in broad patches, dry and yellowed
    # here and there, with darker tufts.
    patch = grain(x, y, n, 1, 21)
    t = grain(x, y, n, 4, 22)
    s = hash01(x, y, 23)
    bare = max(0.0, grain(x, y, n, 2, 24) - 0.62) * 2.4
    # Green well above red and blue, even in shadow, so it never reads as grey (smoke, concrete).
    r, g, b = 62 + 22 * patch + 14 * t, 120 + 34 * t + 16 * s - 10 * patch, 38 + 10 * t
    if s > 0.93:
        r, g, b = r * 0.7, g * 0.75, b * 0.7
    return r + (118 - r) * bare, g + (110 - g) * bare, b + (44 - b) * bare


# The surfaces a level lays as materials of its own (the ground slab's "M_Ground").
LEVEL_SURFACES = ["T_Ground"]

SURFACES = {
    "T_Ground": ground,
    "T_Asphalt": asphalt,
    "T_Road": road,
    "T_RoadDual": lambda x, y, n: road(x, y, n, True),
    "T_Pavement": pavement,
    "T_Grass": grass,
    "T_Brick": brick,
    "T_RoofTiles": roof,
    "T_Corrugated": corrugated,
    "T_Concrete": concrete,
    "T_Plastic": plastic,
    "T_Wood": wood,
    "T_Bark": bark,
    "T_Leaves": leaves,
    "T_Metal": metal,
    "T_Glass": glass,
    "T_Hazard": hazard,
    "T_Stripes": stripes,
    "T_Fabric": fabric,
    "T_Rubber": rubber,
    "T_Water": water,
    "T_Soil": soil,
}

# Waste types with their colours and an icon motif (what the icon draws in white over its colour).
WASTE = {
    "MixedWaste": ((90, 90, 90), "bag"),
    "Glass": ((40, 150, 90), "bottle"),
    "Plastic": ((240, 200, 40), "bottle"),
    "Cardboard": ((170, 120, 70), "box"),
    "Metal": ((150, 160, 175), "can"),
    "GreenWaste": ((80, 150, 50), "leaf"),
    "ConstructionWaste": ((200, 110, 50), "brick"),
    "ElectronicWaste": ((60, 110, 200), "plug"),
    "HazardousWaste": ((220, 60, 40), "warning"),
    "Recycling": ((40, 110, 200), "arrows"),
    "FoodWaste": ((130, 90, 50), "apple"),
    "WoodWaste": ((140, 95, 55), "plank"),
    "ChemicalWaste": ((230, 130, 30), "flask"),
    "ToxicWaste": ((120, 200, 40), "skull"),
    "RadioactiveWaste": ((240, 220, 30), "trefoil"),
    "Textiles": ((170, 80, 170), "shirt"),
}


def motif_inside(motif, u, v):
    """Whether the icon point (u, v in -1..1, v down) is inside the motif's white shape."""
    if motif == "bag":
        return u * u + (v - 0.15) ** 2 < 0.35 or (abs(u) < 0.12 and -0.65 < v < -0.3)
    if motif == "bottle":
        return (abs(u) < 0.28 and -0.15 < v < 0.7) or (abs(u) < 0.11 and -0.7 < v <= -0.15)
    if motif == "box":
        return abs(u) < 0.55 and abs(v) < 0.45 and not (abs(v + 0.05) < 0.04 and abs(u) < 0.5)
    if motif == "can":
        return abs(u) < 0.35 and abs(v) < 0.6
    if motif == "leaf":
        return (u * 0.8) ** 2 + (v + u * 0.3) ** 2 * 2.2 < 0.35
    if motif == "brick":
        return abs(v) < 0.3 and abs(u) < 0.65 and not (abs(u) < 0.03 or abs(v) < 0.02)
    if motif == "plug":
        return (abs(u) < 0.35 and -0.2 < v < 0.35) or (abs(abs(u) - 0.18) < 0.06 and -0.6 < v <= -0.2) or (abs(u) < 0.08 and v >= 0.35 and v < 0.75)
    if motif == "warning":
        return v < 0.6 and v > -0.7 and abs(u) < (v + 0.7) * 0.55 and not (abs(u) < 0.07 and (-0.25 < v < 0.2 or 0.3 < v < 0.42))
    if motif == "arrows":
        r = math.hypot(u, v)
        a = math.atan2(v, u)
        return 0.38 < r < 0.62 and (a % (2 * math.pi / 3)) < 1.6
    if motif == "apple":
        return u * u + (v - 0.1) ** 2 < 0.3 or (abs(u - 0.05) < 0.05 and -0.7 < v < -0.35)
    if motif == "plank":
        return abs(v - u * 0.4) < 0.2 and abs(u) < 0.7
    if motif == "flask":
        return (abs(u) < 0.12 and -0.7 < v < -0.1) or (v >= -0.1 and v < 0.6 and abs(u) < 0.12 + (v + 0.1) * 0.6)
    if motif == "skull":
        return (u * u + (v + 0.1) ** 2 < 0.3 and not ((abs(u) - 0.2) ** 2 + (v + 0.1) ** 2 < 0.02)) or (abs(u) < 0.3 and 0.2 < v < 0.55)
    if motif == "trefoil":
        r = math.hypot(u, v)
        a = math.atan2(v, u) + math.pi / 2
        return r < 0.12 or (0.2 < r < 0.68 and (a % (2 * math.pi / 3)) < 1.05)
    if motif == "shirt":
        return (abs(u) < 0.35 and -0.45 < v < 0.65) or (-0.45 < v < -0.1 and abs(u) < 0.7 and abs(u) > 0.3 - (v + 0.45)) and not (abs(u) < 0.12 and v < -0.35)
    return False


# The icons' white: a soft one, so a HUD icon never reads as something burning white on screen.
ICON_WHITE = (236, 236, 236, 255)


def icon(width, height, colour, motif, container=False, alpha=True):
    """A round badge in the waste colour with its motif; a container icon draws the motif on a bin shape."""
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            u = (x + 0.5) / width * 2 - 1
            v = (y + 0.5) / height * 2 - 1
            if container:
                inside = abs(u) < 0.8 - (v + 1) * 0.05 and -0.7 < v < 0.92
                lid = abs(u) < 0.88 and -0.9 < v <= -0.7
                if lid:
                    px = tuple(int(c * 0.7) for c in colour) + (255,)
                elif inside:
                    mu, mv = u / 0.6, (v - 0.1) / 0.6
                    px = ICON_WHITE if motif_inside(motif, mu, mv) else tuple(colour) + (255,)
                else:
                    px = (0, 0, 0, 0)
            else:
                r = math.hypot(u, v)
                if r > 0.95:
                    px = (0, 0, 0, 0)
                elif r > 0.85:
                    px = ICON_WHITE
                else:
                    px = ICON_WHITE if motif_inside(motif, u / 0.8, v / 0.8) else tuple(colour) + (255,)
            row += bytes(px)
        rows.append(row)
    return write_png(width, height, rows, alpha=True)


PORTRAIT_MOODS = ("happy", "concerned", "deadpan", "disgusted")


def portrait_mood(name):
    """The mood a portrait's name asks for (Dodaz_Ray_Concerned, ..._Deadpan_Joke); happy by default."""
    low = name.lower()
    for mood in PORTRAIT_MOODS:
        if mood in low:
            return mood
    return "happy"


def portrait(width, height, mood="happy"):
    """The mentor's face on a soft background: a grey-haired yard boss in his hi-vis, his mouth and brows
    drawn by the mood (a smile, a worried frown, a flat deadpan line, a sneer), the background tinted too."""
    backgrounds = {"happy": (120, 170, 210), "concerned": (200, 160, 90), "deadpan": (140, 140, 150),
                   "disgusted": (130, 165, 100)}
    top = backgrounds.get(mood, backgrounds["happy"])
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            u = (x + 0.5) / width * 2 - 1
            v = (y + 0.5) / height * 2 - 1
            shade = (1 - v) / 2
            px = (top[0] * (0.75 + 0.25 * shade), top[1] * (0.75 + 0.25 * shade), top[2] * (0.75 + 0.25 * shade))
            face = (u / 0.55) ** 2 + ((v + 0.05) / 0.7) ** 2 < 1
            hair = (u / 0.62) ** 2 + ((v + 0.25) / 0.68) ** 2 < 1 and v < -0.3
            body = v > 0.6 and abs(u) < 0.85 - (1 - v) * 0.3
            if body:
                px = (235, 200, 40) if abs(u) > 0.12 or v > 0.8 else (200, 200, 200)
            if hair or (face and v < -0.45):
                px = (175, 175, 180)
            elif face:
                px = (232, 188, 158)
                eye_y = -0.12
                if mood == "deadpan":
                    # Half-closed: only the lower half of each eye shows.
                    eye = ((abs(u) - 0.22) ** 2 + (v - eye_y) ** 2) < 0.006 and v > eye_y
                else:
                    eye = ((abs(u) - 0.22) ** 2 + (v - eye_y) ** 2) < 0.006
                if eye:
                    px = (40, 40, 60)
                # Brows: level, raised in the middle when worried, pulled down in the middle in disgust.
                tilt = {"concerned": 0.12, "disgusted": -0.1}.get(mood, 0.0)
                brow_v = -0.25 - tilt * (0.36 - abs(u)) / 0.24
                if 0.12 < abs(u) < 0.36 and abs(v - brow_v) < 0.025:
                    px = (120, 120, 125)
                # Mouth.
                mouth = False
                if mood == "happy":
                    mouth = abs(math.hypot(u, v - 0.05) - 0.3) < 0.035 and v > 0.17
                elif mood == "concerned":
                    mouth = abs(math.hypot(u, v - 0.6) - 0.3) < 0.03 and v < 0.36 and abs(u) < 0.22
                elif mood == "deadpan":
                    mouth = abs(v - 0.32) < 0.025 and abs(u) < 0.2
                else:
                    mouth = abs(v - (0.32 + 0.12 * u)) < 0.03 and abs(u) < 0.22
                if mouth:
                    px = (150, 55, 55)
            row += bytes(tuple(clamp(c) for c in px))
        rows.append(row)
    return write_png(width, height, rows)


def picture(width, height, name):
    """A texture a manifest names: its pixels drawn by what its name says."""
    drawn = hud_pictures.picture(width, height, name)
    if drawn is not None:
        return drawn
    drawn = help_pictures.picture(width, height, name)
    if drawn is not None:
        return drawn
    drawn = glyphs.picture(width, height, name)
    if drawn is not None:
        return drawn
    drawn = vehicle_art.picture(width, height, name)
    if drawn is not None:
        return drawn
    drawn = region_art.picture(width, height, name)
    if drawn is not None:
        return drawn
    for waste, (colour, motif) in WASTE.items():
        if name == "T_WasteIcon_" + waste:
            return icon(width, height, colour, motif)
        if name.startswith("T_ContainerIcon_" + waste + "_"):
            return icon(width, height, colour, motif, container=True)
    if "Portrait" in name or "Dodaz_Ray_" in name or "_Happy" in name or "_Sad" in name or "_Angry" in name:
        return portrait(width, height, portrait_mood(name))
    if "Icon" in name:
        return icon(width, height, (70, 120, 200), "box")
    for surface_name, fn in SURFACES.items():
        if surface_name[2:].lower() in name.lower() and width == height:
            return surface(lambda x, y, n: fn(x * S // width, y * S // height, S), size=width)
    # Anything else: a checker in two blues, so it is plainly a picture of its own.
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            c = ((x * 8 // max(width, 1)) + (y * 8 // max(height, 1))) % 2
            row += bytes((60, 90, 160) if c else (200, 215, 235))
        rows.append(row)
    return write_png(width, height, rows)
