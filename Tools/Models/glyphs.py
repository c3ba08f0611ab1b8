"""The interface's glyphs (T_Glyph_<name>): simple white pictures on a clear ground, drawn from a few shapes
so each one can be read in the code below. The screens tint and frame them; a glyph fills its square with
a little room round it."""
import math

from png import write_png

SAMPLES = ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75))
WHITE = (240, 240, 240)


def box(u, v, x0, y0, x1, y1):
    return x0 <= u <= x1 and y0 <= v <= y1


def disc(u, v, cx, cy, r):
    return (u - cx) ** 2 + (v - cy) ** 2 <= r * r


def ring(u, v, cx, cy, r0, r1):
    d = math.hypot(u - cx, v - cy)
    return r0 <= d <= r1


def segment(u, v, ax, ay, bx, by, w):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(u - ax - t * dx, v - ay - t * dy) <= w


def triangle(u, v, a, b, c):
    def side(p, q):
        return (q[0] - p[0]) * (v - p[1]) - (q[1] - p[1]) * (u - p[0])
    s1, s2, s3 = side(a, b), side(b, c), side(c, a)
    return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)


def truck(u, v):
    body = box(u, v, -0.85, -0.45, 0.25, 0.35)
    cab = box(u, v, 0.3, -0.15, 0.85, 0.35) and not box(u, v, 0.45, -0.05, 0.75, 0.12)
    wheels = disc(u, v, -0.5, 0.5, 0.2) or disc(u, v, 0.55, 0.5, 0.2)
    return body or cab or wheels


def bin_shape(u, v):
    lid = box(u, v, -0.6, -0.72, 0.6, -0.55) or box(u, v, -0.15, -0.85, 0.15, -0.72)
    body = -0.5 <= v <= 0.8 and abs(u) <= 0.5 - (v + 0.5) * 0.08
    return lid or (body and not (abs(u) < 0.3 and abs(abs(u) - 0.15) < 0.04 and -0.3 < v < 0.6))


def recycle(u, v):
    r = math.hypot(u, v)
    a = math.atan2(v, u)
    arc = 0.45 <= r <= 0.7 and (a % (2 * math.pi / 3)) < 1.55
    heads = False
    for k in range(3):
        ang = k * 2 * math.pi / 3 + 1.55
        cx, cy = 0.575 * math.cos(ang), 0.575 * math.sin(ang)
        tx, ty = -math.sin(ang), math.cos(ang)
        tip = (cx + tx * 0.28, cy + ty * 0.28)
        heads = heads or triangle(u, v, tip, (cx - math.cos(ang) * 0.25, cy - math.sin(ang) * 0.25),
                                  (cx + math.cos(ang) * 0.25, cy + math.sin(ang) * 0.25))
    return arc or heads


def coins(u, v):
    return (disc(u, v, -0.2, 0.15, 0.55) and not ring(u, v, -0.2, 0.15, 0.36, 0.42)) or \
        (disc(u, v, 0.3, -0.25, 0.5) and not disc(u, v, -0.2, 0.15, 0.6) and not ring(u, v, 0.3, -0.25, 0.32, 0.38))


def leaf(u, v):
    return ((u * 0.9) ** 2 + (v + u * 0.4) ** 2 * 2.4 < 0.45) and not segment(u, v, -0.6, 0.5, 0.4, -0.3, 0.04) \
        or segment(u, v, -0.75, 0.65, -0.5, 0.4, 0.06)


def factory(u, v):
    base = box(u, v, -0.85, 0.0, 0.85, 0.75)
    teeth = -0.45 <= v < 0.0 and (u + 0.85) % 0.57 < 0.57 * (v + 0.45) / 0.45 and u < 0.3
    chimney = box(u, v, 0.45, -0.8, 0.7, 0.0)
    windows = box(u, v, -0.6, 0.25, -0.35, 0.5) or box(u, v, -0.1, 0.25, 0.15, 0.5)
    return (base or teeth or chimney) and not windows


def padlock(u, v):
    body = box(u, v, -0.6, -0.1, 0.6, 0.8) and not (disc(u, v, 0, 0.25, 0.12) or box(u, v, -0.05, 0.25, 0.05, 0.55))
    shackle = ring(u, v, 0, -0.15, 0.3, 0.45) and v <= -0.1
    return body or shackle


def chart(u, v):
    axes = box(u, v, -0.85, -0.85, -0.7, 0.8) or box(u, v, -0.85, 0.65, 0.85, 0.8)
    bars = box(u, v, -0.5, 0.2, -0.25, 0.6) or box(u, v, -0.1, -0.15, 0.15, 0.6) or box(u, v, 0.3, -0.55, 0.55, 0.6)
    return axes or bars


def shield(u, v):
    return (v <= 0.1 and abs(u) <= 0.7 and v >= -0.8) or (v > 0.1 and abs(u) <= 0.7 * (1 - (v - 0.1) / 0.75))


def fuel_pump(u, v):
    body = box(u, v, -0.7, -0.75, 0.25, 0.8) and not box(u, v, -0.5, -0.55, 0.05, -0.15)
    hose = segment(u, v, 0.25, -0.4, 0.6, -0.2, 0.07) or segment(u, v, 0.6, -0.2, 0.6, 0.4, 0.07) or \
        segment(u, v, 0.6, 0.4, 0.45, 0.55, 0.07)
    return body or hose


def jerry_can(u, v):
    body = box(u, v, -0.6, -0.45, 0.6, 0.85) and not segment(u, v, -0.4, -0.25, 0.4, 0.65, 0.05) \
        and not segment(u, v, 0.4, -0.25, -0.4, 0.65, 0.05)
    handle = box(u, v, -0.55, -0.8, 0.1, -0.45) and not box(u, v, -0.4, -0.7, -0.05, -0.5)
    spout = box(u, v, 0.3, -0.8, 0.55, -0.45)
    return body or handle or spout


def gauge(u, v):
    r = math.hypot(u, v - 0.2)
    dial = 0.65 <= r <= 0.85 and v <= 0.25
    needle = segment(u, v, 0, 0.2, 0.45, -0.3, 0.08) or disc(u, v, 0, 0.2, 0.15)
    return dial or needle


def feather(u, v):
    vane = (u + v * 0.6) ** 2 * 4 + (v - u * 0.5) ** 2 * 0.9 < 0.55
    return (vane and not segment(u, v, 0.55, -0.7, -0.45, 0.55, 0.035)) or segment(u, v, -0.45, 0.55, -0.7, 0.85, 0.05)


def bin_lift(u, v):
    return bin_shape(u * 1.3 + 0.3, v * 1.2 + 0.1) or segment(u, v, 0.55, 0.7, 0.55, -0.6, 0.08) or \
        triangle(u, v, (0.55, -0.9), (0.3, -0.55), (0.8, -0.55))


def bolt(u, v):
    return triangle(u, v, (0.2, -0.9), (-0.55, 0.15), (0.05, 0.1)) or triangle(u, v, (-0.2, 0.9), (0.55, -0.15), (-0.05, -0.1))


def magnet(u, v):
    r = math.hypot(u, v + 0.1)
    arc = 0.3 <= r <= 0.7 and v >= -0.1
    legs = box(u, v, -0.7, -0.75, -0.3, -0.1) or box(u, v, 0.3, -0.75, 0.7, -0.1)
    tips = box(u, v, -0.7, -0.75, -0.3, -0.5) or box(u, v, 0.3, -0.75, 0.7, -0.5)
    return (arc or legs) and not (tips and (u + v) % 0.2 < 0.0)


def clipboard(u, v):
    board = box(u, v, -0.6, -0.7, 0.6, 0.85)
    lines = any(box(u, v, -0.4, y, 0.4, y + 0.09) for y in (-0.25, 0.05, 0.35))
    clip = box(u, v, -0.3, -0.9, 0.3, -0.6)
    return (board and not lines) or clip


def documents(u, v):
    back = box(u, v, -0.45, -0.85, 0.65, 0.6)
    front = box(u, v, -0.7, -0.6, 0.4, 0.85)
    lines = any(box(u, v, -0.5, y, 0.2, y + 0.09) for y in (-0.3, 0.0, 0.3, 0.55))
    return (front and not lines) or (back and not box(u, v, -0.78, -0.68, 0.48, 0.93))


def people(u, v):
    return disc(u, v, -0.35, -0.45, 0.22) or disc(u, v, 0.4, -0.35, 0.2) or \
        (v >= -0.15 and ((u + 0.35) / 0.5) ** 2 + ((v - 0.45) / 0.6) ** 2 <= 1 and v <= 0.8) or \
        (v >= -0.05 and ((u - 0.4) / 0.42) ** 2 + ((v - 0.5) / 0.55) ** 2 <= 1 and v <= 0.8)


def heart(u, v):
    return disc(u, v, -0.32, -0.25, 0.38) or disc(u, v, 0.32, -0.25, 0.38) or \
        triangle(u, v, (-0.68, -0.1), (0.68, -0.1), (0, 0.8))


def storage(u, v):
    crate = lambda x0, y0, x1, y1: box(u, v, x0, y0, x1, y1) and not (box(u, v, x0 + 0.1, y0 + 0.1, x1 - 0.1, y1 - 0.1)
                                                                     and not segment(u, v, x0, y0, x1, y1, 0.07))
    return crate(-0.85, 0.0, -0.05, 0.8) or crate(0.05, 0.0, 0.85, 0.8) or crate(-0.4, -0.8, 0.4, -0.05)


def hauler(u, v):
    cab = box(u, v, 0.35, -0.35, 0.85, 0.35) and not box(u, v, 0.5, -0.25, 0.75, 0.0)
    bed = box(u, v, -0.9, 0.2, 0.35, 0.35)
    box_load = box(u, v, -0.85, -0.55, 0.25, 0.15)
    wheels = disc(u, v, -0.6, 0.5, 0.18) or disc(u, v, -0.2, 0.5, 0.18) or disc(u, v, 0.6, 0.5, 0.18)
    return cab or bed or box_load or wheels


def container(u, v):
    shell = box(u, v, -0.9, -0.5, 0.9, 0.55)
    ribs = any(box(u, v, x, -0.35, x + 0.08, 0.4) for x in (-0.6, -0.3, 0.0, 0.3, 0.6))
    return shell and not ribs


def fleet(u, v):
    return truck(u * 1.6 + 0.55, v * 1.6 + 0.65) or truck(u * 1.6 - 0.55, v * 1.6 - 0.65)


def wrench(u, v):
    handle = segment(u, v, -0.6, 0.6, 0.25, -0.25, 0.13)
    head = disc(u, v, 0.4, -0.4, 0.38) and not (disc(u, v, 0.6, -0.6, 0.22) or segment(u, v, 0.4, -0.4, 0.8, -0.8, 0.12))
    return handle or head


def sweeper(u, v):
    body = box(u, v, -0.5, -0.55, 0.85, 0.3) and not box(u, v, 0.45, -0.45, 0.75, -0.15)
    brush = ring(u, v, -0.6, 0.45, 0.0, 0.3) and not any(segment(u, v, -0.6, 0.45, -0.6 + 0.3 * math.cos(a), 0.45 + 0.3 * math.sin(a), 0.03)
                                                       for a in (0.0, 1.05, 2.1, 3.15, 4.2, 5.25))
    wheel = disc(u, v, 0.5, 0.5, 0.2)
    return body or brush or wheel


def clock(u, v):
    return ring(u, v, 0, 0, 0.68, 0.85) or segment(u, v, 0, 0, 0, -0.5, 0.07) or segment(u, v, 0, 0, 0.38, 0.1, 0.07) \
        or disc(u, v, 0, 0, 0.1)


def city(u, v):
    towers = box(u, v, -0.85, -0.2, -0.45, 0.85) or box(u, v, -0.35, -0.8, 0.1, 0.85) or box(u, v, 0.2, -0.45, 0.85, 0.85)
    windows = any(box(u, v, x, y, x + 0.1, y + 0.12) for x in (-0.25, -0.05, 0.35, 0.6) for y in (-0.55, -0.2, 0.15, 0.5))
    return towers and not windows


def star(u, v):
    a = math.atan2(v, u) + math.pi / 2
    r = math.hypot(u, v)
    k = (a % (2 * math.pi / 5)) / (2 * math.pi / 5)
    edge = 0.38 + 0.5 * abs(1 - 2 * k) ** 1.6
    return r <= edge


def weighbridge(u, v):
    deck = box(u, v, -0.9, 0.35, 0.9, 0.55)
    display = box(u, v, -0.35, -0.85, 0.35, -0.35) and not box(u, v, -0.22, -0.72, 0.22, -0.48)
    post = box(u, v, -0.06, -0.35, 0.06, 0.35)
    wheels = disc(u, v, -0.55, 0.72, 0.14) or disc(u, v, 0.55, 0.72, 0.14)
    return deck or display or post or wheels


def barrier(u, v):
    post = box(u, v, -0.85, -0.3, -0.6, 0.85)
    arm = box(u, v, -0.6, -0.25, 0.9, -0.02) and not any(box(u, v, x, -0.25, x + 0.17, -0.02) for x in (-0.35, 0.05, 0.45))
    return post or arm or box(u, v, -0.95, 0.7, -0.5, 0.85)


def ticket(u, v):
    body = box(u, v, -0.85, -0.45, 0.85, 0.45) and not disc(u, v, -0.85, 0, 0.18) and not disc(u, v, 0.85, 0, 0.18)
    perforation = abs(u - 0.35) < 0.04 and (v * 10) % 2 < 1
    return body and not perforation


def engine(u, v):
    block = box(u, v, -0.55, -0.35, 0.45, 0.55) and not box(u, v, -0.35, -0.15, 0.25, 0.35)
    head = box(u, v, -0.35, -0.6, 0.25, -0.35) or box(u, v, -0.15, -0.8, 0.05, -0.6)
    sides = box(u, v, -0.85, -0.05, -0.55, 0.25) or box(u, v, 0.45, -0.15, 0.85, 0.35)
    return block or head or sides or disc(u, v, -0.05, 0.1, 0.12)


def gloves(u, v):
    palm = box(u, v, -0.45, -0.1, 0.45, 0.55)
    fingers = any(box(u, v, x, -0.75, x + 0.17, -0.1) and disc(u, v, x + 0.085, -0.1, 0.75) for x in (-0.45, -0.22, 0.01, 0.24))
    thumb = segment(u, v, -0.45, 0.2, -0.8, -0.2, 0.13)
    cuff = box(u, v, -0.5, 0.6, 0.5, 0.85)
    return palm or fingers or thumb or cuff


def eco(u, v):
    return leaf(u * 1.15 - 0.1, v * 1.15 + 0.1) or segment(u, v, -0.75, 0.75, -0.2, 0.2, 0.07)


def suspension(u, v):
    coil = abs(u - 0.35 * math.sin(v * 9.0)) < 0.09 and -0.5 <= v <= 0.5
    caps = box(u, v, -0.55, -0.75, 0.55, -0.55) or box(u, v, -0.55, 0.55, 0.55, 0.75)
    return coil or caps


def tyre(u, v):
    tread = ring(u, v, 0, 0, 0.55, 0.88) and not (ring(u, v, 0, 0, 0.8, 0.9) and (math.atan2(v, u) * 6 / math.pi) % 1 < 0.35)
    return tread or ring(u, v, 0, 0, 0.0, 0.22) or any(
        segment(u, v, 0, 0, 0.5 * math.cos(a), 0.5 * math.sin(a), 0.06) for a in (0.0, 2.09, 4.19))


def gold_lid(u, v):
    """A wheelie bin's lid seen from the front: a shallow dome over a rim, a grip at its front edge."""
    dome = v <= 0.15 and (u / 0.85) ** 2 + ((v - 0.15) / 0.6) ** 2 <= 1
    rim = box(u, v, -0.92, 0.15, 0.92, 0.35)
    grip = box(u, v, -0.3, 0.35, 0.3, 0.55) and not box(u, v, -0.18, 0.35, 0.18, 0.45)
    shine = segment(u, v, -0.45, -0.05, -0.15, -0.3, 0.05)
    return (dome and not shine) or rim or grip


def office(u, v):
    """An office block: two floors of windows over a door, a flat roof with a ledge."""
    block = box(u, v, -0.65, -0.75, 0.65, 0.85)
    ledge = box(u, v, -0.8, -0.85, 0.8, -0.72)
    windows = any(box(u, v, x, y, x + 0.28, y + 0.25) for x in (-0.48, 0.2) for y in (-0.55, -0.15))
    door = box(u, v, -0.15, 0.35, 0.15, 0.85)
    return ledge or (block and not windows and not door)


def ai_helpers(u, v):
    """A driver for hire: a head and shoulders, a steering wheel at their side."""
    head = disc(u, v, -0.25, -0.45, 0.3)
    shoulders = v >= -0.05 and ((u + 0.25) / 0.62) ** 2 + ((v - 0.55) / 0.55) ** 2 <= 1 and v <= 0.85
    hub = (0.5, 0.45)
    clear = disc(u, v, hub[0], hub[1], 0.5)
    wheel = ring(u, v, hub[0], hub[1], 0.28, 0.4) or disc(u, v, hub[0], hub[1], 0.09) or \
        segment(u, v, hub[0] - 0.3, hub[1], hub[0] + 0.3, hub[1], 0.05) or segment(u, v, hub[0], hub[1], hub[0], hub[1] + 0.3, 0.05)
    return ((head or shoulders) and not clear) or wheel


GLYPHS = {
    "Star": star, "Weighbridge": weighbridge, "Barrier": barrier, "Ticket": ticket, "Coins": coins,
    "Padlock": padlock, "Chart": chart, "Shield": shield, "FuelPump": fuel_pump, "Leaf": leaf,
    "JerryCan": jerry_can, "Truck": truck, "Gauge": gauge, "Feather": feather, "BinLift": bin_lift,
    "Bolt": bolt, "AutoLoaders": lambda u, v: bin_lift(u, v) or bolt(u * 2.2 + 1.2, v * 2.2 + 1.2),
    "Magnet": magnet, "Bin": bin_shape, "Recycle": recycle, "Clipboard": clipboard, "Documents": documents, "People": people,
    "Heart": heart, "Factory": factory, "Storage": storage, "Hauler": hauler, "Container": container,
    "GoldLid": gold_lid, "Office": office, "AIHelpers": ai_helpers,
    "Fleet": fleet, "Wrench": wrench, "Sweeper": sweeper, "Clock": clock, "City": city,
    "Engine": engine, "Gloves": gloves, "Eco": eco, "Suspension": suspension, "Tyre": tyre,
}


def picture(width, height, name):
    """The glyph of a texture name T_Glyph_<name>, or None when the name is not one of these."""
    if not name.startswith("T_Glyph_") or name[8:] not in GLYPHS:
        return None
    shape = GLYPHS[name[8:]]
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            hits = 0
            for sx, sy in SAMPLES:
                u = ((x + sx) / width * 2 - 1) / 0.9
                v = ((y + sy) / height * 2 - 1) / 0.9
                hits += 1 if shape(u, v) else 0
            row += bytes(WHITE + (255 * hits // len(SAMPLES),))
        rows.append(row)
    return write_png(width, height, rows, alpha=True)
