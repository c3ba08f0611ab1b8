"""Pictures of the driving HUD drawn by shape: the wayfinding card's arrow sprite sheets (8 x 8 frames, frame f
turned f x 5.625 degrees clockwise from pointing up), its highlight in the same frames, the dial's plate and ring,
the card's objective icons (white shapes the card tints: a broom, a factory, a depot shed, a warning sign and
a map pin), and the in-cab radio of the radio face (a worn dashboard set: speaker grille, tuning window, knobs and presets)."""
import math

from png import write_png

CELLS = 8
STEP = 2 * math.pi / (CELLS * CELLS)
SAMPLES = ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75))


def arrow_inside(u, v):
    """The arrow pointing up in a cell (u, v in -1..1, v down): a head over a shaft."""
    head = -0.8 < v < -0.05 and abs(u) < (v + 0.8) * 0.8
    shaft = abs(u) < 0.17 and -0.1 <= v < 0.72
    return head or shaft


def sprite_sheet(width, height, gloss):
    cw, ch = max(1, width // CELLS), max(1, height // CELLS)
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            frame = min(y // ch, CELLS - 1) * CELLS + min(x // cw, CELLS - 1)
            a = frame * STEP
            hits = 0
            for sx, sy in SAMPLES:
                cu = ((x % cw) + sx) / cw * 2 - 1
                cv = ((y % ch) + sy) / ch * 2 - 1
                # Back into the upright arrow's frame (clockwise on a screen whose y runs down).
                u = cu * math.cos(a) + cv * math.sin(a)
                v = -cu * math.sin(a) + cv * math.cos(a)
                if arrow_inside(u / 0.9, v / 0.9) and (not gloss or u < -0.02):
                    hits += 1
            alpha = hits * (110 if gloss else 255) // len(SAMPLES)
            row += bytes((255, 255, 255, alpha))
        rows.append(row)
    return write_png(width, height, rows, alpha=True)


def disc(width, height, inner, outer, colour):
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            hits = 0
            for sx, sy in SAMPLES:
                r = math.hypot((x + sx) / width * 2 - 1, (y + sy) / height * 2 - 1)
                hits += inner <= r < outer
            row += bytes(colour[:3] + (colour[3] * hits // len(SAMPLES),))
        rows.append(row)
    return write_png(width, height, rows, alpha=True)


def _broom(u, v):
    """A broom leaning to the right: a long handle from the top right, a binding, splayed bristles below."""
    # The handle: a thick line from (0.78, 0.08) to (0.42, 0.6).
    ax, ay, bx, by = 0.78, 0.08, 0.42, 0.6
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy)))
    handle = math.hypot(u - (ax + t * dx), v - (ay + t * dy)) < 0.055
    binding = 0.56 <= v < 0.64 and 0.26 < u < 0.58
    # The bristles: a fan widening downwards, with two gaps.
    k = (v - 0.64) / 0.3
    fan = 0.64 <= v < 0.94 and 0.26 - 0.16 * k < u < 0.58 + 0.16 * k
    gaps = any(abs(u - (0.42 + g * (0.1 + 0.08 * k))) < 0.018 for g in (-1, 1)) and v > 0.7
    return handle or binding or (fan and not gaps)


def _factory(u, v):
    """A factory: a tall chimney, a sawtooth roof over a long hall with a row of windows."""
    chimney = 0.72 < u < 0.84 and 0.08 <= v < 0.5
    hall = 0.1 < u < 0.9 and 0.5 <= v < 0.9
    tooth = (u - 0.1) % 0.2
    roof = 0.1 < u < 0.7 and 0.3 <= v < 0.5 and (v - 0.3) >= (0.2 - tooth) * 1.0
    window = 0.62 <= v < 0.74 and 0.16 < u < 0.84 and (u - 0.16) % 0.17 < 0.1
    return (chimney or hall or roof) and not window


def _depot(u, v):
    """A depot shed: a pitched roof over wide walls, and a roller door with its slats."""
    roof = 0.12 <= v < 0.42 and abs(u - 0.5) < 0.42 * (v - 0.12) / 0.3 + 0.02
    walls = 0.42 <= v < 0.9 and 0.12 < u < 0.88
    door = 0.54 <= v < 0.9 and 0.3 < u < 0.7
    slat = door and (v - 0.54) % 0.09 < 0.045
    return (roof or walls) and (not door or slat)


def _event(u, v):
    """A warning triangle with an exclamation mark cut out of it."""
    triangle = 0.12 <= v < 0.9 and abs(u - 0.5) < (v - 0.12) / 0.78 * 0.44
    bar = abs(u - 0.5) < 0.055 and 0.36 <= v < 0.68
    dot = math.hypot(u - 0.5, v - 0.78) < 0.06
    return triangle and not (bar or dot)


def _pin(u, v):
    """A map pin: a round head tapering to a point at the bottom, with a hole in the head (measured for a
    picture three quarters as wide as it is tall)."""
    cx, cy, r = 0.5, 0.34, 0.3
    across = (u - cx) * 0.75
    head = math.hypot(across, v - cy) < r
    tail = cy <= v < 0.96 and abs(across) < r * (0.96 - v) / (0.96 - cy)
    hole = math.hypot(across, v - cy) < 0.11
    return (head or tail) and not hole


ICONS = {
    "T_ObjIcon_Cleanup": _broom,
    "T_ObjIcon_Factory": _factory,
    "T_ObjIcon_Depot": _depot,
    "T_ObjIcon_Event": _event,
    "T_ObjIcon_Pin": _pin,
}


def shape_icon(width, height, inside):
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            hits = sum(inside((x + sx) / width, (y + sy) / height) for sx, sy in SAMPLES)
            row += bytes((255, 255, 255, 255 * hits // len(SAMPLES)))
        rows.append(row)
    return write_png(width, height, rows, alpha=True)


def in_round_rect(x, y, x0, y0, x1, y1, r):
    """Whether (x, y) lies in the rectangle x0..x1, y0..y1 with corners rounded by r."""
    if x < x0 or x > x1 or y < y0 or y > y1:
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def car_radio(width, height):
    """The radio in the cab, on a 2:1 canvas (units of 1/128 of the height): a brown cabinet with a chrome
    rim, a round speaker grille on the left, the amber tuning window with its scale and needle, two knobs
    and a row of four preset buttons."""
    u = height / 128.0
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            hits = [0, 0, 0, 0]
            for sx, sy in SAMPLES:
                px, py = (x + sx) / u, (y + sy) / u
                colour = None
                if in_round_rect(px, py, 2, 6, 254, 122, 16):
                    colour = (150, 150, 146)  # the chrome rim
                if in_round_rect(px, py, 6, 10, 250, 118, 13):
                    colour = (66, 48, 32)  # the cabinet
                    grille = math.hypot(px - 56, py - 64)
                    if grille < 42:
                        colour = (20, 18, 16)
                        if grille < 40 and (int(px) % 6 < 3) != (int(py) % 6 < 3):
                            colour = (48, 44, 40)
                    elif grille < 45:
                        colour = (170, 160, 140)
                    if in_round_rect(px, py, 110, 22, 238, 62, 5):
                        colour = (232, 176, 70)  # the tuning window
                        if 30 <= py <= 40 and int(px) % 8 == 0:
                            colour = (70, 46, 20)
                        if 44 <= py <= 46 and 116 <= px <= 232:
                            colour = (70, 46, 20)
                        if 168 <= px <= 170:
                            colour = (200, 30, 24)  # the needle
                    for kx in (130, 218):
                        knob = math.hypot(px - kx, py - 90)
                        if knob < 15:
                            colour = (190, 150, 70) if knob < 12 else (40, 30, 18)
                            if knob < 12 and abs(px - kx) < 1.5 and py < 90:
                                colour = (60, 40, 20)
                    for bx in (152, 164, 176, 188):
                        if in_round_rect(px, py, bx, 84, bx + 9, 100, 2):
                            colour = (220, 214, 200)
                if colour is not None:
                    for i in range(3):
                        hits[i] += colour[i]
                    hits[3] += 1
            n = len(SAMPLES)
            if hits[3]:
                row += bytes((hits[0] // hits[3], hits[1] // hits[3], hits[2] // hits[3], 255 * hits[3] // n))
            else:
                row += bytes((0, 0, 0, 0))
        rows.append(row)
    return write_png(width, height, rows, alpha=True)


def picture(width, height, name):
    """The picture for a HUD texture name, or None when the name is not one of these."""
    if name == "T_WFArrow_Base":
        return sprite_sheet(width, height, gloss=False)
    if name == "T_WFArrow_Gloss":
        return sprite_sheet(width, height, gloss=True)
    if name == "T_WFArrow_Plate":
        return disc(width, height, 0.0, 0.96, (16, 20, 26, 230))
    if name == "T_WFArrow_Ring":
        return disc(width, height, 0.84, 0.96, (255, 255, 255, 255))
    if name in ICONS:
        return shape_icon(width, height, ICONS[name])
    if name == "T_VehicleRadio":
        return car_radio(width, height)
    return None
