"""The seven pictures of the HOW TO PLAY screen (T_Help_01_Driving ... T_Help_07_Production), drawn by shape
in the game's own flat look: a sky over grass and a road, the blue starter van, bins in their waste colours,
the weighbridge and its containers, a hauler, the truck yard and a factory. Each is drawn at twice its size
and halved, so its edges are smooth; the same names give the same bytes."""
from png import write_png

SKY_TOP = (92, 146, 214)
SKY_LOW = (178, 206, 232)
GRASS = (74, 128, 58)
ROAD = (70, 72, 78)
KERB = (150, 150, 146)
LINE = (236, 232, 214)
VAN = (28, 62, 124)
VAN_DARK = (14, 32, 66)
GLASS = (22, 30, 44)
GOLD = (255, 199, 64)
WHITE = (240, 240, 236)
BLACK = (26, 26, 30)
RED = (200, 40, 34)
GREEN = (40, 150, 62)
BROWN = (140, 94, 50)
GREY = (120, 122, 128)


class Canvas:
    """A picture in units of 1/100 of its height (x runs to 100 x width / height), drawn at scale S."""

    S = 2

    def __init__(self, width, height):
        self.w, self.h = width * self.S, height * self.S
        self.u = self.h / 100.0
        self.px = [[(0, 0, 0)] * self.w for _ in range(self.h)]

    def _span(self, a, b, limit):
        return max(0, int(a * self.u)), min(limit, int(b * self.u + 0.999))

    def rect(self, x0, y0, x1, y1, colour):
        xa, xb = self._span(x0, x1, self.w)
        ya, yb = self._span(y0, y1, self.h)
        for y in range(ya, yb):
            row = self.px[y]
            for x in range(xa, xb):
                row[x] = colour

    def gradient(self, y0, y1, top, bottom):
        ya, yb = self._span(y0, y1, self.h)
        for y in range(ya, yb):
            t = (y - ya) / max(1, yb - ya - 1)
            c = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3))
            self.px[y] = [c] * self.w

    def disc(self, cx, cy, r, colour, inner=0.0):
        xa, xb = self._span(cx - r, cx + r, self.w)
        ya, yb = self._span(cy - r, cy + r, self.h)
        for y in range(ya, yb):
            dy = (y + 0.5) / self.u - cy
            row = self.px[y]
            for x in range(xa, xb):
                dx = (x + 0.5) / self.u - cx
                d = dx * dx + dy * dy
                if inner * inner <= d < r * r:
                    row[x] = colour

    def poly(self, points, colour):
        """A convex or simple polygon, filled by the even-odd rule."""
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        ya, yb = self._span(min(ys), max(ys), self.h)
        n = len(points)
        for y in range(ya, yb):
            fy = (y + 0.5) / self.u
            cuts = []
            for i in range(n):
                (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
                if (ay <= fy < by) or (by <= fy < ay):
                    cuts.append(ax + (fy - ay) * (bx - ax) / (by - ay))
            cuts.sort()
            row = self.px[y]
            for i in range(0, len(cuts) - 1, 2):
                xa, xb = self._span(cuts[i], cuts[i + 1], self.w)
                for x in range(xa, xb):
                    row[x] = colour

    def png(self):
        """Halved: each pixel the mean of its 2 x 2 block."""
        rows = []
        for y in range(0, self.h, 2):
            top, low = self.px[y], self.px[y + 1]
            row = bytearray()
            for x in range(0, self.w, 2):
                a, b, c, d = top[x], top[x + 1], low[x], low[x + 1]
                row += bytes(((a[0] + b[0] + c[0] + d[0]) // 4, (a[1] + b[1] + c[1] + d[1]) // 4, (a[2] + b[2] + c[2] + d[2]) // 4))
            rows.append(row)
        return write_png(self.w // 2, self.h // 2, rows)


def scene(c, horizon=42):
    """Sky, grass and a road running away to the horizon."""
    c.gradient(0, horizon, SKY_TOP, SKY_LOW)
    c.rect(0, horizon, 200, 100, GRASS)
    mid = 100 * c.w / c.h / 2
    c.poly([(mid - 6, horizon), (mid + 6, horizon), (mid + 70, 100), (mid - 70, 100)], KERB)
    c.poly([(mid - 5, horizon), (mid + 5, horizon), (mid + 62, 100), (mid - 62, 100)], ROAD)
    for i in range(5):
        t0, t1 = 0.08 + i * 0.2, 0.16 + i * 0.2
        y0, y1 = horizon + (100 - horizon) * t0, horizon + (100 - horizon) * t1
        c.poly([(mid - 0.3 - t0 * 1.5, y0), (mid + 0.3 + t0 * 1.5, y0), (mid + 0.3 + t1 * 1.5, y1), (mid - 0.3 - t1 * 1.5, y1)], LINE)
    return mid


def van_back(c, x, y, s=1.0, colour=VAN):
    """The van from behind, its bottom middle at (x, y)."""
    w, h = 30 * s, 34 * s
    c.rect(x - w / 2, y - h, x + w / 2, y - 2 * s, colour)
    c.rect(x - w / 2 + 2 * s, y - h + 3 * s, x - 1 * s, y - h + 13 * s, GLASS)
    c.rect(x + 1 * s, y - h + 3 * s, x + w / 2 - 2 * s, y - h + 13 * s, GLASS)
    c.rect(x - 0.4 * s, y - h, x + 0.4 * s, y - 2 * s, VAN_DARK)
    c.rect(x - w / 2 + 1 * s, y - 10 * s, x - w / 2 + 5 * s, y - 6 * s, RED)
    c.rect(x + w / 2 - 5 * s, y - 10 * s, x + w / 2 - 1 * s, y - 6 * s, RED)
    c.rect(x - w / 2 + 1 * s, y - 3 * s, x + w / 2 - 1 * s, y, BLACK)


def van_side(c, x, y, s=1.0, colour=VAN, facing=1):
    """The van side on, its bottom left at (x, y), the cab at the front (facing 1: to the right)."""
    body_w, cab_w = 34 * s, 12 * s
    if facing > 0:
        c.rect(x, y - 22 * s, x + body_w, y - 4 * s, colour)
        c.poly([(x + body_w, y - 4 * s), (x + body_w, y - 18 * s), (x + body_w + cab_w * 0.6, y - 18 * s), (x + body_w + cab_w, y - 10 * s), (x + body_w + cab_w, y - 4 * s)], colour)
        c.poly([(x + body_w + 1 * s, y - 16 * s), (x + body_w + cab_w * 0.55, y - 16 * s), (x + body_w + cab_w * 0.85, y - 11 * s), (x + body_w + 1 * s, y - 11 * s)], GLASS)
        wheels = (x + 8 * s, x + body_w + cab_w - 7 * s)
    else:
        c.rect(x + cab_w, y - 22 * s, x + cab_w + body_w, y - 4 * s, colour)
        c.poly([(x + cab_w, y - 4 * s), (x + cab_w, y - 18 * s), (x + cab_w * 0.4, y - 18 * s), (x, y - 10 * s), (x, y - 4 * s)], colour)
        c.poly([(x + cab_w - 1 * s, y - 16 * s), (x + cab_w * 0.45, y - 16 * s), (x + cab_w * 0.15, y - 11 * s), (x + cab_w - 1 * s, y - 11 * s)], GLASS)
        wheels = (x + 7 * s, x + cab_w + body_w - 8 * s)
    for wx in wheels:
        c.disc(wx, y - 4 * s, 4.2 * s, BLACK)
        c.disc(wx, y - 4 * s, 1.8 * s, GREY)


def wheelie_bin(c, x, y, colour, s=1.0):
    """A wheelie bin, its bottom middle at (x, y)."""
    c.rect(x - 5 * s, y - 16 * s, x + 5 * s, y - 1.5 * s, colour)
    c.rect(x - 5.8 * s, y - 18 * s, x + 5.8 * s, y - 15.5 * s, tuple(max(0, v - 18) for v in colour))
    c.disc(x - 3.5 * s, y - 1.5 * s, 1.6 * s, BLACK)
    c.disc(x + 3.5 * s, y - 1.5 * s, 1.6 * s, BLACK)


def key_chip(c, x, y, w=12):
    """A key cap, its top left at (x, y)."""
    c.rect(x, y, x + w, y + 10, (60, 60, 64))
    c.rect(x + 0.8, y + 0.8, x + w - 0.8, y + 8.6, (236, 236, 230))


def driving(c):
    mid = scene(c)
    van_back(c, mid, 94, 1.35)
    # The fuel dial, top left, and a pump by the road, right.
    c.disc(22, 24, 13, (20, 24, 30))
    c.disc(22, 24, 13, GOLD, inner=11.2)
    c.poly([(21, 25), (23, 23), (31, 15), (29, 13)], WHITE)
    px = mid + 62
    c.rect(px, 46, px + 12, 78, RED)
    c.rect(px + 2, 49, px + 10, 56, (220, 232, 240))
    c.rect(px - 1, 78, px + 13, 81, KERB)
    c.rect(px + 12, 56, px + 15, 58, BLACK)
    c.rect(px + 14, 56, px + 16, 70, BLACK)


def bins(c):
    scene(c, horizon=36)
    c.rect(0, 58, 200, 100, KERB)
    c.rect(0, 64, 200, 100, (196, 196, 188))
    for i, colour in enumerate((BLACK, GREEN, (110, 60, 24), BLACK, (30, 70, 170))):
        wheelie_bin(c, 24 + i * 15, 66, colour, 1.0)
    van_side(c, 100, 94, 1.5, facing=-1)
    # "Hold F": the key over the nearest bin, with an arrow into the van.
    key_chip(c, 78, 20, 14)
    c.rect(83.5, 22.5, 85, 28.2, BLACK)
    c.rect(83.5, 22.5, 89, 24, BLACK)
    c.rect(83.5, 25, 88, 26.3, BLACK)
    c.poly([(86, 40), (96, 46), (86, 52)], GOLD)
    c.rect(74, 44, 86, 48, GOLD)


def trucks(c):
    scene(c, horizon=34)
    c.rect(0, 60, 200, 100, ROAD)
    c.rect(0, 58, 200, 60.5, KERB)
    for i in range(6):
        c.rect(10 + i * 30, 79, 26 + i * 30, 81, LINE)
    van_side(c, 14, 76, 1.25)
    # A larger refuse truck: a green body and a white cab.
    x, y = 98, 98
    c.rect(x, y - 36, x + 56, y - 6, GREEN)
    c.poly([(x + 56, y - 6), (x + 56, y - 30), (x + 66, y - 30), (x + 72, y - 18), (x + 72, y - 6)], WHITE)
    c.poly([(x + 58, y - 27), (x + 65, y - 27), (x + 70, y - 19), (x + 58, y - 19)], GLASS)
    for wx in (x + 10, x + 24, x + 64):
        c.disc(wx, y - 6, 6, BLACK)
        c.disc(wx, y - 6, 2.6, GREY)
    # The waste types each truck takes, as swatches above them.
    for i, colour in enumerate((BLACK, GREEN)):
        c.rect(26 + i * 12, 20, 35 + i * 12, 29, colour)
    for i, colour in enumerate((BLACK, GREEN, (30, 70, 170), (110, 60, 24))):
        c.rect(104 + i * 12, 40, 113 + i * 12, 49, colour)


def waste_centre(c):
    c.gradient(0, 38, SKY_TOP, SKY_LOW)
    c.rect(0, 38, 200, 100, (150, 148, 140))
    # The hall behind and its containers, each in its waste colour.
    c.rect(8, 14, 170, 42, (96, 100, 108))
    c.poly([(6, 14), (89, 4), (172, 14)], (80, 84, 92))
    for i, colour in enumerate((BLACK, GREEN, (30, 70, 170), (110, 60, 24), (200, 200, 196))):
        x = 14 + i * 31
        c.rect(x, 42, x + 26, 60, colour)
        c.rect(x - 1, 42, x + 27, 44, (60, 60, 64))
    # The weighbridge plate in front, striped at its ends.
    c.rect(30, 78, 150, 96, (104, 106, 112))
    for i in range(6):
        c.poly([(30 + i * 5, 78), (33 + i * 5, 78), (30 + i * 5, 96), (27 + i * 5, 96)], GOLD if i % 2 == 0 else BLACK)
        c.poly([(130 + i * 5, 78), (133 + i * 5, 78), (130 + i * 5, 96), (127 + i * 5, 96)], GOLD if i % 2 == 0 else BLACK)
    van_back(c, 90, 90, 0.95)
    # Reverse: an arrow from the van back to the container.
    c.poly([(90, 62), (97, 70), (83, 70)], GOLD)
    c.rect(88, 69, 92, 76, GOLD)


def containers(c):
    c.gradient(0, 40, SKY_TOP, SKY_LOW)
    c.rect(0, 40, 200, 100, (150, 148, 140))
    # A full skip with its bar at the top, and the hauler backing up to it.
    c.poly([(12, 52), (70, 52), (64, 84), (18, 84)], (216, 120, 30))
    c.rect(12, 50, 70, 54, (160, 86, 20))
    for i in range(5):
        c.disc(20 + i * 11, 51, 6, (70, 70, 74))
    c.rect(14, 10, 70, 18, (30, 30, 34))
    c.rect(15, 11, 69, 17, RED)
    x, y = 90, 92
    c.rect(x, y - 10, x + 64, y - 6, (60, 62, 68))
    c.poly([(x + 6, y - 10), (x + 10, y - 34), (x + 14, y - 34), (x + 12, y - 10)], (90, 92, 98))
    c.poly([(x + 64, y - 6), (x + 64, y - 30), (x + 76, y - 30), (x + 82, y - 18), (x + 82, y - 6)], (230, 170, 40))
    c.poly([(x + 66, y - 27), (x + 75, y - 27), (x + 80, y - 19), (x + 66, y - 19)], GLASS)
    for wx in (x + 12, x + 28, x + 74):
        c.disc(wx, y - 6, 6, BLACK)
        c.disc(wx, y - 6, 2.6, GREY)
    c.poly([(76, 60), (84, 54), (84, 66)], GOLD)
    c.rect(83, 58, 92, 62, GOLD)


def growing(c):
    scene(c, horizon=50)
    # The truck yard's shed with its roller doors, and the rising bars of the business.
    c.rect(8, 24, 86, 58, (190, 186, 176))
    c.poly([(5, 24), (46, 12), (89, 24)], (120, 60, 44))
    for i in range(3):
        c.rect(14 + i * 24, 36, 32 + i * 24, 58, (96, 100, 108))
        for j in range(5):
            c.rect(14 + i * 24, 38 + j * 4, 32 + i * 24, 38.6 + j * 4, (70, 74, 82))
    base = 90
    for i, height in enumerate((14, 24, 36, 50, 66)):
        x = 110 + i * 14
        c.rect(x, base - height, x + 10, base, GOLD)
        c.rect(x, base - height, x + 10, base - height + 2, (255, 230, 140))
    c.poly([(106, 70), (170, 18), (172, 22), (108, 74)], WHITE)
    c.poly([(164, 14), (176, 12), (174, 24)], WHITE)
    c.disc(24, 82, 9, GOLD)
    c.disc(24, 82, 6.5, (224, 170, 40))


def production(c):
    c.gradient(0, 46, SKY_TOP, SKY_LOW)
    c.rect(0, 46, 200, 100, (140, 138, 130))
    # A factory with its saw-tooth roof and chimneys, a belt carrying crates out to a lorry.
    c.rect(10, 30, 110, 70, (150, 120, 100))
    for i in range(5):
        c.poly([(10 + i * 20, 30), (30 + i * 20, 18), (30 + i * 20, 30)], (110, 90, 80))
    for cx in (22, 40):
        c.rect(cx, 4, cx + 6, 20, (90, 80, 76))
        c.rect(cx, 4, cx + 6, 7, (200, 200, 196))
    c.disc(30, 4, 5, (210, 214, 220))
    c.disc(40, 0, 6, (222, 226, 230))
    for i in range(4):
        c.rect(16 + i * 22, 40, 28 + i * 22, 52, (60, 80, 110))
    c.rect(20, 62, 102, 70, (60, 60, 64))
    c.rect(104, 64, 170, 68, (60, 60, 64))
    for i in range(5):
        c.disc(108 + i * 14, 70, 2.4, BLACK)
    for i in range(3):
        c.rect(112 + i * 20, 54, 124 + i * 20, 64, BROWN)
        c.rect(112 + i * 20, 58, 124 + i * 20, 59.2, (96, 60, 30))
    c.rect(120, 80, 176, 96, VAN)
    c.disc(132, 96, 4.5, BLACK)
    c.disc(166, 96, 4.5, BLACK)


PICTURES = {
    "T_Help_01_Driving": driving,
    "T_Help_02_Bins": bins,
    "T_Help_03_Trucks": trucks,
    "T_Help_04_WasteCentre": waste_centre,
    "T_Help_05_Containers": containers,
    "T_Help_06_Growing": growing,
    "T_Help_07_Production": production,
}


def picture(width, height, name):
    """The help card's picture of that name, or None when the name is not one of them."""
    draw = PICTURES.get(name)
    if draw is None:
        return None
    c = Canvas(width, height)
    draw(c)
    return c.png()
