"""The fleet's vehicle pictures (T_VehicleArt_<type>, and T_VehicleArt_<trailer>Trailer): a side view on a clear
ground, drawn from a few parts so each one can be read in the code below. The cab sits on the right; the body
behind it says what the vehicle is (a box for refuse and recycling, a tank for hazardous loads, a hopper and
brush for sweepers, a flat bed with a skip for container haulers, a crane arm, a plough blade...), painted in
the colour of its kind; electric vehicles carry a green stripe."""
import math

from png import write_png

SAMPLES = ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75))
TYRE = (28, 28, 32)
HUB = (170, 172, 178)
GLASS = (150, 200, 230)
CAB = (232, 234, 238)
STRIPE = (80, 200, 110)

# type: (body shape, body colour, cab shape)
VEHICLES = {
    "StarterCollectionTruck": ("box", (70, 120, 70), "van"),
    "MediumRecyclingTruck": ("box", (40, 110, 160), "cab"),
    "RoadSweeper": ("sweeper", (230, 160, 40), "cab"),
    "HazardousWasteVehicle": ("tank", (200, 60, 50), "cab"),
    "HeavyIndustrialHauler": ("tractor", (110, 110, 120), "cab"),
    "RetiredContainerHaulageTruck": ("skip", (120, 100, 80), "cab"),
    "SorvoTruck": ("box", (40, 140, 90), "cab"),
    "ElectricVan": ("box", (60, 150, 200), "van"),
    "ElectricSorvoTruck": ("box", (40, 160, 120), "cab"),
    "ElectricHauler": ("tractor", (70, 130, 160), "cab"),
    "ElectricSweeper": ("sweeper", (90, 180, 160), "cab"),
    "ScrapyardCrane": ("crane", (220, 180, 40), "cab"),
    "FrontLoader": ("loader", (230, 140, 30), "cab"),
    "SmallContainerHauler": ("skip", (90, 120, 150), "cab"),
    "LargeContainerHauler": ("skip", (70, 90, 130), "cab"),
    "ScrapVan": ("open", (140, 110, 90), "van"),
    "FoodCaddyVan": ("box", (120, 170, 60), "van"),
    "WEEEVan": ("box", (150, 90, 170), "van"),
    "KerbsideSortVan": ("sort", (50, 120, 180), "van"),
    "GardenTimberTruck": ("open", (100, 140, 60), "cab"),
    "RefuseFoodPodTruck": ("pods", (110, 150, 70), "cab"),
    "CommercialRecyclingLoader": ("box", (30, 90, 140), "cab"),
    "CageTipper": ("cage", (160, 160, 170), "cab"),
    "Gritter": ("hopper", (240, 130, 30), "cab"),
    "SnowPlough": ("plough", (240, 200, 40), "cab"),
}
TRAILERS = {"HeavyIndustrial": (120, 120, 130)}


def box(u, v, x0, y0, x1, y1):
    return x0 <= u <= x1 and y0 <= v <= y1


def disc(u, v, cx, cy, r):
    return (u - cx) ** 2 + (v - cy) ** 2 <= r * r


def shade(colour, k):
    return tuple(max(0, min(255, int(c * k))) for c in colour)


def cab_part(u, v, kind):
    """The cab at the right, with its window; None outside it."""
    if kind == "van":
        if box(u, v, 0.35, -0.35, 0.92, 0.45) and not (u > 0.75 and v < -0.35 + (u - 0.75) * 1.5):
            return GLASS if box(u, v, 0.5, -0.25, 0.82, 0.02) else CAB
        return None
    if box(u, v, 0.45, -0.45, 0.92, 0.45):
        return GLASS if box(u, v, 0.6, -0.35, 0.86, -0.05) else CAB
    return None


def body_part(u, v, shape, colour):
    """The body behind the cab; None outside it."""
    dark = shade(colour, 0.7)
    if shape == "box":
        if box(u, v, -0.92, -0.6, 0.4, 0.45):
            return dark if abs(u + 0.26) < 0.02 else colour
    elif shape == "sort":
        if box(u, v, -0.92, -0.55, 0.3, 0.45):
            return dark if any(abs(u - x) < 0.02 for x in (-0.52, -0.12)) else colour
    elif shape == "tank":
        if box(u, v, -0.9, -0.45, 0.4, 0.3) and (abs(u + 0.25) < 0.55 or disc(u, v, -0.7, -0.08, 0.37) or disc(u, v, 0.2, -0.08, 0.37)):
            return (240, 220, 60) if abs(v + 0.08) < 0.05 else colour
        if box(u, v, -0.92, 0.3, 0.42, 0.45):
            return dark
    elif shape == "sweeper":
        if box(u, v, -0.8, -0.5, 0.4, 0.3):
            return colour
        if disc(u, v, -0.15, 0.55, 0.18):
            return (200, 170, 60) if (math.atan2(v - 0.55, u + 0.15) * 4) % 1 < 0.5 else (150, 120, 40)
    elif shape == "tractor":
        if box(u, v, -0.95, 0.15, 0.42, 0.35):
            return dark
        if box(u, v, -0.5, 0.0, -0.15, 0.15):
            return (60, 60, 60)
    elif shape == "skip":
        if box(u, v, -0.95, 0.25, 0.42, 0.4):
            return dark
        if v < 0.25 and v > -0.35 and abs(u + 0.3) < 0.55 - (0.25 - v) * 0.35:
            return colour
        if box(u, v, 0.3, -0.6, 0.4, 0.25):
            return (90, 90, 95)
    elif shape == "open":
        if box(u, v, -0.92, -0.2, 0.4, 0.45):
            return colour if v > -0.1 else dark
        if box(u, v, -0.8, -0.4, 0.2, -0.2) and int((u + 1) * 8) % 2 == 0:
            return (120, 90, 60)
    elif shape == "pods":
        if box(u, v, -0.95, 0.3, 0.42, 0.45):
            return dark
        for cx in (-0.7, -0.3, 0.1):
            if box(u, v, cx - 0.17, -0.45, cx + 0.17, 0.3):
                return colour
    elif shape == "cage":
        if box(u, v, -0.92, -0.45, 0.4, 0.45):
            edge = v < -0.38 or v > 0.38 or u < -0.86 or u > 0.34
            bars = int((u + 1) * 10) % 2 == 0 or int((v + 1) * 8) % 3 == 0
            return colour if edge or bars else None
    elif shape == "hopper":
        if v < 0.35 and v > -0.55 and abs(u + 0.25) < 0.62 - (0.35 - v) * 0.3:
            return colour
        if box(u, v, -0.92, 0.35, 0.42, 0.45):
            return dark
    elif shape == "plough":
        if box(u, v, -0.85, -0.4, 0.4, 0.35):
            return colour
        if box(u, v, 0.94, -0.1, 1.0, 0.6) or (0.92 < u and v > 0.35):
            return (230, 80, 40)
    elif shape == "crane":
        if box(u, v, -0.9, 0.0, 0.4, 0.4):
            return dark
        arm = abs((v + 0.2) + (u + 0.4) * 0.75) < 0.06 and -0.8 < u < 0.2
        mast = box(u, v, -0.5, -0.3, -0.35, 0.05)
        if arm or mast:
            return colour
        if box(u, v, -0.9, -0.55, -0.75, -0.45):
            return (70, 70, 70)
    elif shape == "loader":
        if box(u, v, -0.6, -0.3, 0.4, 0.4):
            return colour
        if box(u, v, -0.95, 0.05, -0.6, 0.35):
            return dark
    return None


def wheel_part(u, v):
    for cx in (-0.6, 0.62):
        if disc(u, v, cx, 0.58, 0.22):
            return HUB if disc(u, v, cx, 0.58, 0.09) else TYRE
    return None


def sample_vehicle(u, v, shape, colour, cab, electric):
    px = wheel_part(u, v)
    if px is None and shape != "trailer":
        px = cab_part(u, v, cab)
    if px is None:
        px = body_part(u, v, "skip" if shape == "trailer" else shape, colour)
        if px is not None and electric and abs(v - 0.22) < 0.03 and u < 0.4:
            px = STRIPE
    return px


def draw(width, height, shape, colour, cab, electric):
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            acc, hits = [0, 0, 0], 0
            for sx, sy in SAMPLES:
                u = ((x + sx) / width * 2 - 1) / 0.94
                v = ((y + sy) / height * 2 - 1) / 0.9
                px = sample_vehicle(u, v, shape, colour, cab, electric)
                if px is not None:
                    hits += 1
                    acc = [a + c for a, c in zip(acc, px)]
            if hits:
                row += bytes(tuple(a // hits for a in acc) + (255 * hits // len(SAMPLES),))
            else:
                row += bytes((0, 0, 0, 0))
        rows.append(row)
    return write_png(width, height, rows, alpha=True)


def picture(width, height, name):
    """The picture of a texture name T_VehicleArt_<type>, or None when the name is no vehicle's."""
    if not name.startswith("T_VehicleArt_"):
        return None
    key = name[len("T_VehicleArt_"):]
    if key in VEHICLES:
        shape, colour, cab = VEHICLES[key]
        return draw(width, height, shape, colour, cab, key.startswith("Electric"))
    if key.endswith("Trailer") and key[:-len("Trailer")] in TRAILERS:
        return draw(width, height, "trailer", TRAILERS[key[:-len("Trailer")]], "cab", False)
    return None
