"""A small low-poly mesh builder: boxes, cylinders, cones, spheres, gable roofs and strips, each face in a
material with texture coordinates projected at a tile size (cm a texture repeat), written as Wavefront OBJ."""
import math


class Mesh:
    def __init__(self):
        self.faces = []  # (material, [(x, y, z)], [(u, v)])

    # ---- primitives -------------------------------------------------------------------------
    def poly(self, mat, pts, uvs=None, tile=100.0):
        if uvs is None:
            uvs = planar_uvs(pts, tile)
        self.faces.append((mat, [tuple(p) for p in pts], uvs))

    def box(self, mat, mn, mx, tile=100.0, skip=()):
        x0, y0, z0 = mn
        x1, y1, z1 = mx
        if x1 - x0 <= 0 or y1 - y0 <= 0 or z1 - z0 < 0:
            return
        quads = {
            "+z": [(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)],
            "-z": [(x0, y1, z0), (x1, y1, z0), (x1, y0, z0), (x0, y0, z0)],
            "+x": [(x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)],
            "-x": [(x0, y1, z0), (x0, y0, z0), (x0, y0, z1), (x0, y1, z1)],
            "+y": [(x1, y1, z0), (x0, y1, z0), (x0, y1, z1), (x1, y1, z1)],
            "-y": [(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)],
        }
        for key, q in quads.items():
            if key in skip or (z1 == z0 and key not in ("+z",)):
                continue
            self.poly(mat, q, tile=tile)

    def cylinder(self, mat, centre, radius, length, axis="z", seg=12, tile=100.0, caps=True, cap_mat=None, radius2=None):
        """A prism round `axis` from centre - length/2 to centre + length/2 (radius2: the far end's radius)."""
        r2 = radius if radius2 is None else radius2
        ring0, ring1 = [], []
        for i in range(seg):
            a = 2 * math.pi * i / seg
            c, s = math.cos(a), math.sin(a)
            ring0.append(axis_point(centre, axis, -length / 2, c * radius, s * radius))
            ring1.append(axis_point(centre, axis, length / 2, c * r2, s * r2))
        circ = 2 * math.pi * max(radius, r2)
        for i in range(seg):
            j = (i + 1) % seg
            u0, u1 = circ * i / seg / tile, circ * (i + 1) / seg / tile
            self.poly(mat, [ring0[i], ring0[j], ring1[j], ring1[i]], [(u0, 0), (u1, 0), (u1, length / tile), (u0, length / tile)])
        if caps:
            if radius > 0:
                self.poly(cap_mat or mat, list(reversed(ring0)), tile=tile)
            if r2 > 0:
                self.poly(cap_mat or mat, ring1, tile=tile)

    def sphere(self, mat, centre, radii, seg=10, rings=6, tile=100.0, zmin=None):
        cx, cy, cz = centre
        rx, ry, rz = radii
        pts = []
        for k in range(rings + 1):
            t = math.pi * k / rings
            row = []
            for i in range(seg):
                a = 2 * math.pi * i / seg
                z = cz - rz * math.cos(t)
                if zmin is not None:
                    z = max(z, zmin)
                row.append((cx + rx * math.sin(t) * math.cos(a), cy + ry * math.sin(t) * math.sin(a), z))
            pts.append(row)
        for k in range(rings):
            for i in range(seg):
                j = (i + 1) % seg
                q = [pts[k][i], pts[k][j], pts[k + 1][j], pts[k + 1][i]]
                if k == 0:
                    q = [pts[0][i], pts[1][j], pts[1][i]]
                elif k == rings - 1:
                    q = [pts[k][i], pts[k][j], pts[k + 1][i]]
                self.poly(mat, q, tile=tile)

    def gable(self, mat, mn, mx, height, along="x", tile=100.0, gable_mat=None):
        """A pitched roof over the box's top face, its ridge along `along`."""
        x0, y0, z = mn[0], mn[1], mn[2]
        x1, y1 = mx[0], mx[1]
        top = z + height
        if along == "x":
            ym = (y0 + y1) / 2
            self.poly(mat, [(x0, y0, z), (x1, y0, z), (x1, ym, top), (x0, ym, top)], tile=tile)
            self.poly(mat, [(x1, y1, z), (x0, y1, z), (x0, ym, top), (x1, ym, top)], tile=tile)
            self.poly(gable_mat or mat, [(x0, y1, z), (x0, y0, z), (x0, ym, top)], tile=tile)
            self.poly(gable_mat or mat, [(x1, y0, z), (x1, y1, z), (x1, ym, top)], tile=tile)
        else:
            xm = (x0 + x1) / 2
            self.poly(mat, [(x0, y1, z), (x0, y0, z), (xm, y0, top), (xm, y1, top)], tile=tile)
            self.poly(mat, [(x1, y0, z), (x1, y1, z), (xm, y1, top), (xm, y0, top)], tile=tile)
            self.poly(gable_mat or mat, [(x0, y0, z), (x1, y0, z), (xm, y0, top)], tile=tile)
            self.poly(gable_mat or mat, [(x1, y1, z), (x0, y1, z), (xm, y1, top)], tile=tile)

    def strip(self, mat, x0, x1, y0, y1, z, slices, u_tile, v_from=None, v_to=None):
        """A flat strip along X in `slices` pieces (so a spline can bend it), U along X at u_tile cm a repeat,
        V across from v_from to v_to (default: 0..1 over the strip)."""
        va = 0.0 if v_from is None else v_from
        vb = 1.0 if v_to is None else v_to
        for i in range(slices):
            a = x0 + (x1 - x0) * i / slices
            b = x0 + (x1 - x0) * (i + 1) / slices
            self.poly(mat, [(a, y0, z), (b, y0, z), (b, y1, z), (a, y1, z)],
                      [(a / u_tile, va), (b / u_tile, va), (b / u_tile, vb), (a / u_tile, vb)])

    def kerb(self, mat, x0, x1, y0, y1, z0, z1, slices, tile=100.0):
        """A raised strip along X in slices: its top and both sides."""
        for i in range(slices):
            a = x0 + (x1 - x0) * i / slices
            b = x0 + (x1 - x0) * (i + 1) / slices
            self.poly(mat, [(a, y0, z1), (b, y0, z1), (b, y1, z1), (a, y1, z1)], [(a / tile, 0), (b / tile, 0), (b / tile, 0.3), (a / tile, 0.3)])
            self.poly(mat, [(a, y0, z0), (b, y0, z0), (b, y0, z1), (a, y0, z1)], [(a / tile, 0.3), (b / tile, 0.3), (b / tile, 0.4), (a / tile, 0.4)])
            self.poly(mat, [(b, y1, z0), (a, y1, z0), (a, y1, z1), (b, y1, z1)], [(b / tile, 0.3), (a / tile, 0.3), (a / tile, 0.4), (b / tile, 0.4)])

    # ---- whole-mesh operations ----------------------------------------------------------------
    def bounds(self):
        pts = [p for _, ps, _ in self.faces for p in ps]
        if not pts:
            return None
        return [min(p[i] for p in pts) for i in range(3)], [max(p[i] for p in pts) for i in range(3)]

    def scale_by(self, k):
        """Every point scaled per axis (texture coordinates stay as they were)."""
        self.faces = [(mat, [tuple(p[i] * k[i] for i in range(3)) for p in ps], uvs) for mat, ps, uvs in self.faces]

    def clamp_to(self, mn, mx):
        out = []
        for mat, ps, uvs in self.faces:
            out.append((mat, [tuple(min(max(p[i], mn[i]), mx[i]) for i in range(3)) for p in ps], uvs))
        self.faces = out

    def materials(self):
        seen = []
        for mat, _, _ in self.faces:
            if mat not in seen:
                seen.append(mat)
        return seen

    def obj_text(self, mtl_name):
        verts, vindex, uvs, uindex = [], {}, [], {}
        lines_by_mat = {}
        for mat, ps, tex in self.faces:
            idx = []
            for p, t in zip(ps, tex):
                key = tuple(fmt(c) for c in p)
                if key not in vindex:
                    vindex[key] = len(verts) + 1
                    verts.append(key)
                tkey = (fmt(t[0], 3), fmt(t[1], 3))
                if tkey not in uindex:
                    uindex[tkey] = len(uvs) + 1
                    uvs.append(tkey)
                idx.append("%d/%d" % (vindex[key], uindex[tkey]))
            lines_by_mat.setdefault(mat, []).append("f " + " ".join(idx))
        out = ["# Kelpmoor content generator (Tools/Models): regenerate, do not edit", "mtllib " + mtl_name]
        out += ["v %s %s %s" % v for v in verts]
        out += ["vt %s %s" % t for t in uvs]
        for mat in self.materials():
            out.append("usemtl " + mat)
            out += lines_by_mat[mat]
        return "\n".join(out) + "\n"


def fmt(v, digits=1):
    s = ("%." + str(digits) + "f") % v
    if "." in s:
        s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def axis_point(centre, axis, along, a, b):
    cx, cy, cz = centre
    if axis == "x":
        return (cx + along, cy + a, cz + b)
    if axis == "y":
        return (cx + a, cy + along, cz + b)
    return (cx + a, cy + b, cz + along)


def planar_uvs(pts, tile):
    """Texture coordinates from the face's dominant plane, at `tile` cm a repeat."""
    (ax, ay, az), (bx, by, bz), (cx, cy, cz) = pts[0], pts[1], pts[2]
    ux, uy, uz = bx - ax, by - ay, bz - az
    vx, vy, vz = cx - ax, cy - ay, cz - az
    nx, ny, nz = abs(uy * vz - uz * vy), abs(uz * vx - ux * vz), abs(ux * vy - uy * vx)
    out = []
    for x, y, z in pts:
        if nz >= nx and nz >= ny:
            out.append((x / tile, y / tile))
        elif nx >= ny:
            out.append((y / tile, z / tile))
        else:
            out.append((x / tile, z / tile))
    return out
