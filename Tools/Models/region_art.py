"""The regions' thumbnails (T_Region_<RegionId>): a bird's-eye sketch of each region in light greys -- its
roads, blocks and landmarks -- that the region map tints with the region's own colour."""
from png import hash01, value_noise, write_png


def clamp(v):
    return max(0, min(255, int(v)))


def road_grid(x, y, spacing, width, seed):
    """Roads every `spacing` pixels (a little off the grid, by seed), `width` wide."""
    ox = int(hash01(seed, 1, 3) * spacing)
    oy = int(hash01(seed, 2, 3) * spacing)
    return (x + ox) % spacing < width or (y + oy) % spacing < width


def block_tone(x, y, spacing, seed):
    """A tone per block of the grid, repeatable."""
    return hash01(x // spacing, y // spacing, seed)


def suburb(x, y, w, h):
    # Lower Tipping: curving streets, small houses in gardens, a park.
    if (x - w * 0.72) ** 2 + (y - h * 0.35) ** 2 < (h * 0.18) ** 2:
        return 175 + 30 * value_noise(x / 6.0, y / 6.0, 64, 12)  # the park
    curve = int(10 * value_noise(x / 40.0, 0, 64, 11))
    if road_grid(x, y + curve, 54, 5, 1):
        return 246
    house = (x % 18) < 10 and (y % 18) < 9
    return 150 + 30 * block_tone(x, y, 18, 13) if house else 212 + 14 * hash01(x, y, 14)


def urban(x, y, w, h):
    # Urban Decay District: tall blocks in a tight grid, rubble strewn between.
    if road_grid(x, y, 46, 6, 2):
        return 236 - 40 * (hash01(x // 3, y // 3, 21) > 0.8)
    inner = (x % 46) > 10 and (y % 46) > 10
    if inner:
        return 120 + 50 * block_tone(x, y, 46, 22)
    return 190 + 40 * hash01(x, y, 23)


def industrial(x, y, w, h):
    # Industrial Sector: wide sheds, a rail line, round cooling towers.
    if abs(y - h * 0.62) < 3 or abs(y - h * 0.62 - 7) < 2:
        return 95  # the rail spur
    if road_grid(x, y, 96, 7, 3):
        return 240
    for cx, cy in ((0.18, 0.3), (0.3, 0.28)):
        if (x - w * cx) ** 2 + (y - h * cy) ** 2 < (h * 0.11) ** 2:
            return 230
    shed = (x % 96) > 14 and (y % 96) > 14 and (x % 96) < 86 and (y % 96) < 70
    return 135 + 35 * block_tone(x, y, 96, 31) if shed else 200 + 20 * hash01(x, y, 32)


def port(x, y, w, h):
    # Port Area: the sea below the quay, container stacks in rows, crane rails.
    quay = h * 0.66 + 8 * value_noise(x / 50.0, 0, 64, 41)
    if y > quay:
        return 110 + 25 * value_noise(x / 12.0, y / 5.0, 64, 42)  # water
    if y > quay - 6:
        return 245
    if road_grid(x, y, 60, 5, 4):
        return 238
    stack = (x % 12) < 9 and (y % 20) < 14
    return 140 + 70 * hash01(x // 12, y // 20, 43) if stack else 205


def research(x, y, w, h):
    # Research Zone: a ring road round domed labs on lawns, inside a fence.
    cx, cy = w * 0.5, h * 0.5
    d = ((x - cx) ** 2 / (w * 0.42) ** 2 + (y - cy) ** 2 / (h * 0.4) ** 2) ** 0.5
    if abs(d - 1.0) < 0.025:
        return 240
    if abs(d - 1.12) < 0.008:
        return 120  # the fence
    for lx, ly in ((0.35, 0.4), (0.6, 0.35), (0.5, 0.65), (0.7, 0.62)):
        r = ((x - w * lx) ** 2 + (y - h * ly) ** 2) ** 0.5
        if r < h * 0.09:
            return 235 - r * 2
    return 185 + 25 * value_noise(x / 9.0, y / 9.0, 64, 51)


def mega(x, y, w, h):
    # Mega Industrial Region: huge halls in a strict grid, broad avenues.
    if road_grid(x, y, 128, 10, 6):
        return 244
    hall = (x % 128) > 18 and (y % 128) > 18 and (x % 128) < 118 and (y % 128) < 112
    if hall:
        ridge = (x % 16) < 2
        return 150 + 25 * block_tone(x, y, 128, 61) - 20 * ridge
    return 205 + 15 * hash01(x, y, 62)


REGIONS = {
    "StarterTown": suburb,
    "UrbanDecayDistrict": urban,
    "IndustrialSector": industrial,
    "PortArea": port,
    "ResearchZone": research,
    "MegaIndustrialRegion": mega,
}


def picture(width, height, name):
    """The picture of a texture name T_Region_<RegionId>, or None when the name is no region's."""
    if not name.startswith("T_Region_"):
        return None
    draw = REGIONS.get(name[len("T_Region_"):], suburb)
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            v = clamp(draw(x, y, width, height))
            row += bytes((v, v, v))
        rows.append(row)
    return write_png(width, height, rows)
