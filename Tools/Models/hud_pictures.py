"""Pictures of the driving HUD drawn by shape: the wayfinding card's arrow sprite sheets (8 x 8 frames, frame f
turned f x 5.625 degrees clockwise from pointing up), its highlight in the same frames, the dial's plate and ring."""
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
    return None
