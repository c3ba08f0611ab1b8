"""What each mesh of the manifests looks like, by its name: a recipe builds it inside its manifest bounds
(mn, mx in the mesh's own space: X forward, Y right, Z up, centimetres). Names nobody wrote a recipe for
fall back on the stand-in shapes their entry lists, or on a bevelled block over their bounds."""
import math
import re

from shapes import Mesh

# Materials of our own: diffuse colour and texture. Sections named after a mesh's material slot take
# that slot's colour; "Tinted" takes the first slot's (the game tints litter, bins and heaps so).
PALETTE = {
    "Tinted": ((1, 1, 1), "T_Plastic"),
    "Tinted_Lid": ((0.72, 0.72, 0.72), "T_Plastic"),
    "RoadSurface": ((1, 1, 1), "T_Road"),
    "RoadSurfaceDual": ((1, 1, 1), "T_RoadDual"),
    "Asphalt": ((1, 1, 1), "T_Asphalt"),
    "Kerb": ((0.85, 0.85, 0.82), "T_Concrete"),
    "Pavement": ((1, 1, 1), "T_Pavement"),
    "Grass": ((1, 1, 1), "T_Grass"),
    "Hedge": ((0.8, 0.95, 0.8), "T_Leaves"),
    "Brick": ((1, 1, 1), "T_Brick"),
    "Render": ((0.93, 0.9, 0.82), "T_Concrete"),
    "RoofTiles": ((1, 1, 1), "T_RoofTiles"),
    "RoofSlate": ((0.45, 0.47, 0.52), "T_RoofTiles"),
    "Corrugated": ((0.72, 0.78, 0.84), "T_Corrugated"),
    "CorrugatedGreen": ((0.45, 0.62, 0.5), "T_Corrugated"),
    "Concrete": ((1, 1, 1), "T_Concrete"),
    "Window": ((0.7, 0.8, 0.95), "T_Glass"),
    "Door": ((0.55, 0.3, 0.18), "T_Wood"),
    "FrontDoor": ((0.15, 0.3, 0.55), "T_Wood"),
    "Frame": ((0.95, 0.95, 0.92), None),
    "Dark": ((0.12, 0.12, 0.13), None),
    "Rubber": ((1, 1, 1), "T_Rubber"),
    "Steel": ((0.75, 0.77, 0.8), "T_Metal"),
    "Rust": ((0.55, 0.32, 0.2), "T_Metal"),
    "Wood": ((1, 1, 1), "T_Wood"),
    "Bark": ((1, 1, 1), "T_Bark"),
    "Leaves": ((1, 1, 1), "T_Leaves"),
    "Hazard": ((1, 1, 1), "T_Hazard"),
    "Stripes": ((1, 1, 1), "T_Stripes"),
    "Lamp": ((1.0, 0.95, 0.75), None),
    "TailLight": ((0.8, 0.08, 0.08), None),
    "Fabric": ((0.55, 0.45, 0.4), "T_Fabric"),
    "Cushion": ((0.35, 0.42, 0.55), "T_Fabric"),
    "Mattress": ((0.92, 0.92, 0.95), "T_Fabric"),
    "Water": ((1, 1, 1), "T_Water"),
    "Soil": ((1, 1, 1), "T_Soil"),
    "White": ((0.95, 0.95, 0.95), "T_Plastic"),
    "Sign": ((0.12, 0.35, 0.7), None),
    "Awning": ((0.75, 0.18, 0.15), "T_Fabric"),
    "Paper": ((0.92, 0.9, 0.84), None),
    "Cardboard": ((0.72, 0.55, 0.35), None),
    "BinBag": ((0.08, 0.08, 0.09), None),
    "Rock": ((0.5, 0.47, 0.42), "T_Concrete"),
    "Yellow": ((0.95, 0.75, 0.1), None),
    "Green": ((0.2, 0.45, 0.25), None),
    "Red": ((0.7, 0.12, 0.1), None),
    "Label": ((0.95, 0.95, 0.95), None),
    "Skin": ((0.9, 0.72, 0.6), None),
}

# Textures a slot's own colour is modulated by, from the slot's name (neutral grains so the tint shows).
SLOT_TEXTURES = [("tyre", "T_Rubber"), ("tread", "T_Rubber"), ("glass", "T_Glass"), ("window", "T_Glass"),
                 ("brick", "T_Brick"), ("roof", "T_RoofTiles"), ("trunk", "T_Bark"), ("bark", "T_Bark"),
                 ("canopy", "T_Leaves"), ("needles", "T_Leaves"), ("crown", "T_Leaves"), ("leaf", "T_Leaves"),
                 ("steel", "T_Metal"), ("post", "T_Metal"), ("concrete", "T_Concrete"), ("wall", "T_Concrete"),
                 ("bristle", "T_Fabric")]


def slot_texture(slot):
    low = slot.lower()
    for key, tex in SLOT_TEXTURES:
        if key in low:
            return tex
    return "T_Plastic"


class Ctx:
    """What a recipe knows of its mesh: name, bounds, material slots, stand-in shapes."""

    def __init__(self, path, entry):
        self.path = path
        self.name = path.split("/")[-1].split(".")[0]
        b = entry.get("Bounds") or {"Min": [-50, -50, 0], "Max": [50, 50, 100]}
        self.mn = [float(v) for v in b["Min"]]
        self.mx = [float(v) for v in b["Max"]]
        for i in range(3):
            if self.mx[i] < self.mn[i]:
                self.mn[i], self.mx[i] = self.mx[i], self.mn[i]
        self.slots = [s if isinstance(s, str) else s.get("Name", "") for s in entry.get("MaterialSlots", [])]
        self.shapes = entry.get("Shapes", []) or []
        self.size = [self.mx[i] - self.mn[i] for i in range(3)]
        self.centre = [(self.mx[i] + self.mn[i]) / 2 for i in range(3)]

    def slot(self, *words, default="Tinted"):
        """The mesh's slot whose name holds one of the words, else the default material."""
        for w in words:
            for s in self.slots:
                if w.lower() in s.lower():
                    return s
        return default

    def main(self):
        return self.slots[0] if self.slots else "Tinted"

    def at(self, fx, fy, fz):
        """A point at fractions of the bounds."""
        return [self.mn[0] + self.size[0] * fx, self.mn[1] + self.size[1] * fy, self.mn[2] + self.size[2] * fz]

    def sub(self, f0, f1):
        """A box between two fraction points of the bounds."""
        return self.at(*f0), self.at(*f1)


def B(m, mat, c, f0, f1, tile=100.0, skip=()):
    a, b = c.sub(f0, f1)
    m.box(mat, a, b, tile=tile, skip=skip)


# ---- roads and ground --------------------------------------------------------------------------

def road_path(m, c, dual=False):
    x0, x1 = c.mn[0], c.mx[0]
    y0, y1 = c.mn[1], c.mx[1]
    z0, z1 = c.mn[2], c.mx[2]
    w = y1 - y0
    kerb = min(30.0, w * 0.04)
    walk = min(70.0, w * 0.08)
    top = z0 + (z1 - z0) * 0.5
    slices = 16
    a0, a1 = y0 + walk + kerb, y1 - walk - kerb
    m.strip("RoadSurfaceDual" if dual else "RoadSurface", x0, x1, a0, a1, top, slices, 600.0)
    for s0, s1 in ((y0 + walk, a0), (a1, y1 - walk)):
        m.kerb("Kerb", x0, x1, s0, s1, top, z1, slices)
    m.strip("Pavement", x0, x1, y0, y0 + walk, z1, slices, 100.0, 0, walk / 100.0)
    m.strip("Pavement", x0, x1, y1 - walk, y1, z1, slices, 100.0, 0, walk / 100.0)


def road_square(m, c, kind):
    x0, y0, z0 = c.mn
    x1, y1, z1 = c.mx
    top = z0 + (z1 - z0) * 0.5
    m.poly("Asphalt", [(x0, y0, top), (x1, y0, top), (x1, y1, top), (x0, y1, top)], tile=400.0)
    cw = min(c.size[0], c.size[1]) * 0.12  # corner kerbed pavements
    corners = [(x0, y0), (x1 - cw, y0), (x1 - cw, y1 - cw), (x0, y1 - cw)]
    if "junction" in kind:
        corners = corners[:2]
        m.box("Kerb", (x0, y1 - cw * 0.5, top), (x1, y1, z1))
    for cx, cy in corners:
        m.box("Pavement", (cx, cy, top), (cx + cw, cy + cw, z1), tile=100.0)
    if "roundabout" in kind:
        r = min(c.size[0], c.size[1]) * 0.18
        m.cylinder("Kerb", (c.centre[0], c.centre[1], (top + z1) / 2), r, z1 - top, seg=20, caps=False)
        m.cylinder("Grass", (c.centre[0], c.centre[1], (top + z1) / 2), r * 0.95, z1 - top, seg=20, caps=True, tile=300.0)
    # Give-way lines where the roads come in.
    for i in range(8):
        t = 0.3 + 0.4 * i / 8
        y = y0 + c.size[1] * t
        m.poly("White", [(x0 + cw, y, top + 0.2), (x0 + cw + 30, y, top + 0.2), (x0 + cw + 30, y + 30, top + 0.2), (x0 + cw, y + 30, top + 0.2)])


def paint(m, mat, x0, y0, x1, y1, z):
    m.poly(mat, [(x0, y0, z), (x1, y0, z), (x1, y1, z), (x0, y1, z)])


def yard_apron(m, c):
    """The yard's concrete apron: yellow edge lines, a row of parking bays down each long side and a
    hatched box where the lane leaves it."""
    x0, y0, z0 = c.mn
    x1, y1, z1 = c.mx
    top, line = z0 + (z1 - z0) * 0.4, z1
    m.poly("Concrete", [(x0, y0, top), (x1, y0, top), (x1, y1, top), (x0, y1, top)], tile=300.0)
    for a, b in ((y0 + 20, y0 + 35), (y1 - 35, y1 - 20)):
        paint(m, "Yellow", x0 + 20, a, x1 - 20, b, line)
    bay = 320.0
    n = int((c.size[0] - 40) / bay)
    for k in range(n + 1):
        x = x0 + 20 + k * bay
        paint(m, "Yellow", x, y0 + 35, x + 12, y0 + 520, line)
        paint(m, "Yellow", x, y1 - 520, x + 12, y1 - 35, line)
    hx0, hx1 = x1 - 1300, x1 - 300
    paint(m, "Dark", hx0, y1 - 500, hx1, y1 - 485, line)
    paint(m, "Dark", hx0, y1 - 300, hx1, y1 - 285, line)
    for k in range(6):
        x = hx0 + k * (hx1 - hx0) / 5
        m.poly("Yellow", [(x - 8, y1 - 485, line), (x + 8, y1 - 485, line), (x + 108, y1 - 300, line), (x + 92, y1 - 300, line)])


def yard_lane(m, c):
    """A lane of asphalt along its long side with white edge lines and a dashed centre line."""
    x0, y0, z0 = c.mn
    x1, y1, z1 = c.mx
    top, line = z0 + (z1 - z0) * 0.4, z1
    m.poly("Asphalt", [(x0, y0, top), (x1, y0, top), (x1, y1, top), (x0, y1, top)], tile=400.0)
    along_y = c.size[1] >= c.size[0]
    if along_y:
        paint(m, "White", x0 + 40, y0, x0 + 55, y1, line)
        paint(m, "White", x1 - 55, y0, x1 - 40, y1, line)
        for k in range(int(c.size[1] / 400)):
            y = y0 + 100 + k * 400
            paint(m, "White", c.centre[0] - 7, y, c.centre[0] + 7, min(y + 220, y1), line)
    else:
        paint(m, "White", x0, y0 + 40, x1, y0 + 55, line)
        paint(m, "White", x0, y1 - 55, x1, y1 - 40, line)
        for k in range(int(c.size[0] / 400)):
            x = x0 + 100 + k * 400
            paint(m, "White", x, c.centre[1] - 7, min(x + 220, x1), c.centre[1] + 7, line)


def waste_centre_yard(m, c):
    """The waste centre's yard: concrete, each drop-off's bay boxed in yellow with hatching on its far side,
    and white arrows down the middle the way round."""
    x0, y0, z0 = c.mn
    x1, y1, z1 = c.mx
    top, line = z0 + (z1 - z0) * 0.4, z1
    m.poly("Concrete", [(x0, y0, top), (x1, y0, top), (x1, y1, top), (x0, y1, top)], tile=300.0)
    cx, cy = c.centre[0], c.centre[1]
    for bx in (cx - 2500, cx + 2500):
        for by in (cy - 3500, cy + 3500):
            a0, a1, b0, b1 = bx - 450, bx + 450, by - 400, by + 400
            for q in ((a0, b0, a1, b0 + 15), (a0, b1 - 15, a1, b1), (a0, b0, a0 + 15, b1), (a1 - 15, b0, a1, b1)):
                paint(m, "Yellow", q[0], q[1], q[2], q[3], line)
            far = b1 if by > cy else b0
            step = -1 if by > cy else 1
            for k in range(5):
                xa = a0 + 40 + k * 180
                m.poly("Yellow", [(xa, far, line), (xa + 20, far, line), (xa + 120, far + step * 140, line), (xa + 100, far + step * 140, line)])
    for k in range(6):
        x = x0 + 800 + k * 1500
        paint(m, "White", x, cy - 12, x + 600, cy + 12, line)
        m.poly("White", [(x + 600, cy - 60, line), (x + 760, cy, line), (x + 600, cy + 60, line)])
    for y in (y0 + 30, y1 - 60):
        paint(m, "White", x0 + 30, y, x1 - 30, y + 30, line)


def dropoff_sign(m, c):
    """A drop-off bay's sign board on two posts: the council blue board with its white panel and the bay's
    stripe of colour."""
    x0, y0, z0 = c.mn
    x1, y1, z1 = c.mx
    W, H = c.size[1], c.size[2]
    cx = c.centre[0]
    for y in (y0 + W * 0.12, y1 - W * 0.12):
        m.cylinder("Steel", (cx, y, z0 + H * 0.4), 5, H * 0.8, seg=8)
    m.box("Sign", (cx - 4, y0, z0 + H * 0.55), (cx + 4, y1, z1))
    m.box("Label", (cx - 5, y0 + W * 0.06, z0 + H * 0.66), (cx + 5, y1 - W * 0.06, z1 - H * 0.06))
    m.box("Yellow", (cx - 5.5, y0 + W * 0.06, z0 + H * 0.6), (cx + 5.5, y1 - W * 0.06, z0 + H * 0.64))
    for k in range(3):
        z = z0 + H * (0.72 + 0.07 * k)
        m.box("Dark", (cx - 6, y0 + W * 0.14, z), (cx + 6, y1 - W * (0.14 + 0.2 * (k % 2)), z + H * 0.025))


def raised_bay(m, c):
    """The raised tipping bay: a concrete platform on walls, a steel deck with a hazard-striped edge over
    the container below, railings round its sides and a stair up the back."""
    x0, y0, z0 = c.mn
    x1, y1, z1 = c.mx
    L, W, H = c.size
    m.box("Concrete", (x0, y0, z0), (x1, y1, z1 - 12), tile=200.0)
    m.box("Steel", (x0, y0, z1 - 12), (x1, y1, z1 - 2), tile=120.0)
    m.box("Hazard", (x1 - 40, y0, z1 - 2), (x1, y1, z1), tile=60.0)
    for ya, yb in ((y0, y0 + 6), (y1 - 6, y1)):
        m.box("Yellow", (x0, ya, z1 - 0.5), (x1 - 60, yb, z1))
    for k in range(1, 4):
        y = y0 + W * k / 4
        m.box("Dark", (x0 - 0.5, y - 3, z0), (x0, y + 3, z1 - 12))
    for k in range(5):
        z = z0 + H * k / 5
        m.box("Concrete", (x0 + L * 0.05 * k, y0 + W * 0.35, z0), (x0 + L * 0.05 * (k + 1), y0 + W * 0.65, z + H / 5), tile=100.0)


def pavement(m, c):
    x0, y0, z0 = c.mn
    x1, y1, z1 = c.mx
    m.box("Pavement", (x0, y0, z0), (x1, y1 - c.size[1] * 0.12, z1), tile=100.0)
    m.box("Kerb", (x0, y1 - c.size[1] * 0.12, z0), (x1, y1, z1))


def garden_hedge(m, c):
    x0, y0, z0 = c.mn
    x1, y1, z1 = c.mx
    m.box("Hedge", (x0 + 3, y0 + 3, z0), (x1 - 3, y1 - 3, z1 - c.size[2] * 0.15), tile=80.0)
    m.box("Hedge", (x0 + c.size[0] * 0.12, y0 + c.size[1] * 0.12, z1 - c.size[2] * 0.15), (x1 - c.size[0] * 0.12, y1 - c.size[1] * 0.12, z1), tile=80.0)


# ---- buildings -------------------------------------------------------------------------------

def windows_on(m, c, x0, y0, x1, y1, z0, z1, rows, per_side, mat="Window", depth=3.0, door=None):
    """Windows in rows on all four walls of the block [x0,x1]x[y0,y1], z0..z1; a door on the -X wall."""
    h = (z1 - z0) / rows
    for r in range(rows):
        wz0 = z0 + h * (r + 0.3)
        wz1 = z0 + h * (r + 0.8)
        for side in ("-x", "+x", "-y", "+y"):
            span0, span1 = (y0, y1) if side in ("-x", "+x") else (x0, x1)
            n = max(1, int(per_side * (span1 - span0) / max(x1 - x0, y1 - y0, 1)))
            for k in range(n):
                a = span0 + (span1 - span0) * (k + 0.25) / n
                b = span0 + (span1 - span0) * (k + 0.75) / n
                if door and r == 0 and side == "-x" and k == n // 2:
                    continue
                if side == "-x":
                    m.box(mat, (x0 - depth, a, wz0), (x0, b, wz1))
                elif side == "+x":
                    m.box(mat, (x1, a, wz0), (x1 + depth, b, wz1))
                elif side == "-y":
                    m.box(mat, (a, y0 - depth, wz0), (b, y0, wz1))
                else:
                    m.box(mat, (a, y1, wz0), (b, y1 + depth, wz1))
    if door:
        w = min(110.0, (y1 - y0) * 0.2)
        yc = (y0 + y1) / 2
        m.box(door, (x0 - depth, yc - w / 2, z0), (x0, yc + w / 2, z0 + min(220.0, h * 0.85)))


def house(m, c):
    d = 6.0
    x0, y0, z0 = c.mn[0] + d, c.mn[1] + d, c.mn[2]
    x1, y1 = c.mx[0] - d, c.mx[1] - d
    eave = z0 + c.size[2] * 0.58
    m.box("Brick", (x0, y0, z0), (x1, y1, eave), tile=200.0)
    windows_on(m, c, x0, y0, x1, y1, z0, eave, 2, 3, door="FrontDoor", depth=d)
    along = "x" if c.size[0] >= c.size[1] else "y"
    m.gable("RoofTiles", (x0 - d, y0 - d, eave), (x1 + d, y1 + d), c.mx[2] - eave - 1, along=along, tile=150.0, gable_mat="Brick")
    cx = x0 + (x1 - x0) * 0.75
    m.box("Brick", (cx - 30, y0 + (y1 - y0) * 0.3 - 30, eave), (cx + 30, y0 + (y1 - y0) * 0.3 + 30, c.mx[2]), tile=200.0)


def flats(m, c):
    d = 6.0
    x0, y0, z0 = c.mn[0] + d, c.mn[1] + d, c.mn[2]
    x1, y1, z1 = c.mx[0] - d, c.mx[1] - d, c.mx[2]
    floors = max(2, int(c.size[2] / 300))
    m.box("Render", (x0, y0, z0), (x1, y1, z1 - 40), tile=300.0)
    m.box("Concrete", (x0 - d, y0 - d, z1 - 40), (x1 + d, y1 + d, z1), tile=300.0)
    windows_on(m, c, x0, y0, x1, y1, z0, z1 - 40, floors, 6, door="Door", depth=d)
    for f in range(1, floors):
        z = z0 + (z1 - 40 - z0) * f / floors
        m.box("Concrete", (x0 - d, y0 - d, z - 8), (x1 + d, y1 + d, z), tile=300.0)


def shop(m, c):
    d = 6.0
    x0, y0, z0 = c.mn[0] + d, c.mn[1] + d, c.mn[2]
    x1, y1, z1 = c.mx[0] - d, c.mx[1] - d, c.mx[2]
    mid = z0 + c.size[2] * 0.5
    m.box("Brick", (x0, y0, z0), (x1, y1, z1 - 30), tile=200.0)
    m.box("Concrete", (x0 - d, y0 - d, z1 - 30), (x1 + d, y1 + d, z1), tile=300.0)
    # The shop front on -X: a wide window, a door, a sign band and an awning.
    m.box("Window", (x0 - d, y0 + (y1 - y0) * 0.1, z0 + 40), (x0, y0 + (y1 - y0) * 0.62, mid - 30))
    m.box("Door", (x0 - d, y0 + (y1 - y0) * 0.7, z0), (x0, y0 + (y1 - y0) * 0.85, z0 + 220))
    m.box("Sign", (x0 - d, y0, mid - 10), (x0, y1, mid + 50))
    m.poly("Awning", [(x0, y0 + 10, mid - 20), (x0, y1 - 10, mid - 20), (x0 - d, y1 - 10, mid - 60), (x0 - d, y0 + 10, mid - 60)])
    windows_on(m, c, x0, y0, x1, y1, mid + 60, z1 - 30, 1, 3, depth=d)


def office(m, c):
    d = 6.0
    x0, y0, z0 = c.mn[0] + d, c.mn[1] + d, c.mn[2]
    x1, y1, z1 = c.mx[0] - d, c.mx[1] - d, c.mx[2]
    floors = max(2, int(c.size[2] / 350))
    m.box("Concrete", (x0, y0, z0), (x1, y1, z1), tile=300.0)
    for f in range(floors):
        za = z0 + (z1 - z0) * (f + 0.2) / floors
        zb = z0 + (z1 - z0) * (f + 0.85) / floors
        m.box("Window", (x0 - d, y0 + 10, za), (x1 + d, y1 - 10, zb))
        m.box("Window", (x0 + 10, y0 - d, za), (x1 - 10, y1 + d, zb))
    m.box("Door", (x0 - d - 1, (y0 + y1) / 2 - 90, z0), (x0, (y0 + y1) / 2 + 90, z0 + 240))


def shed(m, c, walls="Corrugated", roof_mat="Corrugated", door=True, stacks=0):
    """An industrial building: a clad shed under a shallow pitched roof, a roller door, stacks."""
    d = 5.0
    x0, y0, z0 = c.mn[0] + d, c.mn[1] + d, c.mn[2]
    x1, y1, z1 = c.mx[0] - d, c.mx[1] - d, c.mx[2]
    h = c.size[2]
    eave = z0 + h * (0.72 if stacks == 0 else 0.55)
    m.box("Concrete", (x0, y0, z0), (x1, y1, z0 + min(100.0, h * 0.1)), tile=300.0)
    m.box(walls, (x0, y0, z0 + min(100.0, h * 0.1)), (x1, y1, eave), tile=300.0)
    along = "x" if c.size[0] >= c.size[1] else "y"
    top = (z1 if stacks == 0 else eave + h * 0.12)
    m.gable(roof_mat, (x0 - d, y0 - d, eave), (x1 + d, y1 + d), top - eave, along=along, tile=300.0, gable_mat=walls)
    if door:
        w = min(600.0, (y1 - y0) * 0.35)
        yc = (y0 + y1) / 2
        m.box("Hazard", (x0 - d, yc - w / 2 - 15, z0), (x0, yc + w / 2 + 15, z0 + min(500.0, (eave - z0) * 0.8) + 15), tile=60.0)
        m.box("Steel", (x0 - d - 1, yc - w / 2, z0), (x0 - 0.5, yc + w / 2, z0 + min(500.0, (eave - z0) * 0.8)), tile=100.0)
    windows_on(m, c, x0, y0, x1, y1, eave - h * 0.18, eave - h * 0.04, 1, 5, depth=d)
    for k in range(stacks):
        sx = x0 + (x1 - x0) * (0.65 + 0.15 * k)
        sy = y0 + (y1 - y0) * 0.3
        r = min(c.size[0], c.size[1]) * 0.05
        m.cylinder("Brick", (sx, sy, (eave + z1) / 2), r, z1 - eave, seg=10, tile=200.0)
        m.cylinder("Dark", (sx, sy, z1 - 15), r * 1.05, 30, seg=10)


def cabin(m, c):
    """A small site cabin or office: walls, a door, windows and a flat roof."""
    d = 4.0
    x0, y0, z0 = c.mn[0] + d, c.mn[1] + d, c.mn[2]
    x1, y1, z1 = c.mx[0] - d, c.mx[1] - d, c.mx[2]
    m.box(c.slot("cabin", "wall", "body", default="White"), (x0, y0, z0), (x1, y1, z1 - 15), tile=200.0)
    m.box(c.slot("roof", default="Dark"), (x0 - d, y0 - d, z1 - 15), (x1 + d, y1 + d, z1))
    windows_on(m, c, x0, y0, x1, y1, z0 + 20, z1 - 30, 1, 2, mat=c.slot("window", "glass", default="Window"), door="Door", depth=d)


# ---- vehicles ----------------------------------------------------------------------------------

def vehicle_body(m, c):
    """A van or truck body: the cab at the front (+X) with its windscreen and side windows, the load
    body behind, bumpers, lights and the dark chassis under it. Paint and glass are the mesh's slots."""
    paint = c.slot("paint", "body", default="Tinted")
    glass = c.slot("glass", default="Window")
    x0, y0, z0 = c.mn
    x1, y1, z1 = c.mx
    L, W, H = c.size
    van = L < 600
    cab = L * (0.3 if van else 0.24)
    chassis = z0 + H * 0.12
    # Chassis and bumpers.
    m.box("Dark", (x0 + L * 0.04, y0 + W * 0.1, z0), (x1 - L * 0.03, y1 - W * 0.1, chassis))
    m.box("Dark", (x1 - 8, y0 + 4, z0 + H * 0.05), (x1, y1 - 4, z0 + H * 0.2))
    m.box("Dark", (x0, y0 + 4, z0 + H * 0.05), (x0 + 8, y1 - 4, z0 + H * 0.2))
    # Cab: lower and narrower at the top, a sloped windscreen.
    cx0 = x1 - cab
    cab_top = z0 + H * (0.78 if van else 0.72)
    m.box(paint, (cx0, y0, chassis), (x1 - 8, y1, z0 + H * 0.45))
    m.poly(paint, [(cx0, y0, z0 + H * 0.45), (x1 - 8, y0, z0 + H * 0.45), (x1 - 8 - cab * 0.25, y0 + 3, cab_top), (cx0, y0 + 3, cab_top)])
    m.poly(paint, [(x1 - 8, y1, z0 + H * 0.45), (cx0, y1, z0 + H * 0.45), (cx0, y1 - 3, cab_top), (x1 - 8 - cab * 0.25, y1 - 3, cab_top)])
    m.poly(glass, [(x1 - 8, y0 + 8, z0 + H * 0.46), (x1 - 8, y1 - 8, z0 + H * 0.46), (x1 - 8 - cab * 0.25, y1 - 8, cab_top - 4), (x1 - 8 - cab * 0.25, y0 + 8, cab_top - 4)])
    m.box(paint, (cx0, y0 + 3, cab_top - 2), (x1 - 8 - cab * 0.25, y1 - 3, cab_top))
    # Side windows.
    for y, s in ((y0 - 0.5, 1), (y1 + 0.5, -1)):
        m.poly(glass, [(cx0 + cab * 0.1, y, z0 + H * 0.5), (x1 - 8 - cab * 0.3, y, z0 + H * 0.5),
                       (x1 - 8 - cab * 0.3, y, cab_top - 8), (cx0 + cab * 0.1, y, cab_top - 8)])
    # Headlights, grille and tail lights.
    m.box("Lamp", (x1 - 1, y0 + W * 0.08, z0 + H * 0.28), (x1, y0 + W * 0.22, z0 + H * 0.36))
    m.box("Lamp", (x1 - 1, y1 - W * 0.22, z0 + H * 0.28), (x1, y1 - W * 0.08, z0 + H * 0.36))
    m.box("Dark", (x1 - 1, y0 + W * 0.3, z0 + H * 0.24), (x1, y1 - W * 0.3, z0 + H * 0.38))
    m.box("TailLight", (x0, y0 + W * 0.05, z0 + H * 0.22), (x0 + 1, y0 + W * 0.15, z0 + H * 0.32))
    m.box("TailLight", (x0, y1 - W * 0.15, z0 + H * 0.22), (x0 + 1, y1 - W * 0.05, z0 + H * 0.32))
    # The load body: a tall box behind the cab (a collection body with a rear hopper on trucks).
    gap = 6.0
    top = z1
    m.box(paint, (x0 + 1, y0 + 2, chassis), (cx0 - gap, y1 - 2, top))
    if van:
        # The rear doors: a split down the middle, two windows, handles, a number plate and a step.
        m.box("Dark", (x0 - 0.5, c.centre[1] - 1.5, chassis + 4), (x0 + 1, c.centre[1] + 1.5, top - 4))
        for a, b in ((y0 + W * 0.1, c.centre[1] - W * 0.05), (c.centre[1] + W * 0.05, y1 - W * 0.1)):
            m.box(glass, (x0 - 0.5, a, top - H * 0.32), (x0 + 1, b, top - H * 0.1))
        m.box("Dark", (x0 - 1.5, c.centre[1] - W * 0.12, z0 + H * 0.48), (x0, c.centre[1] - W * 0.04, z0 + H * 0.51))
        m.box("Yellow", (x0 - 1, c.centre[1] - W * 0.15, z0 + H * 0.1), (x0, c.centre[1] + W * 0.15, z0 + H * 0.17))
        # A rounded roof edge: the top of the body bevelled all round.
        m.box(paint, (x0 + 1 + 6, y0 + 2 + 6, top - 0.01), (cx0 - gap - 6, y1 - 2 - 6, top))
    else:
        m.box("Dark", (x0 - 0.5, y0 + 10, chassis + H * 0.1), (x0 + 1, y1 - 10, top - H * 0.1))
        m.box("Hazard", (x0 - 1, y0 + 2, chassis), (x0, y0 + 20, top), tile=40.0)
        m.box("Hazard", (x0 - 1, y1 - 20, chassis), (x0, y1 - 2, top), tile=40.0)
    # A side door line behind the cab.
    m.box("Dark", (cx0 - gap - L * 0.2, y0 - 0.6, chassis + 5), (cx0 - gap - L * 0.2 + 2, y0, top - 10))
    m.box("Dark", (cx0 - gap - L * 0.2, y1, chassis + 5), (cx0 - gap - L * 0.2 + 2, y1 + 0.6, top - 10))
    # A livery band and the wheel arches.
    m.box("White", (x0 + 10, y0 - 1, z0 + H * 0.5), (cx0 - gap - 10, y0, z0 + H * 0.58))
    m.box("White", (x0 + 10, y1, z0 + H * 0.5), (cx0 - gap - 10, y1 + 1, z0 + H * 0.58))


# ---- the 24 vehicle classes: each its own body by what it does ------------------------------------
# SM_<VehicleType>_Body: (cab, load body, extras). The cab is a van's sloped one or a lorry's flat
# fronted one; the load body says what the vehicle is for; extras are roof beacons, the electric
# ones' green band and battery boxes, a recycling band.
VEHICLE_LOOKS = {
    "electricvan": ("van", "box", ("electric",)),
    "foodcaddyvan": ("van", "caddy", ()),
    "kerbsidesortvan": ("van", "stillage", ()),
    "weeevan": ("van", "luton", ("band",)),
    "scrapvan": ("van", "dropside", ()),
    "roadsweeper": ("cabover", "hopper", ("beacons",)),
    "electricsweeper": ("cabover", "hopper", ("beacons", "electric")),
    "sorvotruck": ("cabover", "rcv", ()),
    "electricsorvotruck": ("cabover", "rcv", ("electric", "battery")),
    "mediumrecyclingtruck": ("cabover", "split", ()),
    "refusefoodpodtruck": ("cabover", "pod", ()),
    "frontloader": ("cabover", "frontloader", ()),
    "commercialrecyclingloader": ("cabover", "frontloader", ("band",)),
    "gardentimbertruck": ("cabover", "cage", ()),
    "hazardouswastevehicle": ("cabover", "tank", ("beacons",)),
    "largecontainerhauler": ("cabover", "hooklift", ()),
    "smallcontainerhauler": ("cabover", "skiploader", ()),
    "heavyindustrialhauler": ("cabover", "tractor", ()),
    "electrichauler": ("cabover", "tractor", ("electric", "battery")),
    "scrapyardcrane": ("cabover", "crane", ()),
    "gritter": ("cabover", "gritter", ("beacons",)),
    "snowplough": ("cabover", "plough", ("beacons",)),
    "cagetipper": ("cabover", "tipper", ()),
}


def class_body(m, c, look):
    cab_style, load, extras = look
    paint = c.slot("paint", "body", default="Tinted")
    glass = c.slot("glass", default="Window")
    x0, y0, z0 = c.mn
    x1, y1, z1 = c.mx
    L, W, H = c.size
    van = cab_style == "van"
    cab = L * (0.3 if van else 0.22)
    chassis = z0 + H * (0.12 if van else 0.16)
    cx0 = x1 - cab
    gap = 6.0
    back = cx0 - gap  # where the load body ends
    # Chassis rails, bumpers, tail lights.
    m.box("Dark", (x0 + L * 0.02, y0 + W * 0.2, z0), (x1 - L * 0.02, y1 - W * 0.2, chassis))
    m.box("Dark", (x1 - 8, y0 + 4, z0 + H * 0.03), (x1, y1 - 4, z0 + H * 0.14))
    m.box("Dark", (x0, y0 + 10, z0 + H * 0.03), (x0 + 8, y1 - 10, z0 + H * 0.1))
    for a, b in ((y0 + W * 0.04, y0 + W * 0.14), (y1 - W * 0.14, y1 - W * 0.04)):
        m.box("TailLight", (x0 - 0.5, a, z0 + H * 0.1), (x0 + 1, b, z0 + H * 0.16))
    # The cab.
    if van:
        cab_top = z0 + H * 0.78
        m.box(paint, (cx0, y0, chassis), (x1 - 8, y1, z0 + H * 0.45))
        m.poly(paint, [(cx0, y0, z0 + H * 0.45), (x1 - 8, y0, z0 + H * 0.45), (x1 - 8 - cab * 0.25, y0 + 3, cab_top), (cx0, y0 + 3, cab_top)])
        m.poly(paint, [(x1 - 8, y1, z0 + H * 0.45), (cx0, y1, z0 + H * 0.45), (cx0, y1 - 3, cab_top), (x1 - 8 - cab * 0.25, y1 - 3, cab_top)])
        m.poly(glass, [(x1 - 8, y0 + 8, z0 + H * 0.46), (x1 - 8, y1 - 8, z0 + H * 0.46), (x1 - 8 - cab * 0.25, y1 - 8, cab_top - 4), (x1 - 8 - cab * 0.25, y0 + 8, cab_top - 4)])
        m.box(paint, (cx0, y0 + 3, cab_top - 2), (x1 - 8 - cab * 0.25, y1 - 3, cab_top))
        win = (cx0 + cab * 0.1, x1 - 8 - cab * 0.3, z0 + H * 0.5, cab_top - 8)
        lamp_z = (z0 + H * 0.28, z0 + H * 0.36)
    else:
        cab_top = z0 + H * 0.8
        m.box(paint, (cx0, y0 + 2, chassis), (x1 - 6, y1 - 2, cab_top - H * 0.04))
        m.box(paint, (cx0 + 4, y0 + 6, cab_top - H * 0.04), (x1 - 14, y1 - 6, cab_top))
        m.box(glass, (x1 - 7, y0 + W * 0.08, z0 + H * 0.47), (x1 - 5, y1 - W * 0.08, cab_top - H * 0.07))
        m.box("Dark", (x1 - 7, y0 + W * 0.25, z0 + H * 0.2), (x1 - 5, y1 - W * 0.25, z0 + H * 0.36))
        m.box("Dark", (x1 - 7, c.centre[1] - 1.5, z0 + H * 0.47), (x1 - 4, c.centre[1] + 1.5, cab_top - H * 0.07))
        for y in (y0 - 4, y1):
            m.box("Dark", (x1 - 30, y, z0 + H * 0.5), (x1 - 24, y + 4, z0 + H * 0.68))
        m.box("Dark", (x1 - cab * 0.55, y0 + 1, chassis), (x1 - cab * 0.53, y0 + 2, cab_top - H * 0.08))
        m.box("Dark", (x1 - cab * 0.55, y1 - 2, chassis), (x1 - cab * 0.53, y1 - 1, cab_top - H * 0.08))
        m.box("Steel", (x1 - cab * 0.4, y0 - 1, z0 + H * 0.17), (x1 - cab * 0.2, y0 + 2, z0 + H * 0.2))
        win = (x1 - cab * 0.5, x1 - 12, z0 + H * 0.5, cab_top - H * 0.07)
        lamp_z = (z0 + H * 0.16, z0 + H * 0.22)
    for y in (y0 - 0.5, y1 + 0.5):
        m.poly(glass, [(win[0], y, win[2]), (win[1], y, win[2]), (win[1], y, win[3]), (win[0], y, win[3])])
    m.box("Lamp", (x1 - 1, y0 + W * 0.06, lamp_z[0]), (x1, y0 + W * 0.2, lamp_z[1]))
    m.box("Lamp", (x1 - 1, y1 - W * 0.2, lamp_z[0]), (x1, y1 - W * 0.06, lamp_z[1]))
    load_body(m, c, load, paint, x0, back, chassis, cab_top, x1, cab)
    if "beacons" in extras:
        for y in (y0 + W * 0.2, y1 - W * 0.2):
            m.box("Yellow", (cx0 + cab * 0.3, y - 8, cab_top), (cx0 + cab * 0.3 + 16, y + 8, min(z1, cab_top + 12)))
        m.box("Dark", (cx0 + cab * 0.32, y0 + W * 0.2, cab_top), (cx0 + cab * 0.32 + 10, y1 - W * 0.2, min(z1, cab_top + 5)))
    if "electric" in extras:
        for y in (y0 - 1, y1):
            m.box("Green", (cx0 + 4, y, z0 + H * 0.38), (x1 - 10, y + 1, z0 + H * 0.43))
        m.box("Green", (x1 - 1.5, c.centre[1] - W * 0.12, z0 + H * 0.24), (x1 + 0, c.centre[1] + W * 0.12, z0 + H * 0.3))
    if "battery" in extras:
        for y in (y0, y1 - W * 0.14):
            m.box("Dark", (back - L * 0.3, y, z0 + H * 0.04), (back - L * 0.05, y + W * 0.14, chassis + H * 0.02))
            m.box("Green", (back - L * 0.3, y - 0.5 if y == y0 else y + W * 0.14, z0 + H * 0.08), (back - L * 0.05, y if y == y0 else y + W * 0.14 + 0.5, z0 + H * 0.1))
    if "band" in extras:
        for y in (y0 - 1.2, y1 + 0.2):
            m.box("Green" if not van else "Yellow", (x0 + 10, y, z0 + H * 0.55), (back - 10, y + 1, z0 + H * 0.62))


def load_body(m, c, load, paint, x0, back, chassis, cab_top, x1, cab):
    """What the vehicle carries, between its tail (x0) and the back of its cab."""
    y0, y1, z1 = c.mn[1], c.mx[1], c.mx[2]
    z0 = c.mn[2]
    L, W, H = c.size
    yc = c.centre[1]
    span = back - x0
    if load in ("box", "luton"):
        m.box(paint, (x0 + 1, y0 + 2, chassis), (back, y1 - 2, z1))
        m.box("Dark", (x0 - 0.5, yc - 1.5, chassis + 4), (x0 + 1, yc + 1.5, z1 - 4))
        if load == "luton":
            m.box(paint, (back, y0 + 2, (cab_top + z1) / 2), (x1 - cab * 0.45, y1 - 2, z1))
            # A tail lift folded up across the back.
            m.box("Steel", (x0 - 4, y0 + 8, chassis - 10), (x0 - 0.5, y1 - 8, chassis + H * 0.35))
    elif load in ("rcv", "split", "pod"):
        # A refuse collection body: bevelled along the top, ribbed, with the rear hopper, its lip and the
        # bin lift below it.
        top = z1
        bev = W * 0.12
        hop = x0 + span * 0.22
        for (a, b) in ((hop, back),):
            m.box(paint, (a, y0 + 2, chassis), (b, y1 - 2, top - bev))
            m.poly(paint, [(a, y0 + 2, top - bev), (b, y0 + 2, top - bev), (b, y0 + 2 + bev, top), (a, y0 + 2 + bev, top)])
            m.poly(paint, [(b, y1 - 2, top - bev), (a, y1 - 2, top - bev), (a, y1 - 2 - bev, top), (b, y1 - 2 - bev, top)])
            m.poly(paint, [(a, y0 + 2 + bev, top), (b, y0 + 2 + bev, top), (b, y1 - 2 - bev, top), (a, y1 - 2 - bev, top)])
        for k in range(1, 5):
            x = hop + (back - hop) * k / 5
            m.box("Dark", (x - 2, y0 + 1, chassis + 8), (x + 2, y0 + 2, top - bev - 4))
            m.box("Dark", (x - 2, y1 - 2, chassis + 8), (x + 2, y1 - 1, top - bev - 4))
        # The hopper: lower at the back, sloping up to the body.
        m.poly(paint, [(x0 + 1, y0 + 4, chassis), (hop, y0 + 4, chassis), (hop, y0 + 4, top - bev * 0.5), (x0 + 1, y0 + 4, chassis + (top - chassis) * 0.55)])
        m.poly(paint, [(hop, y1 - 4, chassis), (x0 + 1, y1 - 4, chassis), (x0 + 1, y1 - 4, chassis + (top - chassis) * 0.55), (hop, y1 - 4, top - bev * 0.5)])
        m.poly(paint, [(x0 + 1, y0 + 4, chassis + (top - chassis) * 0.55), (hop, y0 + 4, top - bev * 0.5), (hop, y1 - 4, top - bev * 0.5), (x0 + 1, y1 - 4, chassis + (top - chassis) * 0.55)])
        m.box("Dark", (x0, y0 + W * 0.12, chassis + 10), (x0 + 2, y1 - W * 0.12, chassis + (top - chassis) * 0.35))
        m.box("Hazard", (x0 - 0.5, y0 + 4, chassis), (x0 + 1, y0 + W * 0.1, chassis + (top - chassis) * 0.5), tile=40.0)
        m.box("Hazard", (x0 - 0.5, y1 - W * 0.1, chassis), (x0 + 1, y1 - 4, chassis + (top - chassis) * 0.5), tile=40.0)
        m.box("Steel", (x0 - 6, y0 + W * 0.22, chassis - 25), (x0, y1 - W * 0.22, chassis + 10))
        m.box("Steel", (x0 - 8, y0 + W * 0.22, chassis + 2), (x0 - 2, y1 - W * 0.22, chassis + 12))
        if load == "split":
            for y in (y0 + 0.5, y1 - 1.5):
                m.box("White", ((hop + back) / 2 - 3, y, chassis + 5), ((hop + back) / 2 + 3, y + 1, top - bev))
            m.box("White", ((hop + back) / 2 - 3, y0 + 2 + bev, top), ((hop + back) / 2 + 3, y1 - 2 - bev, top + 0.01))
        if load == "pod":
            # The food pod behind the cab: a small box of its own with its lid.
            pa, pb = back - span * 0.2, back
            m.box("Green", (pa, y0 + 1, chassis + 5), (pb, y1 - 1, top - bev - 10))
            m.box("Dark", (pa - 3, y0 + 0.5, chassis + 5), (pa, y1 - 0.5, top - bev - 10))
    elif load == "frontloader":
        top = z1 - 4
        m.box(paint, (x0 + 10, y0 + 3, chassis), (back - 4, y1 - 3, top))
        m.poly(paint, [(back - 4, y0 + 3, top - H * 0.12), (back, y0 + 3, chassis), (back, y1 - 3, chassis), (back - 4, y1 - 3, top - H * 0.12)])
        for k in range(1, 6):
            x = x0 + 10 + (back - x0 - 14) * k / 6
            m.box("Dark", (x - 2, y0 + 2, chassis + 8), (x + 2, y0 + 3, top - 8))
            m.box("Dark", (x - 2, y1 - 3, chassis + 8), (x + 2, y1 - 2, top - 8))
        m.box("Hazard", (x0 + 9, y0 + 3, chassis), (x0 + 10, y1 - 3, chassis + 30), tile=40.0)
    elif load == "caddy":
        # A low open body with rows of food caddies standing in it.
        wall = chassis + H * 0.28
        m.box(paint, (x0 + 1, y0 + 2, chassis), (back, y1 - 2, chassis + 6))
        for ya, yb in ((y0 + 2, y0 + 6), (y1 - 6, y1 - 2)):
            m.box(paint, (x0 + 1, ya, chassis), (back, yb, wall))
        m.box(paint, (x0 + 1, y0 + 2, chassis), (x0 + 5, y1 - 2, wall))
        m.box("Steel", (back - 6, y0 + 2, chassis), (back, y1 - 2, cab_top))
        cols = ("Green", "Red", "Yellow", "Green")
        n = 4
        for i in range(n):
            for j in range(3):
                cx = x0 + 10 + (back - x0 - 20) * (i + 0.5) / n
                cy = y0 + 8 + (y1 - y0 - 16) * (j + 0.5) / 3
                r = min((back - x0) / n, (y1 - y0) / 3) * 0.32
                m.box(cols[(i + j) % 4], (cx - r, cy - r, chassis + 6), (cx + r, cy + r, wall + H * 0.1))
    elif load == "stillage":
        # Open-sided sorting bays in their colours under a roof, posts between them.
        roof = z1
        m.box(paint, (x0 + 1, y0 + 2, chassis), (back, y1 - 2, chassis + 6))
        m.box(paint, (x0 + 1, y0 + 2, roof - 8), (back, y1 - 2, roof))
        bays = ("Sign", "Green", "Yellow", "Red")
        n = len(bays)
        for i in range(n):
            a = x0 + 1 + (back - x0 - 1) * i / n
            b = x0 + 1 + (back - x0 - 1) * (i + 1) / n
            m.box("Steel", (a, y0 + 1, chassis), (a + 5, y1 - 1, roof - 8))
            m.box(bays[i], (a + 8, y0 + 6, chassis + 6), (b - 3, y1 - 6, chassis + (roof - chassis) * 0.55))
        m.box("Steel", (back - 5, y0 + 1, chassis), (back, y1 - 1, roof - 8))
    elif load in ("dropside", "cage"):
        wall = chassis + H * (0.2 if load == "dropside" else 0.55)
        m.box("Steel", (x0 + 1, y0 + 2, chassis), (back, y1 - 2, chassis + 6))
        for ya, yb in ((y0 + 2, y0 + 5), (y1 - 5, y1 - 2)):
            m.box(paint if load == "dropside" else "Dark", (x0 + 1, ya, chassis + 6), (back, yb, chassis + H * 0.18))
        m.box(paint if load == "dropside" else "Dark", (x0 + 1, y0 + 2, chassis + 6), (x0 + 4, y1 - 2, chassis + H * 0.18))
        # A mesh cage on posts above the sides, and a headboard rack behind the cab.
        top = wall if load == "cage" else cab_top + 6
        k = max(3, int((back - x0) / 90))
        for i in range(k + 1):
            x = x0 + 1 + (back - x0 - 5) * i / k
            for ya, yb in ((y0 + 2, y0 + 6), (y1 - 6, y1 - 2)):
                m.box("Steel", (x, ya, chassis + H * 0.18), (x + 4, yb, top))
        for z in (top - 4, (chassis + H * 0.18 + top) / 2):
            for ya, yb in ((y0 + 2, y0 + 6), (y1 - 6, y1 - 2)):
                m.box("Steel", (x0 + 1, ya, z - 2), (back, yb, z + 2))
        m.box("Steel", (back - 6, y0 + 2, chassis), (back, y1 - 2, cab_top + 6))
        if load == "cage":
            for ya, yb in ((y0 + 3, y0 + 4), (y1 - 4, y1 - 3)):
                m.box("Green", (x0 + 1, ya, chassis + H * 0.18), (back, yb, top - 4))
    elif load == "tipper":
        # The tipping bed is a part of its own: here the rails it rests on, the ram's cradle and a
        # guard over the cab.
        m.box("Dark", (x0 + 8, y0 + W * 0.25, chassis), (back, y1 - W * 0.25, chassis + 10))
        m.box("Steel", (back - 8, y0 + 6, chassis), (back, y1 - 6, cab_top + 4))
        m.box("Dark", (back - 40, y0 + W * 0.1, z0 + H * 0.06), (back - 10, y0 + W * 0.3, chassis))
    elif load == "tank":
        r = min(W / 2 - 4, (z1 - chassis) / 2)
        m.cylinder(paint, (x0 + span / 2, yc, chassis + r), r, span - 8, axis="x", seg=14)
        m.cylinder("Steel", (x0 + 4, yc, chassis + r), r * 1.02, 8, axis="x", seg=14)
        m.cylinder("Steel", (x0 + span * 0.5, yc, chassis + r), r * 1.02, 6, axis="x", seg=14, caps=False)
        m.box("Steel", (x0 + 20, yc - 20, chassis + 2 * r - 2), (back - 20, yc + 20, chassis + 2 * r + 4))
        for y in (y0 + W / 2 - r - 1, y1 - W / 2 + r):
            m.box("Hazard", (x0 + span * 0.3, y, chassis + r * 0.6), (x0 + span * 0.3 + 40, y + 1, chassis + r * 1.2), tile=40.0)
        m.box("Hazard", (x0 - 2, yc - 20, chassis + r * 0.7), (x0, yc + 20, chassis + r * 1.3), tile=40.0)
        m.cylinder("Dark", (x0 - 4, yc, chassis + r * 0.4), r * 0.15, 10, axis="x", seg=8)
    elif load == "hopper":
        # A sweeper's hopper: a box with a rounded back door and the suction hose down to the road.
        top = z1
        m.box(paint, (x0 + L * 0.08, y0 + 4, chassis), (back, y1 - 4, top - H * 0.12))
        m.gable(paint, (x0 + L * 0.08, y0 + 4, top - H * 0.12), (back, y1 - 4), H * 0.12, along="x")
        m.cylinder(paint, (x0 + L * 0.08, yc, chassis + (top - chassis) * 0.45), (y1 - y0 - 8) / 2, L * 0.08 * 2, axis="x", seg=12)
        m.box("Dark", (x0 - 0.5, y0 + W * 0.15, chassis + 10), (x0 + 1, y1 - W * 0.15, chassis + (top - chassis) * 0.8))
        m.cylinder("Dark", (back - 20, y1 - 12, chassis - 5), 8, (chassis - z0) * 1.5, seg=8)
        m.box("Dark", (x0 + L * 0.2, y0 + W * 0.1, z0), (back - 20, y1 - W * 0.1, z0 + 6))
    elif load in ("hooklift", "skiploader"):
        m.box("Steel", (x0 + 2, y0 + W * 0.22, chassis), (back, y0 + W * 0.32, chassis + 14))
        m.box("Steel", (x0 + 2, y1 - W * 0.32, chassis), (back, y1 - W * 0.22, chassis + 14))
        m.cylinder("Dark", (x0 + 8, yc, chassis + 6), 7, W * 0.7, axis="y", seg=8)
        if load == "hooklift":
            # The hook arm folded behind the cab: an upright with its hook, and the ram along the rails.
            m.box("Steel", (back - 30, yc - 18, chassis + 14), (back - 6, yc + 18, cab_top + 20))
            m.box("Steel", (back - 50, yc - 10, cab_top + 4), (back - 6, yc + 10, cab_top + 20))
            m.box("Hazard", (back - 31, yc - 18, chassis + 40), (back - 30, yc + 18, cab_top), tile=40.0)
            m.cylinder("Dark", (x0 + span * 0.45, yc, chassis + 22), 8, span * 0.5, axis="x", seg=8)
        else:
            # A skip loader: two lifting arms up over the back, chains hanging from their tips.
            for y in (y0 + 8, y1 - 28):
                m.poly("Yellow", [(back - 20, y, chassis + 14), (back - 40, y, chassis + 14), (x0 + span * 0.1, y, z1 - 10), (x0 + span * 0.1 + 25, y, z1 - 10)])
                m.poly("Yellow", [(back - 20, y + 20, chassis + 14), (back - 40, y + 20, chassis + 14), (x0 + span * 0.1, y + 20, z1 - 10), (x0 + span * 0.1 + 25, y + 20, z1 - 10)])
                m.box("Yellow", (x0 + span * 0.1, y, z1 - 20), (x0 + span * 0.1 + 25, y + 20, z1 - 10))
                m.box("Dark", (x0 + span * 0.1 + 10, y + 8, chassis + 40), (x0 + span * 0.1 + 14, y + 12, z1 - 20))
            m.box("Yellow", (x0 + span * 0.1, y0 + 8, z1 - 14), (x0 + span * 0.1 + 25, y1 - 8, z1 - 10))
            for y in (y0 + 4, y1 - 14):
                m.box("Yellow", (x0 - 4, y, z0 + 10), (x0 + 10, y + 10, chassis + 10))
    elif load == "tractor":
        # A tractor unit: the fifth wheel over the back axle, fuel tanks and a catwalk behind the cab.
        m.box("Dark", (x0 + 4, y0 + W * 0.25, chassis), (back, y1 - W * 0.25, chassis + 10))
        m.cylinder("Steel", (x0 + span * 0.35, yc, chassis + 14), W * 0.3, 8, seg=14)
        m.box("Dark", (x0 + span * 0.35 - W * 0.06, yc - W * 0.02, chassis + 18), (x0 + span * 0.35 + W * 0.3, yc + W * 0.02, chassis + 19))
        for y in (y0 + W * 0.02, y1 - W * 0.2):
            m.cylinder("Steel", (back - 60, y + W * 0.09, z0 + H * 0.12), W * 0.09, 80, axis="x", seg=10)
        m.box("Steel", (back - 40, y0 + W * 0.2, chassis + 10), (back - 4, y1 - W * 0.2, chassis + 14))
        for y in (y0 + 10, y1 - 22):
            m.cylinder("Steel", (back - 12, y + 6, (chassis + z1) / 2), 6, z1 - chassis - 20, seg=8)
    elif load == "crane":
        # A flatbed under the crane: stabiliser legs at each corner and the slewing base.
        deck = chassis + 16
        m.box("Steel", (x0 + 2, y0 + 4, chassis + 6), (back, y1 - 4, deck), tile=100.0)
        for ya, yb in ((y0 + 4, y0 + 8), (y1 - 8, y1 - 4)):
            m.box(paint, (x0 + 2, ya, deck), (back, yb, deck + 20))
        m.box(paint, (x0 + 2, y0 + 4, deck), (x0 + 6, y1 - 4, deck + 20))
        for x in (x0 + 20, back - 40):
            for y in (y0 - 0.5, y1 - 12):
                m.box("Hazard", (x, y, z0 + 4), (x + 14, y + 12.5, deck), tile=40.0)
        m.cylinder("Dark", (x0 + span * 0.55, yc, deck + 20), W * 0.3, 40, seg=14)
    elif load == "gritter":
        # A gritter's V hopper: narrow at the conveyor, wide and open at the top under a grille.
        top = z1
        a, b = x0 + 6, back - 4
        taper(m, paint, a, y0 + 4, b, y1 - 4, chassis + 10, top - 6, 10, W * 0.25, tile=100.0)
        m.box("Steel", (a, y0 + 4, top - 6), (b, y1 - 4, top))
        for k in range(1, 6):
            x = a + (b - a) * k / 6
            m.box("Dark", (x - 1.5, y0 + 4, top), (x + 1.5, y1 - 4, top + 0.5))
        m.box("Dark", (x0 - 2, yc - 15, chassis - 10), (a + 10, yc + 15, chassis + 12))
        m.box("Steel", (b - 2, y0 + 10, chassis), (b + 2, y0 + 16, top))
    elif load == "plough":
        # A winter truck's tipper body, chevrons at its back, and the plough's mounting frame at the front.
        top = chassis + (z1 - chassis) * 0.6
        m.box(paint, (x0 + 4, y0 + 4, chassis + 8), (back - 4, y1 - 4, top))
        m.box("Dark", (x0 + 10, y0 + 10, top - 2), (back - 10, y1 - 10, top))
        m.box("Stripes", (x0 + 3, y0 + 4, chassis + 8), (x0 + 4, y1 - 4, top), tile=60.0)
        m.box("Dark", (back - 6, y0 + 10, chassis), (back, y1 - 10, cab_top))
        m.box("Dark", (x1 - 6, y0 + W * 0.3, z0 + 4), (x1, y1 - W * 0.3, z0 + H * 0.14))


def wheel(m, c):
    tyre = c.slot("tyre", default="Rubber")
    r = min(c.size[0], c.size[2]) / 2
    w = c.size[1]
    centre = c.centre
    m.cylinder(tyre, centre, r, w, axis="y", seg=16, tile=40.0)
    m.cylinder("Steel", centre, r * 0.55, w + 0.5, axis="y", seg=8)
    m.cylinder("Dark", centre, r * 0.15, w + 1.0, axis="y", seg=6)


# ---- nature and street ---------------------------------------------------------------------------

def tree(m, c, pine=False):
    trunk = c.slot("trunk", default="Bark")
    crown = c.slot("canopy", "needles", "crown", "leaf", default="Leaves")
    cx, cy = c.centre[0], c.centre[1]
    z0, z1 = c.mn[2], c.mx[2]
    H = c.size[2]
    R = min(c.size[0], c.size[1]) / 2
    tr = max(8.0, R * 0.08)
    if pine:
        m.cylinder(trunk, (cx, cy, z0 + H * 0.2), tr, H * 0.4, seg=8, tile=100.0)
        for k in range(3):
            zb = z0 + H * (0.2 + 0.25 * k)
            m.cylinder(crown, (cx, cy, zb + H * 0.2), R * (1 - 0.25 * k), H * 0.4, seg=10, radius2=0.0, tile=150.0)
    else:
        m.cylinder(trunk, (cx, cy, z0 + H * 0.25), tr, H * 0.5, seg=8, tile=100.0)
        m.sphere(crown, (cx, cy, z0 + H * 0.62), (R * 0.95, R * 0.95, H * 0.37), seg=10, rings=6, tile=200.0)
        m.sphere(crown, (cx + R * 0.35, cy - R * 0.2, z0 + H * 0.72), (R * 0.6, R * 0.6, H * 0.27), seg=8, rings=5, tile=200.0)


def simple_tree(m, c):
    """The low-detail stand-in for a tree: a five-sided trunk under one coarse crown, shaped by its name
    (round, oval or wide); the graphics options swap trees for these."""
    n = c.name.lower()
    trunk = c.slot("trunk", default="Bark")
    crown = c.slot("canopy", "crown", "leaf", default="Leaves")
    cx, cy = c.centre[0], c.centre[1]
    z0, H = c.mn[2], c.size[2]
    R = min(c.size[0], c.size[1]) / 2
    if "oval" in n:
        trunk_h, crown_z, radii = 0.45, 0.58, (R * 0.7, R * 0.7, H * 0.42)
    elif "wide" in n:
        trunk_h, crown_z, radii = 0.5, 0.68, (R, R, H * 0.3)
    elif n.endswith("_02"):
        trunk_h, crown_z, radii = 0.45, 0.6, (R * 0.9, R * 0.9, H * 0.4)
    else:
        trunk_h, crown_z, radii = 0.5, 0.62, (R * 0.95, R * 0.95, H * 0.38)
    m.cylinder(trunk, (cx, cy, z0 + H * trunk_h / 2), max(4.0, R * 0.12), H * trunk_h, seg=5, tile=100.0)
    m.sphere(crown, (cx, cy, z0 + H * crown_z), radii, seg=6, rings=4, tile=200.0)


def lamppost(m, c):
    post = c.slot("post", default="Steel")
    glass = c.slot("glass", "lamp", default="Lamp")
    x0, y0, z0 = c.mn
    x1, y1, z1 = c.mx
    # The post stands where the bounds are narrow; the arm reaches along the long side.
    px, py = (x0 + x1) / 2, y1 - min(35.0, c.size[1] / 2)
    r = min(c.size[0], 30) / 2 * 0.6
    m.cylinder(post, (px, py, (z0 + z1 - 30) / 2), r, z1 - z0 - 30, seg=8)
    m.cylinder(post, (px, py, z0 + 40), r * 1.6, 80, seg=8)
    m.box(post, (px - r * 0.6, y0 + 40, z1 - 30), (px + r * 0.6, py, z1 - 18))
    m.box(glass, (px - r * 1.2, y0 + 5, z1 - 42), (px + r * 1.2, y0 + 80, z1 - 28))
    m.box(post, (px - r * 1.4, y0, z1 - 28), (px + r * 1.4, y0 + 85, z1 - 18))


def container(m, c, open_top=True):
    """A skip or container: tapering steel sides, ribs, and (open) a dark inside."""
    mat = c.main()
    x0, y0, z0 = c.mn
    x1, y1, z1 = c.mx
    inset = min(c.size[0], c.size[1]) * 0.12 if open_top else 0
    bottom = [(x0 + inset, y0 + inset * 0.4, z0), (x1 - inset, y0 + inset * 0.4, z0), (x1 - inset, y1 - inset * 0.4, z0), (x0 + inset, y1 - inset * 0.4, z0)]
    top = [(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)]
    for i in range(4):
        j = (i + 1) % 4
        m.poly(mat, [bottom[i], bottom[j], top[j], top[i]], tile=100.0)
    m.poly(mat, list(reversed(bottom)), tile=100.0)
    if open_top:
        m.poly("Dark", [(x0 + 6, y0 + 6, z1 - c.size[2] * 0.35), (x1 - 6, y0 + 6, z1 - c.size[2] * 0.35), (x1 - 6, y1 - 6, z1 - c.size[2] * 0.35), (x0 + 6, y1 - 6, z1 - c.size[2] * 0.35)])
    else:
        m.poly(mat, top, tile=100.0)
    for k in range(1, 5):
        x = x0 + c.size[0] * k / 5
        m.box("Dark", (x - 4, y0 - 0.5, z0 + c.size[2] * 0.1), (x + 4, y0, z1 - 2))
        m.box("Dark", (x - 4, y1, z0 + c.size[2] * 0.1), (x + 4, y1 + 0.5, z1 - 2))


def weighbridge_deck(m, c):
    x0, y0, z0 = c.mn
    x1, y1, z1 = c.mx
    m.box("Steel", (x0 + 20, y0 + 20, z0), (x1 - 20, y1 - 20, z1), tile=120.0)
    m.box("Hazard", (x0, y0, z0), (x0 + 20, y1, z1 - 0.5), tile=60.0)
    m.box("Hazard", (x1 - 20, y0, z0), (x1, y1, z1 - 0.5), tile=60.0)
    m.box("Hazard", (x0 + 20, y0, z0), (x1 - 20, y0 + 20, z1 - 0.5), tile=60.0)
    m.box("Hazard", (x0 + 20, y1 - 20, z0), (x1 - 20, y1, z1 - 0.5), tile=60.0)
    for k in range(1, 7):
        x = x0 + c.size[0] * k / 7
        m.box("Dark", (x - 2, y0 + 25, z1 - 0.4), (x + 2, y1 - 25, z1))


def barrier_arm(m, c):
    m.box("Stripes", c.mn, c.mx, tile=max(c.size) / 2)


def fence(m, c):
    """Posts with a mesh between them along the long axis."""
    along_x = c.size[0] >= c.size[1]
    L = c.size[0] if along_x else c.size[1]
    posts = max(2, int(L / 250) + 1)
    t = min(c.size[1] if along_x else c.size[0], 12.0)
    for k in range(posts):
        f = k / (posts - 1)
        if along_x:
            x = c.mn[0] + f * (c.size[0] - t)
            m.box("Steel", (x, c.centre[1] - t / 2, c.mn[2]), (x + t, c.centre[1] + t / 2, c.mx[2]))
        else:
            y = c.mn[1] + f * (c.size[1] - t)
            m.box("Steel", (c.centre[0] - t / 2, y, c.mn[2]), (c.centre[0] + t / 2, y + t, c.mx[2]))
    if along_x:
        m.box("Green", (c.mn[0], c.centre[1] - 1, c.mn[2] + 10), (c.mx[0], c.centre[1] + 1, c.mx[2] - 10))
    else:
        m.box("Green", (c.centre[0] - 1, c.mn[1], c.mn[2] + 10), (c.centre[0] + 1, c.mx[1], c.mx[2] - 10))


def wall(m, c, mat):
    m.box(mat, c.mn, c.mx, tile=200.0)
    m.box("Concrete", (c.mn[0] - 0.5, c.mn[1] - 0.5, c.mx[2] - 10), (c.mx[0] + 0.5, c.mx[1] + 0.5, c.mx[2]))


def blocker(m, c, kind):
    x0, y0, z0 = c.mn
    x1, y1, z1 = c.mx
    if "fallentrees" in kind:
        for k in range(4):
            y = y0 + c.size[1] * (0.1 + 0.22 * k)
            m.cylinder("Bark", (c.centre[0], y, z0 + c.size[2] * (0.2 + 0.15 * (k % 2))), c.size[2] * 0.2, c.size[0] * 0.9, axis="x", seg=8)
        m.sphere("Leaves", (c.centre[0], y0 + c.size[1] * 0.8, z0 + c.size[2] * 0.5), (c.size[0] * 0.45, c.size[1] * 0.18, c.size[2] * 0.48), seg=8, rings=5)
    elif "landslide" in kind or "collapsed" in kind:
        for k in range(6):
            y = y0 + c.size[1] * (0.08 + 0.16 * k)
            m.sphere("Rock" if k % 2 else "Soil", (c.centre[0], y, z0), (c.size[0] * 0.5, c.size[1] * 0.12, c.size[2] * (0.6 + 0.4 * (k % 3) / 2)), seg=7, rings=4, zmin=z0)
    elif "flooded" in kind:
        m.box("Water", (x0, y0, z0), (x1, y1, z0 + c.size[2] * 0.2), tile=400.0)
        for k in range(6):
            y = y0 + c.size[1] * (0.05 + 0.18 * k)
            m.box("Stripes", (c.centre[0] - 6, y, z0), (c.centre[0] + 6, y + 12, z1), tile=40.0)
    elif "tunnel" in kind:
        m.box("Concrete", (x0, y0, z0), (x1, y1, z1), tile=300.0)
        m.box("Dark", (x0 - 1, y0 + c.size[1] * 0.2, z0), (x1 + 1, y1 - c.size[1] * 0.2, z0 + c.size[2] * 0.75))
        m.box("Stripes", (x0 - 2, y0 + c.size[1] * 0.2, z0 + c.size[2] * 0.3), (x1 + 2, y1 - c.size[1] * 0.2, z0 + c.size[2] * 0.45), tile=100.0)
    else:
        # Barriers: striped boards on posts across the road, with cones.
        for k in range(7):
            y = y0 + c.size[1] * k / 6.0
            m.box("Steel", (c.centre[0] - 5, y - 5, z0), (c.centre[0] + 5, y + 5, z1))
        m.box("Stripes", (c.centre[0] - 3, y0, z0 + c.size[2] * 0.45), (c.centre[0] + 3, y1, z0 + c.size[2] * 0.75), tile=120.0)
        for k in range(5):
            y = y0 + c.size[1] * (0.1 + 0.2 * k)
            m.cylinder("Stripes", (x0 + c.size[0] * 0.15, y, z0 + 35), 20, 70, seg=8, radius2=3, tile=40.0)


# ---- items -----------------------------------------------------------------------------------------

def bottle(m, c, mat):
    cx, cy = c.centre[0], c.centre[1]
    z0, H = c.mn[2], c.size[2]
    r = min(c.size[0], c.size[1]) / 2
    along = "z"
    if c.size[0] > c.size[2] * 1.5 or c.size[1] > c.size[2] * 1.5:
        # Lying down: along its long axis.
        axis = "x" if c.size[0] >= c.size[1] else "y"
        L = c.size[0] if axis == "x" else c.size[1]
        r = c.size[2] / 2
        body_c = list(c.centre)
        off = -L * 0.1
        if axis == "x":
            body_c[0] += off
        else:
            body_c[1] += off
        m.cylinder(mat, tuple(body_c), r, L * 0.8, axis=axis, seg=10)
        neck = list(c.centre)
        if axis == "x":
            neck[0] = c.mx[0] - L * 0.1
        else:
            neck[1] = c.mx[1] - L * 0.1
        m.cylinder("Label", tuple(neck), r * 0.4, L * 0.2, axis=axis, seg=8)
        return
    m.cylinder(mat, (cx, cy, z0 + H * 0.35), r, H * 0.7, seg=10)
    m.cylinder(mat, (cx, cy, z0 + H * 0.8), r, H * 0.2, seg=10, radius2=r * 0.35)
    m.cylinder("Label", (cx, cy, z0 + H * 0.95), r * 0.35, H * 0.1, seg=8)
    m.cylinder("Label", (cx, cy, z0 + H * 0.35), r * 1.02, H * 0.25, seg=10, caps=False)


def can(m, c, mat):
    axis = "z" if c.size[2] >= max(c.size[0], c.size[1]) * 0.8 else ("x" if c.size[0] >= c.size[1] else "y")
    if axis == "z":
        r, L = min(c.size[0], c.size[1]) / 2, c.size[2]
    else:
        r, L = c.size[2] / 2, c.size[0] if axis == "x" else c.size[1]
    m.cylinder(mat, c.centre, r, L * 0.84, axis=axis, seg=12)
    m.cylinder("Steel", c.centre, r * 0.97, L, axis=axis, seg=12)


def blob(m, c, mat, lumps=1):
    cx, cy, cz = c.centre
    rx, ry, rz = c.size[0] / 2, c.size[1] / 2, c.size[2] / 2
    if lumps == 1:
        m.sphere(mat, (cx, cy, cz), (rx, ry, rz), seg=9, rings=6)
        m.cylinder(mat, (cx, cy, c.mx[2] - rz * 0.15), min(rx, ry) * 0.2, rz * 0.3, seg=6, radius2=min(rx, ry) * 0.05)
        return
    for k in range(lumps):
        a = 2 * math.pi * k / lumps
        m.sphere(mat, (cx + rx * 0.45 * math.cos(a), cy + ry * 0.45 * math.sin(a), c.mn[2] + rz * 0.9), (rx * 0.55, ry * 0.55, rz * 0.9), seg=8, rings=5)


def flat_item(m, c, mat, print_mat="Dark"):
    m.box(mat, c.mn, c.mx, tile=max(c.size[0], c.size[1]))
    x0, y0 = c.mn[0] + c.size[0] * 0.15, c.mn[1] + c.size[1] * 0.15
    for k in range(3):
        y = y0 + c.size[1] * 0.22 * k
        m.box(print_mat, (x0, y, c.mx[2]), (c.mx[0] - c.size[0] * 0.15, y + c.size[1] * 0.08, c.mx[2] + 0.01))


def box_item(m, c, mat, tape=True):
    m.box(mat, c.mn, c.mx, tile=max(c.size))
    if tape:
        m.box("Paper", (c.mn[0], c.centre[1] - c.size[1] * 0.06, c.mx[2] - 0.01), (c.mx[0], c.centre[1] + c.size[1] * 0.06, c.mx[2] + 0.0))


def appliance(m, c, kind):
    """White goods: a cabinet with a round door (washers), a tall door split (fridges), a hob (cookers)."""
    body = c.main() if c.slots else "White"
    m.box(body, c.mn, c.mx, tile=100.0)
    x0 = c.mn[0]
    cy, H = c.centre[1], c.size[2]
    if "washing" in kind or "dryer" in kind:
        r = min(c.size[1], H) * 0.3
        m.cylinder("Dark", (x0 - 0.5, cy, c.mn[2] + H * 0.45), r, 1.0, axis="x", seg=14)
        m.cylinder("Window", (x0 - 1.0, cy, c.mn[2] + H * 0.45), r * 0.75, 1.0, axis="x", seg=14)
        m.box("Dark", (x0 - 0.5, c.mn[1] + c.size[1] * 0.1, c.mn[2] + H * 0.85), (x0, c.mx[1] - c.size[1] * 0.1, c.mn[2] + H * 0.95))
    elif "fridge" in kind or "freezer" in kind or "locker" in kind or "wardrobe" in kind or "filing" in kind:
        splits = 3 if ("filing" in kind) else 2
        for k in range(1, splits):
            z = c.mn[2] + H * k / splits
            m.box("Dark", (x0 - 0.5, c.mn[1], z - 1), (x0, c.mx[1], z + 1))
        for k in range(splits):
            z = c.mn[2] + H * (k + 0.7) / splits
            m.box("Steel", (x0 - 3, c.mn[1] + c.size[1] * 0.8, z - H * 0.08), (x0, c.mn[1] + c.size[1] * 0.86, z))
    elif "cooker" in kind or "microwave" in kind:
        m.box("Window" if "microwave" in kind else "Dark", (x0 - 0.5, c.mn[1] + c.size[1] * 0.12, c.mn[2] + H * 0.15), (x0, c.mx[1] - c.size[1] * 0.3, c.mn[2] + H * 0.75))
        if "cooker" in kind:
            for i in range(2):
                for j in range(2):
                    m.cylinder("Dark", (c.mn[0] + c.size[0] * (0.3 + 0.4 * i), c.mn[1] + c.size[1] * (0.3 + 0.4 * j), c.mx[2]), min(c.size[0], c.size[1]) * 0.12, 0.5, seg=10)
    else:
        m.box("Dark", (x0 - 0.5, c.mn[1] + c.size[1] * 0.1, c.mn[2] + H * 0.1), (x0, c.mx[1] - c.size[1] * 0.1, c.mn[2] + H * 0.9))


def barrel(m, c):
    mat = c.main() if c.slots else "Tinted"
    axis = "z" if c.size[2] >= max(c.size[0], c.size[1]) * 0.8 else ("x" if c.size[0] >= c.size[1] else "y")
    r = (min(c.size[0], c.size[1]) if axis == "z" else c.size[2]) / 2
    L = c.size[2] if axis == "z" else (c.size[0] if axis == "x" else c.size[1])
    m.cylinder(mat, c.centre, r * 0.97, L, axis=axis, seg=14)
    for f in (-0.3, 0.3):
        centre = list(c.centre)
        i = {"x": 0, "y": 1, "z": 2}[axis]
        centre[i] += f * L
        m.cylinder("Dark", tuple(centre), r, L * 0.04, axis=axis, seg=14, caps=False)


def furniture(m, c, kind):
    x0, y0, z0 = c.mn
    x1, y1, z1 = c.mx
    L, W, H = c.size
    if "sofa" in kind or "armchair" in kind:
        m.box("Fabric", (x0, y0, z0 + H * 0.1), (x1, y1, z0 + H * 0.45), tile=80.0)
        m.box("Fabric", (x0, y0, z0 + H * 0.45), (x0 + L * 0.25, y1, z1), tile=80.0)
        m.box("Fabric", (x0, y0, z0 + H * 0.1), (x1, y0 + W * 0.12, z0 + H * 0.7), tile=80.0)
        m.box("Fabric", (x0, y1 - W * 0.12, z0 + H * 0.1), (x1, y1, z0 + H * 0.7), tile=80.0)
        m.box("Cushion", (x0 + L * 0.25, y0 + W * 0.12, z0 + H * 0.45), (x1 - 2, y1 - W * 0.12, z0 + H * 0.55), tile=60.0)
        for px in (x0 + 4, x1 - 10):
            for py in (y0 + 4, y1 - 10):
                m.box("Dark", (px, py, z0), (px + 6, py + 6, z0 + H * 0.1))
    elif "table" in kind or "chair" in kind or "bedframe" in kind:
        top = z0 + H * (0.92 if "table" in kind else 0.5)
        leg = min(L, W) * 0.08
        m.box("Wood", (x0, y0, top - H * 0.06), (x1, y1, top), tile=100.0)
        for px in (x0, x1 - leg):
            for py in (y0, y1 - leg):
                m.box("Wood", (px, py, z0), (px + leg, py + leg, top - H * 0.06))
        if "chair" in kind:
            m.box("Wood", (x0, y0, top), (x0 + leg, y1, z1))
        if "bedframe" in kind:
            m.box("Wood", (x0, y0, top), (x0 + L * 0.05, y1, z1))
    elif "mattress" in kind:
        m.box("Mattress", c.mn, c.mx, tile=60.0)
        m.box("Cushion", (x0 - 0.2, y0 - 0.2, z0 + H * 0.45), (x1 + 0.2, y1 + 0.2, z0 + H * 0.55))
    elif "bookcase" in kind or "chest" in kind or "drawers" in kind:
        m.box("Wood", c.mn, c.mx, tile=100.0)
        n = 4
        for k in range(1, n):
            z = z0 + H * k / n
            m.box("Dark", (x0 - 0.5, y0 + 3, z - 1.5), (x0, y1 - 3, z + 1.5))
    elif "rug" in kind:
        m.cylinder("Fabric", c.centre, min(W, H) / 2, L, axis="x", seg=10, tile=50.0)
    else:
        appliance(m, c, kind)


def bike(m, c, wheel_only=False):
    r = c.size[2] / 2 if wheel_only else c.size[2] * 0.35
    w = min(c.size[1], 6.0)
    if wheel_only:
        m.cylinder("Rubber", c.centre, r, w, axis="y", seg=16, caps=False)
        m.cylinder("Steel", c.centre, r * 0.15, w * 1.2, axis="y", seg=8)
        return
    for fx in (0.22, 0.78):
        m.cylinder("Rubber", (c.mn[0] + c.size[0] * fx, c.centre[1], c.mn[2] + r), r, w, axis="y", seg=14)
    m.box(c.main() if c.slots else "Tinted", (c.mn[0] + c.size[0] * 0.25, c.centre[1] - 2, c.mn[2] + r), (c.mn[0] + c.size[0] * 0.75, c.centre[1] + 2, c.mn[2] + r + 6))
    m.box("Dark", (c.mn[0] + c.size[0] * 0.35, c.centre[1] - 8, c.mx[2] - 6), (c.mn[0] + c.size[0] * 0.5, c.centre[1] + 8, c.mx[2]))


def wheelie_bin(m, c):
    """A wheelie bin: a tapering body in its waste colour, a lid with a hinge, a handle and two wheels."""
    body = c.slot("body", default="Tinted")
    lid = c.slot("lid", default=body)
    x0, y0, z0 = c.mn
    x1, y1, z1 = c.mx
    L, W, H = c.size
    r = min(H * 0.12, L * 0.15)
    foot = [(x0 + L * 0.08, y0 + W * 0.08, z0 + r * 0.5), (x1 - L * 0.04, y0 + W * 0.08, z0 + r * 0.5),
            (x1 - L * 0.04, y1 - W * 0.08, z0 + r * 0.5), (x0 + L * 0.08, y1 - W * 0.08, z0 + r * 0.5)]
    rim = [(x0 + L * 0.02, y0, z1 - H * 0.08), (x1, y0, z1 - H * 0.08), (x1, y1, z1 - H * 0.08), (x0 + L * 0.02, y1, z1 - H * 0.08)]
    for i in range(4):
        j = (i + 1) % 4
        m.poly(body, [foot[i], foot[j], rim[j], rim[i]], tile=60.0)
    m.poly(body, list(reversed(foot)), tile=60.0)
    m.box(lid, (x0, y0, z1 - H * 0.08), (x1, y1, z1), tile=60.0)
    m.box("Dark", (x0, y0 + W * 0.15, z1 - H * 0.2), (x0 + L * 0.06, y1 - W * 0.15, z1 - H * 0.12))
    for y in (y0 + W * 0.06, y1 - W * 0.06):
        m.cylinder("Rubber", (x0 + r, y, z0 + r), r, W * 0.1, axis="y", seg=10)


# ---- the bins the game collects ------------------------------------------------------------------
# These are modelled at the size a bin stands at (a 60 x 60 x 110 cm wheelie bin) and shrunk into their
# 100 cm manifest cube, which the game stretches back by the bin's scale: wheels stay round.

LOOK_SCALE = {"sm_bin_wheelie": (0.6, 0.6, 1.1), "sm_bin_street": (0.4, 0.4, 0.7), "sm_bin_commercial": (1.0, 0.8, 1.6),
              "sm_bin_communal": (0.6, 0.6, 1.1), "sm_bin_large": (0.6, 0.6, 1.1)}


def taper(m, mat, x0, y0, x1, y1, za, zb, inset_x, inset_y, tile=60.0, bottom=True):
    """A box narrower at its foot (za) than at its rim (zb) by the insets on each side; open at the top."""
    foot = [(x0 + inset_x, y0 + inset_y, za), (x1 - inset_x, y0 + inset_y, za), (x1 - inset_x, y1 - inset_y, za), (x0 + inset_x, y1 - inset_y, za)]
    rim = [(x0, y0, zb), (x1, y0, zb), (x1, y1, zb), (x0, y1, zb)]
    for i in range(4):
        j = (i + 1) % 4
        m.poly(mat, [foot[i], foot[j], rim[j], rim[i]], tile=tile)
    if bottom:
        m.poly(mat, list(reversed(foot)), tile=tile)


def household_bin(m, c):
    """A two-wheeled wheelie bin: a tapering body in its waste colour, a lid overhanging the front, the
    handle, hinge and lifting bar on the side it is wheeled by (+X, towards the kerb) and two wheels there."""
    x0, y0, z0 = c.mn
    x1, y1, z1 = c.mx
    L, W, H = c.size
    r = H * 0.1
    rim = z1 - H * 0.07
    taper(m, "Tinted", x0 + L * 0.04, y0 + W * 0.03, x1 - L * 0.06, y1 - W * 0.03, z0 + H * 0.04, rim, L * 0.1, W * 0.07)
    # The lid, a touch darker, its lip hanging over the front (-X).
    m.box("Tinted_Lid", (x0, y0, rim), (x1 - L * 0.04, y1, z1 - H * 0.01), tile=60.0)
    m.box("Tinted_Lid", (x0, y0 + W * 0.02, rim - H * 0.04), (x0 + L * 0.03, y1 - W * 0.02, rim))
    # Hinge and handle behind the lid, the lifting bar lower down on the same side.
    m.cylinder("Tinted_Lid", (x1 - L * 0.06, c.centre[1], rim + H * 0.015), H * 0.02, W * 0.9, axis="y", seg=6)
    m.box("Dark", (x1 - L * 0.06, y0 + W * 0.12, rim - H * 0.06), (x1, y1 - W * 0.12, rim - H * 0.025))
    m.box("Dark", (x1 - L * 0.12, y0 + W * 0.1, z1 - H * 0.33), (x1 - L * 0.06, y1 - W * 0.1, z1 - H * 0.29))
    # Ribs down the sides.
    for y in (y0 + W * 0.02, y1 - W * 0.06):
        m.box("Tinted_Lid", (c.centre[0] - L * 0.05, y, z0 + H * 0.25), (c.centre[0] + L * 0.05, y + W * 0.04, rim - H * 0.04))
    # Wheels on an axle under the handle, a foot at the front.
    for y in (y0 + W * 0.08, y1 - W * 0.08):
        m.cylinder("Rubber", (x1 - r, y, z0 + r), r, W * 0.12, axis="y", seg=10)
        m.cylinder("Steel", (x1 - r, y, z0 + r), r * 0.4, W * 0.13, axis="y", seg=6)
    m.cylinder("Dark", (x1 - r, c.centre[1], z0 + r), r * 0.2, W * 0.8, axis="y", seg=6)
    m.box("Dark", (x0 + L * 0.12, c.centre[1] - W * 0.3, z0), (x0 + L * 0.22, c.centre[1] + W * 0.3, z0 + H * 0.05))


def street_bin(m, c):
    """A litter bin on the pavement: a round body in its colour on a dark plinth, a hooded top with the
    slot to throw into, and a white band."""
    cx, cy, z0 = c.centre[0], c.centre[1], c.mn[2]
    H = c.size[2]
    R = min(c.size[0], c.size[1]) / 2
    m.cylinder("Dark", (cx, cy, z0 + H * 0.05), R * 0.7, H * 0.1, seg=10)
    m.cylinder("Tinted", (cx, cy, z0 + H * 0.42), R * 0.94, H * 0.64, seg=12, radius2=R)
    m.cylinder("Label", (cx, cy, z0 + H * 0.5), R * 1.0, H * 0.08, seg=12, caps=False)
    m.cylinder("Dark", (cx, cy, z0 + H * 0.79), R * 0.96, H * 0.1, seg=12, caps=False)
    m.cylinder("Tinted_Lid", (cx, cy, z0 + H * 0.87), R, H * 0.06, seg=12)
    m.sphere("Tinted_Lid", (cx, cy, z0 + H * 0.9), (R, R, H * 0.1), seg=12, rings=4, zmin=z0 + H * 0.9)


def communal_bin(m, c):
    """A four-wheeled communal container (1100 litres): a square body on castors, a domed lid in two
    halves, the lifting comb across the front (+X) and trunnions on the sides."""
    x0, y0, z0 = c.mn
    x1, y1, z1 = c.mx
    L, W, H = c.size
    wheel = H * 0.1
    base = z0 + wheel * 1.5
    rim = z1 - H * 0.16
    taper(m, "Tinted", x0 + L * 0.02, y0 + W * 0.02, x1 - L * 0.02, y1 - W * 0.02, base, rim, L * 0.06, W * 0.04)
    m.box("Tinted_Lid", (x0, y0, rim), (x1, y1, rim + H * 0.03), tile=60.0)
    m.gable("Tinted_Lid", (x0 + L * 0.02, y0 + W * 0.02, rim + H * 0.03), (x1 - L * 0.02, y1 - W * 0.02), z1 - rim - H * 0.03, along="y", tile=60.0)
    m.box("Dark", (c.centre[0] - L * 0.01, y0 + W * 0.02, rim + H * 0.03), (c.centre[0] + L * 0.01, y1 - W * 0.02, z1 - H * 0.005))
    m.box("Steel", (x1 - L * 0.03, y0 + W * 0.08, rim - H * 0.12), (x1, y1 - W * 0.08, rim - H * 0.08))
    m.box("Steel", (x1 - L * 0.03, y0 + W * 0.08, base + H * 0.05), (x1, y1 - W * 0.08, base + H * 0.09))
    for y in (y0, y1 - W * 0.04):
        m.box("Dark", (c.centre[0] - L * 0.08, y, rim - H * 0.2), (c.centre[0] + L * 0.08, y + W * 0.04, rim - H * 0.12))
    for fx in (0.15, 0.85):
        for fy in (0.15, 0.85):
            px, py = x0 + L * fx, y0 + W * fy
            m.box("Dark", (px - wheel * 0.5, py - wheel * 0.5, z0 + wheel * 1.2), (px + wheel * 0.5, py + wheel * 0.5, base))
            m.cylinder("Rubber", (px, py, z0 + wheel * 0.6), wheel * 0.6, wheel * 0.5, axis="y", seg=8)


def large_bin(m, c):
    """A front-end-loader container: a steel box wider at the top, two flat lids, fork pockets along its
    sides and skids under it."""
    x0, y0, z0 = c.mn
    x1, y1, z1 = c.mx
    L, W, H = c.size
    rim = z1 - H * 0.06
    m.box("Dark", (x0 + L * 0.12, y0 + W * 0.1, z0), (x1 - L * 0.12, y0 + W * 0.18, z0 + H * 0.05))
    m.box("Dark", (x0 + L * 0.12, y1 - W * 0.18, z0), (x1 - L * 0.12, y1 - W * 0.1, z0 + H * 0.05))
    taper(m, "Tinted", x0, y0, x1, y1, z0 + H * 0.05, rim, L * 0.1, W * 0.04, tile=100.0)
    for ya, yb in ((y0, c.centre[1] - W * 0.01), (c.centre[1] + W * 0.01, y1)):
        m.poly("Tinted_Lid", [(x0, ya, rim), (x1, ya, rim + H * 0.03), (x1, yb, rim + H * 0.03), (x0, yb, rim)], tile=100.0)
        m.box("Tinted_Lid", (x0, ya, rim - H * 0.02), (x1, yb, rim))
    for y in (y0 - 0.01, y1 - W * 0.06):
        m.box("Steel", (x0 + L * 0.1, y, z0 + H * 0.55), (x1 - L * 0.1, y + W * 0.06, z0 + H * 0.65))
    for k in range(1, 4):
        x = x0 + L * k / 4
        m.box("Tinted_Lid", (x - L * 0.02, y0 - 0.01, z0 + H * 0.1), (x + L * 0.02, y1 + 0.01, rim - H * 0.05))


def car(m, c):
    """A car: a low body in its paint, a glasshouse with windows, lights and four wheels."""
    paint = c.slot("paint", "body", default="Tinted")
    glass = c.slot("glass", default="Window")
    x0, y0, z0 = c.mn
    x1, y1, z1 = c.mx
    L, W, H = c.size
    r = H * 0.22
    m.box(paint, (x0, y0 + 2, z0 + r * 0.6), (x1, y1 - 2, z0 + H * 0.55), tile=100.0)
    top = [(x0 + L * 0.22, y0 + W * 0.08, z1), (x1 - L * 0.32, y0 + W * 0.08, z1), (x1 - L * 0.32, y1 - W * 0.08, z1), (x0 + L * 0.22, y1 - W * 0.08, z1)]
    base = [(x0 + L * 0.12, y0 + 3, z0 + H * 0.55), (x1 - L * 0.18, y0 + 3, z0 + H * 0.55), (x1 - L * 0.18, y1 - 3, z0 + H * 0.55), (x0 + L * 0.12, y1 - 3, z0 + H * 0.55)]
    for i in range(4):
        j = (i + 1) % 4
        m.poly(glass, [base[i], base[j], top[j], top[i]])
    m.poly(paint, top)
    m.box("Lamp", (x1 - 1, y0 + W * 0.1, z0 + H * 0.4), (x1, y0 + W * 0.25, z0 + H * 0.5))
    m.box("Lamp", (x1 - 1, y1 - W * 0.25, z0 + H * 0.4), (x1, y1 - W * 0.1, z0 + H * 0.5))
    m.box("TailLight", (x0, y0 + W * 0.1, z0 + H * 0.4), (x0 + 1, y0 + W * 0.22, z0 + H * 0.5))
    m.box("TailLight", (x0, y1 - W * 0.22, z0 + H * 0.4), (x0 + 1, y1 - W * 0.1, z0 + H * 0.5))
    for fx in (0.18, 0.8):
        for y in (y0 + W * 0.08, y1 - W * 0.08):
            m.cylinder("Rubber", (x0 + L * fx, y, z0 + r), r, W * 0.16, axis="y", seg=12)


def person(m, c):
    """A walker: legs, a coat in the first slot's colour, arms and a head."""
    coat = c.slot("coat", "body", "clothes", default="Tinted")
    cx, cy, z0 = c.centre[0], c.centre[1], c.mn[2]
    H = c.size[2]
    w = min(c.size[0], c.size[1])
    m.box("Dark", (cx - w * 0.12, cy - w * 0.22, z0), (cx + w * 0.12, cy - w * 0.02, z0 + H * 0.47))
    m.box("Dark", (cx - w * 0.12, cy + w * 0.02, z0), (cx + w * 0.12, cy + w * 0.22, z0 + H * 0.47))
    m.box(coat, (cx - w * 0.16, cy - w * 0.3, z0 + H * 0.45), (cx + w * 0.16, cy + w * 0.3, z0 + H * 0.82))
    m.box(coat, (cx - w * 0.08, cy - w * 0.45, z0 + H * 0.5), (cx + w * 0.08, cy - w * 0.3, z0 + H * 0.8))
    m.box(coat, (cx - w * 0.08, cy + w * 0.3, z0 + H * 0.5), (cx + w * 0.08, cy + w * 0.45, z0 + H * 0.8))
    m.sphere("Skin", (cx, cy, z0 + H * 0.91), (w * 0.16, w * 0.16, H * 0.09), seg=8, rings=5)


def boat(m, c):
    """A boat: a hull tapering to the bow (+X), a deck and a wheelhouse."""
    hull = c.slot("hull", "paint", "body", default="Tinted")
    x0, y0, z0 = c.mn
    x1, y1, z1 = c.mx
    L, W, H = c.size
    deck = z0 + H * 0.45
    bottom = [(x0 + L * 0.05, y0 + W * 0.3, z0), (x1 - L * 0.2, y0 + W * 0.45, z0), (x1 - L * 0.2, y1 - W * 0.45, z0), (x0 + L * 0.05, y1 - W * 0.3, z0)]
    top = [(x0, y0, deck), (x1 - L * 0.25, y0, deck), (x1, (y0 + y1) / 2, deck), (x1 - L * 0.25, y1, deck), (x0, y1, deck)]
    bot5 = [bottom[0], bottom[1], ((x1 - L * 0.05), (y0 + y1) / 2, z0 + H * 0.1), bottom[2], bottom[3]]
    for i in range(5):
        j = (i + 1) % 5
        m.poly(hull, [bot5[i], bot5[j], top[j], top[i]])
    m.poly("Wood", top, tile=100.0)
    m.box("White", (x0 + L * 0.3, y0 + W * 0.2, deck), (x0 + L * 0.6, y1 - W * 0.2, z1))
    m.box("Window", (x0 + L * 0.6, y0 + W * 0.22, deck + (z1 - deck) * 0.5), (x0 + L * 0.6 + 1, y1 - W * 0.22, z1 - (z1 - deck) * 0.1))


def bridge(m, c):
    """A bridge piece: a deck of asphalt between railings on a steel girder."""
    x0, y0, z0 = c.mn
    x1, y1, z1 = c.mx
    L, W, H = c.size
    deck = z0 + H * 0.6
    m.box("Steel", (x0, y0 + W * 0.05, z0), (x1, y1 - W * 0.05, deck - H * 0.1), tile=200.0)
    m.box("Asphalt", (x0, y0, deck - H * 0.1), (x1, y1, deck), tile=400.0)
    for y in (y0, y1 - min(10.0, W * 0.03)):
        m.box("Steel", (x0, y, deck), (x1, y + min(10.0, W * 0.03), z1))


def along_long_axis(c):
    i = max(range(3), key=lambda k: c.size[k])
    return "xyz"[i], c.size[i], [c.size[k] for k in range(3) if k != i]


def rods(m, c, mat, count):
    """Pipes, beams, cables: rods side by side along the long axis."""
    axis, L, across = along_long_axis(c)
    r = min(across) / 2 / max(1, count // 2 + 1) * 1.6
    for k in range(count):
        centre = list(c.centre)
        off = (k - (count - 1) / 2) * r * 2.05
        side = 1 if axis == "x" else 0
        centre[side] += off
        centre[2] = c.mn[2] + r if axis != "z" else c.centre[2]
        m.cylinder(mat, tuple(centre), r, L, axis=axis, seg=8)


def gadget(m, c):
    """Electronics: a dark case with a screen or keys on top."""
    m.box("Tinted", c.mn, c.mx, tile=50.0)
    x0, y0 = c.mn[0] + c.size[0] * 0.1, c.mn[1] + c.size[1] * 0.1
    x1, y1 = c.mx[0] - c.size[0] * 0.1, c.mx[1] - c.size[1] * 0.1
    m.box("Dark", (x0, y0, c.mx[2]), (x1, y1, c.mx[2] + 0.01))
    for k in range(3):
        x = x0 + (x1 - x0) * (k + 0.5) / 3
        m.box("Label", (x - 0.5, y0 + 1, c.mx[2]), (x + 0.5, y1 - 1, c.mx[2] + 0.02))


def heap(m, c, mat):
    m.sphere(mat, (c.centre[0], c.centre[1], c.mn[2]), (c.size[0] / 2, c.size[1] / 2, c.size[2]), seg=9, rings=5, zmin=c.mn[2])


def fins(m, c):
    """A radiator: panels with fins along its length."""
    axis, L, _ = along_long_axis(c)
    m.box("Tinted", c.mn, c.mx)
    n = 8
    for k in range(n):
        if c.size[0] >= c.size[1]:
            x = c.mn[0] + c.size[0] * (k + 0.5) / n
            m.box("Dark", (x - 0.3, c.mn[1] - 0.01, c.mn[2] + 1), (x + 0.3, c.mn[1], c.mx[2] - 1))
        else:
            y = c.mn[1] + c.size[1] * (k + 0.5) / n
            m.box("Dark", (c.mn[0] - 0.01, y - 0.3, c.mn[2] + 1), (c.mn[0], y + 0.3, c.mx[2] - 1))


def machine_part(m, c):
    """Engine blocks, gearboxes, alternators: a cast block with round bosses."""
    m.box("Tinted", (c.mn[0], c.mn[1], c.mn[2]), (c.mx[0], c.mx[1], c.mn[2] + c.size[2] * 0.75))
    n = 3
    for k in range(n):
        x = c.mn[0] + c.size[0] * (k + 0.5) / n
        r = min(c.size[0] / n, c.size[1]) * 0.35
        m.cylinder("Steel", (x, c.centre[1], c.mn[2] + c.size[2] * 0.875), r, c.size[2] * 0.25, seg=8)


def planks(m, c, count=3):
    axis, L, across = along_long_axis(c)
    for k in range(count):
        if axis == "x":
            y0 = c.mn[1] + c.size[1] * k / count
            m.box("Wood", (c.mn[0], y0 + 0.2, c.mn[2]), (c.mx[0], y0 + c.size[1] / count - 0.2, c.mx[2]), tile=60.0)
        elif axis == "y":
            x0 = c.mn[0] + c.size[0] * k / count
            m.box("Wood", (x0 + 0.2, c.mn[1], c.mn[2]), (x0 + c.size[0] / count - 0.2, c.mx[1], c.mx[2]), tile=60.0)
        else:
            m.box("Wood", c.mn, c.mx, tile=60.0)
            return


# ---- roadside billboards ---------------------------------------------------------------------------

# Board colours of the three-sided roadside billboards: the site kinds, then one per waste type (the
# game's waste type colours).
BILLBOARD_COLOURS = {
    "Petrol": (0.8, 0.15, 0.1), "RestStop": (0.2, 0.45, 0.8), "TruckYard": (0.95, 0.55, 0.1),
    "Workshop": (0.35, 0.4, 0.5), "Showroom": (0.55, 0.25, 0.7),
    "MixedWaste": (0.2, 0.2, 0.22), "Glass": (0.2, 0.7, 0.8), "Plastic": (0.95, 0.75, 0.1),
    "Cardboard": (0.6, 0.4, 0.2), "Metal": (0.65, 0.68, 0.72), "GreenWaste": (0.42, 0.58, 0.12),
    "ConstructionWaste": (0.85, 0.45, 0.1), "ElectronicWaste": (0.3, 0.35, 0.85), "HazardousWaste": (0.9, 0.1, 0.1),
    "Recycling": (0.12, 0.62, 0.22), "FoodWaste": (0.55, 0.32, 0.08), "WoodWaste": (0.7, 0.5, 0.28),
    "ChemicalWaste": (0.95, 0.5, 0.05), "ToxicWaste": (0.55, 0.85, 0.1), "RadioactiveWaste": (0.98, 0.85, 0.05),
    "Textiles": (0.9, 0.25, 0.62),
}
for _key, _colour in BILLBOARD_COLOURS.items():
    PALETTE["Billboard" + _key] = (_colour, None)


def tri_billboard(m, c):
    """A steel post carrying a three-sided board in the kind's colour, a light panel on each face."""
    key = c.name.split("SM_TriBillboard_")[-1]
    if key.startswith("Waste_"):
        key = key[len("Waste_"):]
    board = "Billboard" + key if key in BILLBOARD_COLOURS else "Tinted"
    cx, cy = c.centre[0], c.centre[1]
    h = c.size[2]
    r = min(c.size[0], c.size[1]) / 2
    z0, z1 = c.mn[2] + h * 0.55, c.mx[2]
    m.cylinder("Steel", (cx, cy, c.mn[2] + (z0 - c.mn[2]) / 2), r * 0.1, z0 - c.mn[2], seg=10)
    pts = [(cx + r * math.cos(math.radians(90 + 120 * k)), cy + r * math.sin(math.radians(90 + 120 * k))) for k in range(3)]
    for i in range(3):
        (ax, ay), (bx, by) = pts[i], pts[(i + 1) % 3]
        m.poly(board, [(ax, ay, z0), (bx, by, z0), (bx, by, z1), (ax, ay, z1)])
        # The face's light panel, 2 cm proud of the board.
        nx, ny = (by - ay), -(bx - ax)
        ln = math.hypot(nx, ny) or 1.0
        nx, ny = nx / ln * 2.0, ny / ln * 2.0
        f0, f1 = 0.18, 0.82
        g0, g1 = z0 + (z1 - z0) * 0.3, z0 + (z1 - z0) * 0.8
        p0 = (ax + (bx - ax) * f0 + nx, ay + (by - ay) * f0 + ny)
        p1 = (ax + (bx - ax) * f1 + nx, ay + (by - ay) * f1 + ny)
        m.poly("Frame", [(p0[0], p0[1], g0), (p1[0], p1[1], g0), (p1[0], p1[1], g1), (p0[0], p0[1], g1)])
    m.poly("Dark", [(x, y, z1) for x, y in pts])
    m.poly("Dark", [(x, y, z0) for x, y in reversed(pts)])


# ---- fallbacks -------------------------------------------------------------------------------------

def from_shapes(m, c):
    """The stand-in shapes of the entry as real geometry, each in its slot."""
    for part in c.shapes:
        if not isinstance(part, dict):
            continue
        mn = [float(v) for v in part.get("Min", c.mn)]
        mx = [float(v) for v in part.get("Max", c.mx)]
        slot = part.get("Slot", 0)
        if isinstance(slot, int):
            mat = c.slots[slot] if 0 <= slot < len(c.slots) else c.main()
        else:
            mat = slot if slot in c.slots else c.main()
        shape = part.get("Shape", "Cube")
        size = [mx[i] - mn[i] for i in range(3)]
        centre = [(mx[i] + mn[i]) / 2 for i in range(3)]
        if shape == "Cylinder":
            m.cylinder(mat, centre, min(size[0], size[1]) / 2, size[2], seg=14)
        elif shape == "Cone":
            m.cylinder(mat, centre, min(size[0], size[1]) / 2, size[2], seg=14, radius2=0.0)
        elif shape == "Sphere":
            m.sphere(mat, centre, (size[0] / 2, size[1] / 2, size[2] / 2), seg=12, rings=7)
        elif shape == "Plane":
            m.poly(mat, [(mn[0], mn[1], mn[2]), (mx[0], mn[1], mn[2]), (mx[0], mx[1], mn[2]), (mn[0], mx[1], mn[2])])
        else:
            m.box(mat, mn, mx, tile=max(100.0, max(size) / 4))


def block(m, c):
    """A block over the bounds with chamfered top edges and a darker base band: plainly an object."""
    mat = c.main()
    x0, y0, z0 = c.mn
    x1, y1, z1 = c.mx
    ch = min(c.size) * 0.12
    if ch <= 0:
        m.poly(mat, [(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)], tile=max(100.0, max(c.size) / 4))
        return
    m.box(mat, (x0, y0, z0 + ch), (x1, y1, z1 - ch), tile=max(50.0, max(c.size) / 2), skip=("+z",))
    top = [(x0 + ch, y0 + ch, z1), (x1 - ch, y0 + ch, z1), (x1 - ch, y1 - ch, z1), (x0 + ch, y1 - ch, z1)]
    rim = [(x0, y0, z1 - ch), (x1, y0, z1 - ch), (x1, y1, z1 - ch), (x0, y1, z1 - ch)]
    m.poly(mat, top, tile=max(50.0, max(c.size) / 2))
    for i in range(4):
        j = (i + 1) % 4
        m.poly(mat, [rim[i], rim[j], top[j], top[i]], tile=max(50.0, max(c.size) / 2))
    m.box("Dark", (x0, y0, z0), (x1, y1, z0 + ch), tile=100.0)


# ---- the table of recipes ------------------------------------------------------------------------

def recipe_for(c):
    """The recipe a mesh's name asks for (first match wins), as a function of (mesh, ctx)."""
    n = c.name.lower()
    p = c.path.lower()
    R = []

    def on(pattern, fn):
        R.append((pattern, fn))

    # (before the trees: "street" holds "tree")
    on(r"^sm_wheeliebin_", household_bin)
    on(r"^sm_commercial_", communal_bin)
    on(r"^sm_treesimple_", simple_tree)
    on(r"^sm_bin_wheelie$", household_bin)
    on(r"^sm_bin_street$", street_bin)
    on(r"^sm_bin_(communal|commercial)$", communal_bin)
    on(r"^sm_bin_large$", large_bin)
    on(r"^sm_yard_apron$", yard_apron)
    on(r"^sm_yard_lane$", yard_lane)
    on(r"^sm_wastecentre_yard$", waste_centre_yard)
    on(r"^sm_dropoff_sign$", dropoff_sign)
    on(r"^sm_dropoffbay_raised$", raised_bay)
    on(r"tribillboard", tri_billboard)
    on(r"road_path_dual", lambda m, c: road_path(m, c, True))
    on(r"road_path", road_path)
    on(r"roundabout", lambda m, c: road_square(m, c, "roundabout"))
    on(r"crossroad", lambda m, c: road_square(m, c, "crossroad"))
    on(r"junction", lambda m, c: road_square(m, c, "junction"))
    on(r"test_kerb|_kerb$", lambda m, c: m.box("Kerb", c.mn, c.mx))
    on(r"pavement", pavement)
    on(r"shrub", lambda m, c: (m.cylinder("Bark", (c.centre[0], c.centre[1], c.mn[2] + c.size[2] * 0.1), min(c.size[0], c.size[1]) * 0.08, c.size[2] * 0.2, seg=6),
                               m.sphere("Leaves", (c.centre[0], c.centre[1], c.mn[2] + c.size[2] * 0.58), (c.size[0] / 2, c.size[1] / 2, c.size[2] * 0.42), seg=8, rings=5)))
    on(r"gardenhedge|hedgebank|sm_hedge", garden_hedge)
    on(r"tree_pine|pine", lambda m, c: tree(m, c, True))
    on(r"tree|sm_testtree", tree)
    on(r"lamppost|streetlamp", lamppost)
    on(r"wheeliebin|commercial_|_bin$|sm_bin_", wheelie_bin)
    on(r"wheel_(van|truck)|sm_wheel", wheel)
    on(r"^sm_(%s)_body$" % "|".join(VEHICLE_LOOKS), lambda m, c: class_body(m, c, VEHICLE_LOOKS[re.match(r"^sm_(.*)_body$", c.name.lower()).group(1)]))
    on(r"_body$", vehicle_body)
    on(r"(^|_)car(_|$)|hatchback|saloon|estate|taxi", car)
    on(r"pedestrian|walker|person|townsperson|people", person)
    on(r"boat|ferry|trawler|barge|yacht", boat)
    on(r"(?<!weigh)bridge(deck|_deck|span|_span|piece)|liftbridge", bridge)
    on(r"flats|apartment", flats)
    on(r"office", office)
    on(r"sm_shop|shopfront|_shop_|^shop", shop)
    on(r"house|cottage|bungalow|terrace|semi", house)
    on(r"weighbridge_deck", weighbridge_deck)
    on(r"weighbridge_cabin|accessgate_cabinet|cabin|kiosk", cabin)
    on(r"armsegment|armtip|armroot|barrier|boom_gate", barrier_arm)
    on(r"securityfence|scrapyard_fence|fence", fence)
    on(r"concretewall", lambda m, c: wall(m, c, "Concrete"))
    on(r"blocker_", lambda m, c: blocker(m, c, n))
    on(r"^sm_container$|skip", container)
    on(r"wastecontainer|industrialcontainer_body", lambda m, c: container(m, c, False))
    on(r"washing|dryer|fridge|freezer|dishwasher|cooker|microwave|boiler|furnace|filingcabinet|lockers|safe_|toolbox", lambda m, c: appliance(m, c, n))
    on(r"sofa|armchair|table|chair|wardrobe|chestofdrawers|bookcase|bedframe|mattress|rug", lambda m, c: furniture(m, c, n))
    on(r"binbag|refusebag|clothesbag|gardensack|carrierbag|takeawaybag|nappysack", lambda m, c: blob(m, c, "BinBag" if "bin" in n or "refuse" in n or "nappy" in n else "Tinted", 3 if "pile" in n else 1))
    on(r"bikeframe|motorbike|trolley", lambda m, c: bike(m, c))
    on(r"bikewheel|hubcap|brakedisc|wheelhub|cablereel|_spool|weldingspool|drumlid", lambda m, c: bike(m, c, True))
    on(r"barrel|oildrum|hazarddrum|coppertank|gascanister|leadflask", barrel)
    on(r"bottle|jug|shampoo|jar|aerosol|spray|detergent|bleach|fluorescent", lambda m, c: bottle(m, c, "Tinted"))
    on(r"can$|can_|tincan|soda|painttin|cup|yoghurt|tub|battery|lightbulb|bulb", lambda m, c: can(m, c, "Tinted"))
    on(r"box|carton|pizza|cereal|shoebox|parcel|pack|tray", lambda m, c: box_item(m, c, "Cardboard" if "cardboard" in n or "carboard" in n else "Tinted"))
    on(r"newspaper|magazine|junkmail|paper|wrapper|sheet|plasterboard", lambda m, c: flat_item(m, c, "Tinted"))
    on(r"food_|applecore|banana|melon|burger|crust|bread|peel|bone|teabag|grounds|loaf|eggshell|fishbones", lambda m, c: blob(m, c, "Tinted", 1))
    on(r"item_brick|halfbrick|breezeblock", lambda m, c: m.box("Brick" if "brick" in n and "breeze" not in n else "Concrete", c.mn, c.mx, tile=30.0))
    on(r"rooftile", lambda m, c: m.box("RoofTiles", c.mn, c.mx, tile=30.0))
    on(r"radiator", fins)
    on(r"engineblock|gearbox|alternator|supercharger", machine_part)
    on(r"plank|pallet|woodoffcut|chairleg|fencepanel|item_door", lambda m, c: planks(m, c, 3))
    on(r"pipe|ibeam|cable|strapping|swarf|chains|springs", lambda m, c: rods(m, c, "Tinted" if "cable" in n else "Steel", 3))
    on(r"laptop|phone|router|remote|keyboard|monitor|kettle|toaster|smokedetector", gadget)
    on(r"tshirt|jeans|shoe|trainers|duvet|glove|rag|textile|clothes", lambda m, c: blob(m, c, "Tinted", 2))
    on(r"leafpile|grassclippings|hedgetrimmings|branchbundle|leaf", lambda m, c: heap(m, c, "Tinted"))
    on(r"production_|utility_|factory|works|mill|plant|foundry|complex|line$|recovery|terminal_shed|dismantling|recyclingcentre|woodyard|mechanicworkshop|textilefactory|landfill|showroom", lambda m, c: shed(m, c, stacks=2 if ("power" in n or "energy" in n or "foundry" in n or "metal" in n) else 0) if not c.shapes or "production" in n else from_shapes(m, c))
    on(r"railterminal_office|restorationsite", cabin)
    return R


def build(path, entry):
    """The mesh for one manifest entry (a Mesh) and the recipe's name."""
    c = Ctx(path, entry)
    n = c.name.lower()
    m = Mesh()
    used = "fallback"
    look = LOOK_SCALE.get(n)
    for pattern, fn in recipe_for(c):
        if re.search(pattern, n):
            if look:
                # Modelled at the size it is drawn at, then shrunk back into its bounds.
                drawn = Ctx(path, entry)
                drawn.mn = [c.mn[i] * look[i] for i in range(3)]
                drawn.mx = [c.mx[i] * look[i] for i in range(3)]
                drawn.size = [drawn.mx[i] - drawn.mn[i] for i in range(3)]
                drawn.centre = [(drawn.mx[i] + drawn.mn[i]) / 2 for i in range(3)]
                fn(m, drawn)
                m.scale_by([1.0 / v for v in look])
            else:
                fn(m, c)
            used = pattern
            break
    if not m.faces:
        if c.shapes:
            from_shapes(m, c)
            used = "shapes"
        else:
            block(m, c)
            used = "block"
    m.clamp_to(c.mn, c.mx)
    return m, used
