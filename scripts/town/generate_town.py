#!/usr/bin/env python3
"""Writes the town's level files from the description in town_layout.py:

  Content/Levels/L_World.level.json                 Lower Tipping, the home region
  Content/Levels/Regions/L_<RegionId>.level.json    the five regions around it
  Content/Meshes/Town/Town.manifest.json            the meshes whose bounds and sockets the game reads

  generate_town.py           writes the files
  generate_town.py --check   writes nothing; fails when a checked-in file differs from what it would write
"""
import json
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import town_layout as L  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
K = "/Script/Kelpmoor."
CUBE = "/Engine/BasicShapes/Cube.Cube"
# The ground's grassy earth (a material of Tools/Models, tiled in world space over the slab).
GROUND_MATERIAL = "/Game/Materials/Surfaces/M_Ground"
ROAD_CLASS = "/Game/Blueprints/Roads/BP_RoadSection.BP_RoadSection_C"
ROAD_DUAL_CLASS = "/Game/Blueprints/Roads/BP_RoadSectionDual.BP_RoadSectionDual_C"
ROAD_HALF_WIDTH = 500.0
DUAL_HALF_WIDTH = 950.0
ROAD_Z = 2.0
# A plot's front (where its bins stand) lies this far from its street's centre line: past the kerb and
# the pavement.
PLOT_FRONT_CM = 1100.0
# Bins stand this much nearer the road than their plot's front.
BIN_FORWARD_CM = 100.0
# The houses' meshes, in turn along the streets (in the houses folder the fence builder reads), with half
# their width along the street. Each is at most 8 m deep, so its front garden is deep enough for a fence.
HOUSE_MESHES = ["SM_House_Detached", "SM_House_Semi", "SM_House_Cottage"]
HOUSE_HALF_WIDTH = {"SM_House_Detached": 450, "SM_House_Semi": 500, "SM_House_Cottage": 400}
HOUSE_BOUNDS = {"SM_House_Detached": ((-400, -450, 0), (400, 450, 750)), "SM_House_Semi": ((-350, -500, 0), (350, 500, 700)),
                "SM_House_Cottage": ((-300, -400, 0), (300, 400, 600))}
# Flats and shops stand in the houses folder too: no fence is laid round them, but the houses' fences
# beside them give way.
HOUSES_FOLDER_NEIGHBOURS = ("SM_Flats", "SM_Shop")
# Shops with buildings of their own, beside the plain shop in the houses' folder.
LANDMARK_SHOPS = ("SM_Shop_WineShop", "SM_Shop_Bakery", "SM_Shop_Launderette", "SM_Cafe_HighStreet_01_FX")
# A pavement's top stands this high above the ground the roads lie on: the kerb.
KERB_CM = 12
# The pavement along each side of a street, from the carriageway's edge.
PAVEMENT_CM = 300


def mesh(name, folder="Town"):
    return "/Game/Meshes/%s/%s.%s" % (folder, name, name)


# Every bin the player empties is a waste bin: it stays where it stands when emptied, reads empty and fills
# again. A property's bins carry the property fields, their kind by waste type; street, commercial and yard
# bins belong to no property, so the rounds leave them out at their spot.
HOUSE_BIN_TYPE = {"MixedWaste": "Wheelie", "Recycling": "Recycling", "FoodWaste": "Wheelie", "GreenWaste": "Wheelie",
                  "Glass": "Recycling", "Cardboard": "Recycling"}
# Every property has its black bin and one more, in turn along the street, so that each kind of property
# puts out every waste type of the collection calendar between them; each bin is a simulated body, so the
# town keeps to two a house (four a block of flats).
HOUSE_SECOND_BIN = ["Recycling", "FoodWaste", "GreenWaste", "Glass", "Cardboard"]
FLATS_MORE_BINS = [["Recycling", "FoodWaste", "Glass"], ["Recycling", "Cardboard", "GreenWaste"]]
BUSINESS_SECOND_BIN = ["Cardboard", "Recycling", "FoodWaste", "Glass", "GreenWaste"]


def r1(v):
    """Numbers as the files write them: whole where whole, else one decimal place."""
    v = round(float(v), 1)
    return int(v) if v == int(v) else v


def vec(*c):
    return [r1(x) for x in c]


def yaw_dir(yaw):
    a = math.radians(yaw)
    return (math.cos(a), math.sin(a))


class Map:
    def __init__(self, region_id, prefix):
        self.region_id = region_id
        self.prefix = prefix
        self.actors = []
        self.names = set()
        self.pile_count = 0
        self.bin_count = 0
        self.plots = []
        self.behind_gates = set()  # reached through a site's gate rather than from a street
        self.kerb_gaps = []  # (point on a street's centre line, along, towards the side, half length) of dropped kerbs

    def add(self, name, cls, loc, yaw=0.0, scale=None, tags=None, props=None, refs=None, comps=None):
        assert name not in self.names, name
        self.names.add(name)
        a = {"Name": name, "Class": cls if cls.startswith("/") else K + cls, "Location": vec(*loc)}
        if yaw:
            a["Rotation"] = [0, r1(yaw % 360), 0]
        if scale:
            a["Scale"] = vec(*scale)
        if tags:
            a["Tags"] = tags
        if props:
            a["Properties"] = props
        if refs:
            a["References"] = refs
        if comps:
            a["Components"] = comps
        self.actors.append(a)
        return name

    def building(self, name, mesh_name, loc, yaw, tags=None):
        # Buildings are property: hitting one at speed is fined.
        tags = list(tags or []) + ["FineBuilding"]
        path = mesh(mesh_name, "Houses") if mesh_name in HOUSE_HALF_WIDTH or mesh_name in HOUSES_FOLDER_NEIGHBOURS \
            or mesh_name in LANDMARK_SHOPS else mesh(mesh_name)
        return self.add(name, "StaticMeshActor", (loc[0], loc[1], 0), yaw, tags=tags,
                        comps={"StaticMeshComponent0": {"StaticMesh": path}})


# ---- roads ------------------------------------------------------------------------------------------------

def split_streets(streets):
    """Splits the street runs where they meet; returns pieces (a, b, dual, name) and the meeting points."""
    runs = []
    for name, a, b, dual in streets:
        a, b = (float(a[0]), float(a[1])), (float(b[0]), float(b[1]))
        assert a[0] == b[0] or a[1] == b[1], "street %s is not straight" % name
        runs.append((name, a, b, dual))

    def on_run(p, run):
        _, a, b, _ = run
        return (min(a[0], b[0]) - 1 <= p[0] <= max(a[0], b[0]) + 1 and
                min(a[1], b[1]) - 1 <= p[1] <= max(a[1], b[1]) + 1 and
                (abs(a[0] - b[0]) < 1 and abs(p[0] - a[0]) < 1 or abs(a[1] - b[1]) < 1 and abs(p[1] - a[1]) < 1))

    points = set()
    for i, ra in enumerate(runs):
        for rb in runs[i + 1:]:
            # crossing of a run along X with a run along Y, or an end of one on the other
            for p in (ra[1], ra[2]):
                if on_run(p, rb):
                    points.add((round(p[0], 1), round(p[1], 1)))
            for p in (rb[1], rb[2]):
                if on_run(p, ra):
                    points.add((round(p[0], 1), round(p[1], 1)))
            along_x = lambda r: abs(r[1][1] - r[2][1]) < 1  # noqa: E731  constant Y: runs along X
            if along_x(ra) != along_x(rb):
                rx, ry = (ra, rb) if along_x(ra) else (rb, ra)
                p = (ry[1][0], rx[1][1])
                if on_run(p, rx) and on_run(p, ry):
                    points.add((round(p[0], 1), round(p[1], 1)))
    pieces = []
    for name, a, b, dual in runs:
        cuts = [p for p in points if on_run(p, (name, a, b, dual))]
        axis = 0 if abs(a[1] - b[1]) < 1 else 1
        sign = 1 if b[axis] >= a[axis] else -1
        cuts = sorted(set(cuts + [(round(a[0], 1), round(a[1], 1)), (round(b[0], 1), round(b[1], 1))]),
                      key=lambda p: sign * p[axis])
        for p, q in zip(cuts, cuts[1:]):
            if abs(p[0] - q[0]) + abs(p[1] - q[1]) > 1:
                pieces.append((p, q, dual, name))
    return pieces, points


def check_streets(m, streets):
    """Streets side by side keep at least a road's width of ground between their pavements: nearer, they read
    as one street drawn twice (two pavements with a strip of grass or a second carriageway between), and a
    run laid over another is the same street twice."""
    for i, (na, a0, a1, da) in enumerate(streets):
        for nb, b0, b1, db in streets[i + 1:]:
            axis = 0 if abs(a0[1] - a1[1]) < 1 else 1  # the axis the street runs along
            if axis != (0 if abs(b0[1] - b1[1]) < 1 else 1):
                continue
            side = 1 - axis
            shared = min(max(a0[axis], a1[axis]), max(b0[axis], b1[axis])) - max(min(a0[axis], a1[axis]), min(b0[axis], b1[axis]))
            if shared <= 1:
                continue
            outer = sum((DUAL_HALF_WIDTH if d else ROAD_HALF_WIDTH) + PAVEMENT_CM for d in (da, db))
            apart = abs(a0[side] - b0[side])
            if apart < 1:
                raise SystemExit("%s: %s and %s lie on one another for %.0f m" % (m.region_id, na, nb, shared / 100.0))
            gap = apart - outer
            if gap < 2 * ROAD_HALF_WIDTH:
                raise SystemExit("%s: %s and %s run side by side for %.0f m with %.0f m between their pavements"
                                 % (m.region_id, na, nb, shared / 100.0, gap / 100.0))


def place_roads(m, streets):
    check_streets(m, streets)
    pieces, points = split_streets(streets)
    ends = {}
    for a, b, dual, name in pieces:
        for p in (a, b):
            ends.setdefault(p, []).append(dual)
    counters = {}
    for a, b, dual, name in pieces:
        counters[name] = counters.get(name, 0) + 1
        d = (b[0] - a[0], b[1] - a[1], 0.0)
        m.add("Road_%s_%d" % (name, counters[name]), ROAD_DUAL_CLASS if dual else ROAD_CLASS, (a[0], a[1], ROAD_Z),
              comps={"Road": {"StartPos": [0, 0, 0], "StartTangent": vec(*d), "EndPos": vec(*d), "EndTangent": vec(*d)}})
    n = 0
    for p in sorted(ends):
        count = len(ends[p])
        if count < 3:
            continue
        n += 1
        big = any(ends[p])
        kind = "CrossRoad" if count >= 4 else "Junction"
        mesh_name = "SM_Road_%s%s" % (kind, "_Dual" if big else "")
        m.add("Junction_%d" % n, "StaticMeshActor", (p[0], p[1], ROAD_Z + 1),
              comps={"StaticMeshComponent0": {"StaticMesh": mesh(mesh_name, "Roads"), "CollisionProfile": "OverlapAll"}})
    return pieces


def pavements(m, pieces):
    """One instanced mesh for the pavements along both sides of every street."""
    instances = []
    for a, b, dual, _ in pieces:
        hw = DUAL_HALF_WIDTH if dual else ROAD_HALF_WIDTH
        along_x = abs(a[1] - b[1]) < 1
        length = abs(b[0] - a[0]) + abs(b[1] - a[1]) - 2 * (hw + PAVEMENT_CM)
        if length < 200:
            continue
        axis = 0 if along_x else 1
        lo, hi = min(a[axis], b[axis]) + hw + PAVEMENT_CM, max(a[axis], b[axis]) - hw - PAVEMENT_CM
        for side in (-1, 1):
            off = side * (hw + PAVEMENT_CM / 2.0)
            # the runs of kerb left between the forecourts on this side of the street
            runs = [(lo, hi)]
            for q, u, n, half in m.kerb_gaps:
                on_piece = abs(q[1 - axis] - a[1 - axis]) < 1 and lo - half <= q[axis] <= hi + half
                if not on_piece or abs(u[axis]) < 0.5 or n[1 - axis] * side <= 0:
                    continue
                cut = []
                for r0, r1_ in runs:
                    cut += [(r0, min(r1_, q[axis] - half)), (max(r0, q[axis] + half), r1_)]
                runs = cut
            for r0, r1_ in runs:
                if r1_ - r0 < 200:
                    continue
                centre = (r0 + r1_) / 2.0
                loc = (centre, a[1] + off) if along_x else (a[0] + off, centre)
                instances.append({"Location": vec(loc[0], loc[1], 0), "Rotation": [0, 0 if along_x else 90, 0],
                                  "Scale": vec((r1_ - r0) / 100.0, PAVEMENT_CM / 100.0, 1)})
    # the pavements are raised ground: the kerb the roadworks line up along, where no garden fence stands
    m.add("Scenery_Pavements", "InstancedGroundActor", (0, 0, 0),
          props={"MergedFrom": "pavements of every street"},
          comps={"Instances": {"StaticMesh": mesh("SM_Pavement_Kerb"), "CollisionProfile": "BlockAll", "Instances": instances}})


def bin_store(m, centre, yaw, index, half_width):
    """A bin store in the front garden beside the house, its open face to the road: the fence keeps clear of it."""
    fx, fy = yaw_dir(yaw)
    sx, sy = -fy, fx
    loc = (centre[0] + fx * 620 + sx * (half_width + 150), centre[1] + fy * 620 + sy * (half_width + 150))
    m.add("BinStore_%s_%02d" % (m.prefix, index), "StaticMeshActor", (loc[0], loc[1], 0), yaw, tags=["BinStore"],
          comps={"StaticMeshComponent0": {"StaticMesh": mesh("SM_BinStore")}})


# A garden hedge runs down the plot's depth from its front, this far to the side of the house's centre
# (between neighbours, clear of the widest side fence).
HEDGE_SIDE_CM = 1300
HEDGE_LENGTH_CM = 2400


PEOPLE = "/Game/Meshes/Pedestrians"
PERSON_KINDS = ["Walker", "Shopper", "Worker", "Elder", "Student"]


def person_mesh(kind):
    return "%s/SM_Person_%s.SM_Person_%s" % (PEOPLE, kind, kind)


def townspeople(m, pieces):
    """Walkers strolling along the pavements of several streets (a few with a dog, a few with a pushchair) and
    townspeople standing at doors, shops and bus stops, on clean and dirty streets alike."""
    long_pieces = [p for p in pieces if not p[2] and abs(p[1][0] - p[0][0]) + abs(p[1][1] - p[0][1]) >= 6000]
    walkers = 0
    standing = 0
    for i, (a, b, dual, street) in enumerate(long_pieces):
        along_x = abs(a[1] - b[1]) < 1
        length = abs(b[0] - a[0]) + abs(b[1] - a[1])
        side = 1 if i % 2 == 0 else -1
        off = side * (ROAD_HALF_WIDTH + 150)

        def at(t, lateral):
            x = a[0] + (b[0] - a[0]) * t
            y = a[1] + (b[1] - a[1]) * t
            return (x, y + lateral) if along_x else (x + lateral, y)

        if walkers < 12 and i % 2 == 0:
            walkers += 1
            span = min(4000.0, length - 2400.0) / length
            t0 = 0.5 - span / 2
            route = [at(t0 + span * k / 3.0, off + (25 if k % 2 else 0)) for k in range(4)]
            props = {"Route": [{"X": r1(x), "Y": r1(y), "Z": 0} for x, y in route],
                     "PersonMesh": person_mesh(PERSON_KINDS[walkers % len(PERSON_KINDS)])}
            if walkers % 4 == 1:
                props["DogMesh"] = "%s/SM_Dog.SM_Dog" % PEOPLE
            elif walkers % 4 == 3:
                props["PushchairMesh"] = "%s/SM_Pushchair.SM_Pushchair" % PEOPLE
            m.add("Walker_%s_%02d" % (m.prefix, walkers), "PedestrianWalker", (route[0][0], route[0][1], 0), props=props)
        if standing < 15 and i % 2 == 1:
            for t in (0.3, 0.7):
                if standing >= 15:
                    break
                standing += 1
                x, y = at(t, -side * (ROAD_HALF_WIDTH + 260))
                yaw = (90 if side < 0 else -90) if along_x else (0 if side < 0 else 180)
                m.add("Townsperson_%s_%02d" % (m.prefix, standing), "StaticMeshActor", (x, y, 0), yaw,
                      comps={"StaticMeshComponent0": {"StaticMesh": person_mesh(PERSON_KINDS[standing % len(PERSON_KINDS)]),
                                                      "CollisionProfile": "NoCollision"}})


def hedges(m, plots):
    """A hedge down one side of every house plot, between it and its neighbour."""
    for i, (centre, yaw, depth) in enumerate(plots, 1):
        fx, fy = yaw_dir(yaw)
        sx, sy = -fy, fx
        # from the plot's front (700 cm in front of the house's centre) back along its depth
        along = 700 - HEDGE_LENGTH_CM / 2.0
        loc = (centre[0] + sx * HEDGE_SIDE_CM + fx * along, centre[1] + sy * HEDGE_SIDE_CM + fy * along)
        m.add("Hedge_%s_%02d" % (m.prefix, i), "Hedge", (loc[0], loc[1], 0), yaw,
              props={"LengthCm": HEDGE_LENGTH_CM, "HeightMultiplier": 1 if i % 3 else 0.8, "Seed": 31 * i,
                     "PlacementTag": "GardenHedge"})


# Knock-over props placed in the town: (name, kind, map position, yaw). Roadworks by the south kerb of
# Crawler Way (its kerb 500 cm from the centre line, the cones 57.75 cm short of it) and a closed-off
# gully on Station Road.
PLACED_PROPS = [
    ("Prop_LT_Cone_1", "TrafficCone", (1000, 6060), 0), ("Prop_LT_Cone_2", "TrafficCone", (1170, 6060), 40),
    ("Prop_LT_Cone_3", "TrafficCone", (1340, 6060), 110), ("Prop_LT_Cone_4", "TrafficCone", (1510, 6060), 200),
    ("Prop_LT_Barrier_1", "RoadBarrier", (1705, 6090), 0),
    ("Prop_LT_Cone_5", "TrafficCone", (-9560, 27000), 70), ("Prop_LT_Barrier_2", "RoadBarrier", (-9590, 27300), 90),
]
# How high a prop's origin stands above the ground it rests on.
PROP_ORIGIN_Z = {"TrafficCone": 64, "GardenFence": 46, "RoadBarrier": 85}


def placed_props(m):
    for name, kind, p, yaw in PLACED_PROPS:
        m.add(name, "KnockableProp", (p[0], p[1], PROP_ORIGIN_Z[kind]), yaw, props={"Kind": kind})


def on_road(pieces, p, margin=0.0):
    for a, b, dual, _ in pieces:
        hw = (DUAL_HALF_WIDTH if dual else ROAD_HALF_WIDTH) + margin
        if min(a[0], b[0]) - hw <= p[0] <= max(a[0], b[0]) + hw and min(a[1], b[1]) - hw <= p[1] <= max(a[1], b[1]) + hw:
            return True
    return False


def check_off_road(m, pieces, what, p, half=(0, 0)):
    """Plots and buildings keep off the carriageway."""
    for dx in (-half[0], 0, half[0]):
        for dy in (-half[1], 0, half[1]):
            if on_road(pieces, (p[0] + dx, p[1] + dy)):
                raise SystemExit("%s: %s at %s stands on a road" % (m.region_id, what, p))


# ---- homes, bins, litter ------------------------------------------------------------------------------------

# How high each collectible's origin stands above the ground when it rests on it (its ground rest offset),
# so that it starts at rest instead of inside the ground.
REST_Z = {"WasteBin": 55, "GoldenCommercialWheelieBin": 80, "ScrapItem": 42.5}

# Bins without a property, by kind: their model's scale (the origin stands half its height up) and what
# they hold. Experience at full keeps to a household bin's per kilogram (5 for 40 kg).
LOOSE_BINS = {
    # a litter bin on a street corner or by the yard's gate
    "FreeStanding": {"BinMeshScale": {"X": 0.4, "Y": 0.4, "Z": 0.7}, "MaxCapacityKg": 12, "ExpRewardAtFull": 1.5},
    # the big wheeled bin behind a shop
    "CommercialWheelie": {"BinMeshScale": {"X": 1.0, "Y": 0.8, "Z": 1.6}, "MaxCapacityKg": 120, "ExpRewardAtFull": 15},
    # the yard's own wheelie bins, as a house's
    "Wheelie": {},
    "Recycling": {},
}


def address(label, street):
    """A bin's place as its sign and the route show it: "2 Rectory Road" already names its street."""
    return label if label.endswith(street) else "%s, %s" % (label, street)


def bin_props(bin_type, waste, location_name):
    return {"BinType": bin_type, "WasteType": waste, "LocationName": location_name, "bShowSign": True}


def bin_actor(m, bin_type, waste, loc, yaw, location_name, kind=None, prop=None, building=None):
    m.bin_count += 1
    props = bin_props(bin_type, waste, location_name)
    refs = None
    if kind:
        props.update({"PropertyKind": kind, "PropertyId": prop})
        refs = {"PropertyBuilding": building}
    return m.add("Bin_%s_%03d" % (m.prefix, m.bin_count), "WasteBin", (loc[0], loc[1], REST_Z["WasteBin"]), yaw, props=props, refs=refs)


# Where the yard's bins are, as their location reads ("around the company yard").
YARD_PLACE = "the company yard"


def loose_bin(m, name, bin_type, waste, loc, yaw, location_name):
    """A bin of no property: out every day where it was placed, standing on its model's foot."""
    look = LOOSE_BINS[bin_type]
    z = look["BinMeshScale"]["Z"] * 50 if "BinMeshScale" in look else REST_Z["WasteBin"]
    props = dict(bin_props(bin_type, waste, location_name), **look)
    return m.add(name, "WasteBin", (loc[0], loc[1], z), yaw, props=props)


def plot(m, pieces, kind, index, front, yaw, street, label, mesh_name, depth, bins):
    """A building set back from its front point on the pavement, its bins lined up at the front."""
    if kind == "House":
        mesh_name = HOUSE_MESHES[(index - 1) % len(HOUSE_MESHES)]
    fx, fy = yaw_dir(yaw)       # from the building towards the road
    sx, sy = -fy, fx            # along the road
    centre = (front[0] - fx * depth, front[1] - fy * depth)
    name = "%s_%s_%02d" % (kind, m.prefix, index)
    check_off_road(m, pieces, name, centre, (depth * 0.5, depth * 0.5))
    if kind == "House":
        m.plots.append((centre, yaw, depth))
    m.building(name, mesh_name, centre, yaw + 180, tags=[kind])
    if kind == "House" and index % 5 == 0:
        bin_store(m, centre, yaw, index, HOUSE_HALF_WIDTH[mesh_name])
    prop = "%s.%s.%02d" % (m.prefix, kind, index)
    for i, (bin_type, waste) in enumerate(bins):
        off = (i - (len(bins) - 1) / 2.0) * 130.0
        # The bins stand just in front of the plot, where the rounds can wheel them to the kerb.
        loc = (front[0] + sx * off + fx * BIN_FORWARD_CM, front[1] + sy * off + fy * BIN_FORWARD_CM)
        bin_actor(m, bin_type, waste, loc, yaw, address(label, street), {"House": "House", "Flats": "Flats",
                  "Shop": "Business", "Office": "Business"}[kind], prop, name)
    return name


def nearest_street(streets, p):
    best, bd = "", 1e18
    for name, a, b, _ in streets:
        x = min(max(p[0], min(a[0], b[0])), max(a[0], b[0]))
        y = min(max(p[1], min(a[1], b[1])), max(a[1], b[1]))
        d = (x - p[0]) ** 2 + (y - p[1]) ** 2
        if d < bd:
            best, bd = name, d
    out = ""
    for ch in best:
        out += (" " if ch.isupper() and out else "") + ch
    return out


def beside(streets, street, along, side):
    """The front of a plot on a street's pavement, and the yaw that faces the building to its street."""
    for name, a, b, _ in streets:
        if name != street:
            continue
        if abs(a[0] - b[0]) < 1:  # runs along Y at constant X
            return (a[0] + side * PLOT_FRONT_CM, along), (180 if side > 0 else 0)
        return (along, a[1] + side * PLOT_FRONT_CM), (270 if side > 0 else 90)
    raise SystemExit("no street %s" % street)


def homes(m, pieces, streets, houses, flats, businesses):
    houses = [beside(streets, *h) for h in houses]
    flats = [beside(streets, *f[:3]) + (f[3],) for f in flats]
    businesses = [beside(streets, *b[:3]) + tuple(b[3:]) for b in businesses]
    for i, (front, yaw) in enumerate(houses, 1):
        second = HOUSE_SECOND_BIN[(i - 1) % len(HOUSE_SECOND_BIN)]
        bins = [(HOUSE_BIN_TYPE[w], w) for w in ("MixedWaste", second)]
        street = nearest_street(streets, front)
        plot(m, pieces, "House", i, front, yaw, street, "%d %s" % (i * 2, street), "SM_House", 700, bins)
    for i, (front, yaw, label) in enumerate(flats, 1):
        bins = [("CommercialWheelie", w) for w in ["MixedWaste"] + FLATS_MORE_BINS[(i - 1) % len(FLATS_MORE_BINS)]]
        plot(m, pieces, "Flats", i, front, yaw, nearest_street(streets, front), label, "SM_Flats", 1100, bins)
    for i, (front, yaw, kind, label, *building) in enumerate(businesses, 1):
        bins = [("CommercialWheelie", w) for w in ("MixedWaste", BUSINESS_SECOND_BIN[(i - 1) % len(BUSINESS_SECOND_BIN)])]
        mesh_name = building[0] if building else ("SM_Shop" if kind == "Shop" else "SM_Office")
        plot(m, pieces, kind, i, front, yaw, nearest_street(streets, front), label, mesh_name, 800, bins)


def lawns(m, pieces, layout):
    """Lawns (a "SM_Grass" mesh, a few centimetres of turf the van can drive over) and the water tower."""
    for name, (x0, y0), (x1, y1) in layout["Lawns"]:
        centre = ((x0 + x1) / 2.0, (y0 + y1) / 2.0)
        check_off_road(m, pieces, name, centre, ((x1 - x0) / 2.0, (y1 - y0) / 2.0))
        m.add(name, "StaticMeshActor", (centre[0], centre[1], 0), scale=((x1 - x0) / 100.0, (y1 - y0) / 100.0, 1),
              tags=["Lawn"], comps={"StaticMeshComponent0": {"StaticMesh": mesh("SM_Grass_Lawn")}})
    tower = layout["WaterTower"]
    check_off_road(m, pieces, "Landmark_WaterTower", tower, (400, 400))
    m.building("Landmark_WaterTower", "SM_WaterTower", tower, 0, tags=["Landmark"])


def litter(m, centre, yaw, decorative, seed):
    n = sum(1 for a in m.actors if a["Class"].endswith(".LitterPatch")) + 1
    m.add("Litter_%s_%02d" % (m.prefix, n), "LitterPatch", (centre[0], centre[1], 0), yaw,
          props={"PatchId": "%s.Litter.%02d" % (m.prefix, n), "RegionId": m.region_id, "bDecorative": decorative,
                 "HalfSizeCm": {"X": 600 if decorative else 900, "Y": 200 if decorative else 300},
                 "PieceCount": 40 if decorative else 70, "Seed": seed})


def golden_bins(m, spots):
    base = {"StarterTown": 1, "UrbanDecayDistrict": 2, "IndustrialSector": 3, "PortArea": 4, "ResearchZone": 5,
            "MegaIndustrialRegion": 6}[m.region_id]
    for i, p in enumerate(spots, 1):
        guid = "%08X%08X%08X%08X" % (0x601DB100 + base, 0, 0x40008000, i)
        m.add("GoldenBin_%s_%02d" % (m.prefix, i), "GoldenCommercialWheelieBin", (p[0], p[1], REST_Z["GoldenCommercialWheelieBin"]),
              (i * 37) % 360,
              props={"BinId": guid, "RegionId": m.region_id})


# ---- sites ----------------------------------------------------------------------------------------------------

def facility(m, pieces, fid, loc, yaw):
    short = fid.split(".", 1)[1].replace(".", "")
    name = "Facility_%s" % fid.replace(".", "_")
    fx, fy = yaw_dir(yaw)
    check_off_road(m, pieces, name, (loc[0] - fx * 1500, loc[1] - fy * 1500), (700, 700))
    # the facility's origin is the middle of its drive-in bay, whose floor (300 cm down) is the ground
    m.add(name, "WasteFacility", (loc[0], loc[1], 300), yaw, props={"FacilityId": fid}, tags=["Facility", short])
    return name


# A petrol station's pump area (the station's own box: 20 m across its lanes, 33 m along them) lies beside
# the street it is reached from, its lanes along the street: its near edge this far past the pavement,
# with the kerb dropped along the whole forecourt so that a van drives straight from the road to the pumps.
# Fast travel lands by the station on the nearest stretch of that street, with the pumps in sight.
PUMP_AREA_HALF = (1000, 1650)
FORECOURT_GAP_CM = 100
# The forecourt's EV lane and its charging posts reach this far past the pump area's far edge.
FORECOURT_FAR_CM = 960


def petrol(m, pieces, name, near, station_name, ev=True):
    """A station beside the street nearest `near`, on near's side of it, at the same place along it."""
    _, q, (dx, dy), hw = nearest_road_point(pieces, near)
    ln = math.hypot(dx, dy) or 1.0
    ux, uy = dx / ln, dy / ln
    side = 1.0 if (near[0] - q[0]) * -uy + (near[1] - q[1]) * ux >= 0 else -1.0
    nx, ny = -uy * side, ux * side  # from the street towards the station
    out = hw + 300 + FORECOURT_GAP_CM + PUMP_AREA_HALF[0]
    loc = (r1(q[0] + nx * out), r1(q[1] + ny * out))
    # the station's +X points away from the street, its lanes (its Y) along it
    yaw = r1(math.degrees(math.atan2(ny, nx)) % 360)
    # the whole forecourt, its EV lane included, keeps off every street
    for lx in (-PUMP_AREA_HALF[0], PUMP_AREA_HALF[0] + FORECOURT_FAR_CM):
        for ly in (-PUMP_AREA_HALF[1], 0, PUMP_AREA_HALF[1]):
            check_off_road(m, pieces, name, local_to_world(loc, yaw, (lx, ly)))
    m.kerb_gaps.append((q, (ux, uy), (nx, ny), PUMP_AREA_HALF[1]))
    props = {"StationName": station_name, "FuelPricePerLitre": 2.0, "bHasEVCharging": ev, "EVChargePricePerUnit": 0.75}
    return m.add(name, "PetrolStationBase", (loc[0], loc[1], 0), yaw, props=props)


# The names the utility stations go by on their labels and in the haulage prompts.
STATION_NAMES = {
    "UD.WaterMain": "Water Pumping Station", "UD.PowerGrid": "Power Station", "IS.PowerStation": "Ashcombe Power Station",
    "PA.HarbourCranes": "Harbour Cranes", "PA.Breakwater": "Breakwater", "RZ.SensorGrid": "Sensor Grid",
    "RZ.ContainmentLab": "Containment Lab", "MI.MegaFoundry": "Mega Foundry", "MI.AutomatedLine": "Automated Line",
}


def utility(m, pieces, project, loc, mesh_name):
    # the station's rubble while it is offline, the scaffold once supplies are in and its status lamp; the
    # container delivery point (the "Deliver" socket) lies on the open apron in front of the building
    name = "Utility_%s" % project.replace(".", "_")
    check_off_road(m, pieces, name, loc, (2600, 2400))
    return m.add(name, "UtilityStation", (loc[0], loc[1], 0), 0,
                 props={"ProjectId": project, "DestinationName": STATION_NAMES.get(project, "Utility Station"),
                        "RotorPart": mesh("SM_Utility_Rotor", "Regions")},
                 comps={"BaseMesh": {"StaticMesh": mesh(mesh_name, "Regions")},
                        "DamageMesh": {"StaticMesh": mesh("SM_Utility_Damage", "Regions")},
                        "ScaffoldMesh": {"StaticMesh": mesh("SM_Utility_Scaffold", "Regions")},
                        "StatusMesh": {"StaticMesh": mesh("SM_Utility_StatusLamp", "Regions"), "Location": [260, -1500, 900]}})


def supply(m, resource, loc):
    return m.add("Supply_%s" % resource.replace(".", "_"), "SupplyContainer", (loc[0], loc[1], 0),
                 props={"ResourceId": resource, "DropOffName": "Supply container", "bAcceptsTruckDeliveries": False})


def inside_piles(m, pieces, count, seed, keep_out=None):
    """Piles strewn on the region's back streets, one in three across a road, the others on verges (none
    within 40 m of a harbour's basin)."""
    tiers = ["Minor", "Medium", "Major"]
    placed = 0
    i = 0
    roads = [p for p in pieces if abs(p[0][0] - p[1][0]) + abs(p[0][1] - p[1][1]) > 8000]
    while placed < count:
        a, b, dual, name = roads[i % len(roads)]
        t = 0.2 + 0.6 * ((i * 0.618 + seed * 0.13) % 1.0)
        x, y = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
        along_x = abs(a[1] - b[1]) < 1
        side = 1600 if (i % 2) else -1600
        loc = (x, y + side) if along_x else (x + side, y)
        i += 1
        if not (L.TILE_MIN[0] + 2000 < loc[0] < L.TILE_MAX[0] - 2000 and L.TILE_MIN[1] + 2000 < loc[1] < L.TILE_MAX[1] - 2000):
            continue
        if any(abs(loc[0] - q["Location"][0]) < 1500 and abs(loc[1] - q["Location"][1]) < 1500 for q in m.actors):
            continue
        if keep_out and keep_out[0][0] - 4000 < loc[0] < keep_out[1][0] + 4000 and keep_out[0][1] - 4000 < loc[1] < keep_out[1][1] + 4000:
            continue
        placed += 1
        m.pile_count += 1
        tier = tiers[placed % 3]
        m.add("WastePile_%s_%02d" % (m.prefix, placed), "WastePile", (loc[0], loc[1], 0), 90 if along_x else 0,
              props={"UnlocksRegionId": "None", "InsideRegionId": m.region_id, "Tier": tier,
                     "PileId": "%s.Pile.%02d" % (m.prefix, placed), "Seed": 1000 + placed})


def region_lighting(m):
    m.add("EditorSun", "DirectionalLight", (0, 0, 50000), 0, tags=["RegionEditorLighting"])
    m.add("EditorSky", "SkyLight", (0, 0, 40000), 0, tags=["RegionEditorLighting"])


# The harbour's basin floor lies this far below the quays, its water's surface this far.
BASIN_FLOOR_Z = -500
HARBOUR_SURFACE_Z = -100


def ground(m, tint=None, hole=None):
    """The map's ground slab, its top at 0; with a hole (min, max corners), four slabs round a sunken basin,
    and the map's own world floor laid below the basin so that a vehicle can drive into the water."""
    (tx0, ty0), (tx1, ty1) = L.TILE_MIN, L.TILE_MAX

    def slab(name, x0, y0, x1, y1, top=0):
        m.add(name, "StaticMeshActor", ((x0 + x1) / 2.0, (y0 + y1) / 2.0, top - 50), 0, scale=((x1 - x0) / 100.0, (y1 - y0) / 100.0, 1),
              tags=["Ground"], comps={"StaticMeshComponent0": {"StaticMesh": CUBE, "Materials": [GROUND_MATERIAL]}})

    if not hole:
        slab("Ground", tx0, ty0, tx1, ty1)
        return
    (hx0, hy0), (hx1, hy1) = hole
    slab("Ground", tx0, ty0, tx1, hy0)
    slab("Ground_North", tx0, hy1, tx1, ty1)
    slab("Ground_West", tx0, hy0, hx0, hy1)
    slab("Ground_East", hx1, hy0, tx1, hy1)
    slab("Ground_Basin", hx0, hy0, hx1, hy1, BASIN_FLOOR_Z)
    m.add("WorldFloor", "WorldFloor", ((tx0 + tx1) / 2.0, (ty0 + ty1) / 2.0, BASIN_FLOOR_Z - 500), 0,
          scale=(math.ceil((tx1 - tx0) / 5000.0) / 10.0, math.ceil((ty1 - ty0) / 5000.0) / 10.0, 1))


# ---- Lower Tipping --------------------------------------------------------------------------------------------

def existing_town_scenery(m):
    """What the town had before its streets: start, lay-by, lamps, trees, smoke, steam and the spaceport."""
    m.add("PlayerStart", "PlayerStart", (0, 0, 150))
    # The company's yard where the van starts: a concrete apron with its parking bays, the lane out to
    # Crawler Way, and a litter bin by the gate. Flat paint on the ground, nothing to drive into.
    flat = {"CollisionProfile": "NoCollision"}
    m.add("Yard_Apron", "StaticMeshActor", (500, 0, 0), 0, tags=["Yard"],
          comps={"StaticMeshComponent0": dict(StaticMesh=mesh("SM_Yard_Apron"), **flat)})
    m.add("Yard_Lane", "StaticMeshActor", (2600, 3750, 0), 0, tags=["Yard"],
          comps={"StaticMeshComponent0": dict(StaticMesh=mesh("SM_Yard_Lane"), **flat)})
    loose_bin(m, "Bin_YardGate", "FreeStanding", "MixedWaste", (1500, -1200), 0, YARD_PLACE)
    # The yard's own two wheelie bins, handles out towards the apron: the first a new driver sees.
    loose_bin(m, "Bin_Yard_1", "Wheelie", "MixedWaste", (900, -1000), 90, YARD_PLACE)
    loose_bin(m, "Bin_Yard_2", "Recycling", "Recycling", (1040, -1000), 90, YARD_PLACE)
    m.add("RestArea_HarbourRoad", "RestArea", (6000, -4000, 0), 90,
          props={"DisplayName": "Harbour Road Lay-by", "RestZoneHalfExtent": {"X": 1000, "Y": 2500, "Z": 300}})
    m.add("ChimneySmoke_HarbourCottage", "ChimneySmoke", (4200, -2600, 900))
    m.building("Cottage_Harbour", "SM_House_Cottage", (4200, -2300), 0, tags=["Cottage"])
    m.add("CoolingTowerSteam_PowerStation", "CoolingTowerSteam", (-60000, 45000, 11500))
    lamps = [("StreetLamp_HarbourRoad_1", (5200, -1500), 90), ("StreetLamp_HarbourRoad_2", (5200, -5500), 90),
             ("StreetLamp_YardGate", (-1800, 2600), 180), ("StreetLamp_Town_1", (1700, 5000), 0),
             ("StreetLamp_Town_2", (2000, -6500), 0), ("StreetLamp_Town_3", (-1800, -3600), 180)]
    # Clear of the lane out of the yard (x 2100 to 3100), of the apron's east edge the vans leave by and
    # of the grass between that edge and Crawler Way, which a new driver cuts across to reach the road.
    trees = [("Tree_Oak_1", "Oak", (1500, 2500), 0), ("Tree_Oak_2", "Oak", (-400, -4600), 40),
             ("Tree_Birch_3", "Birch", (800, 3800), 10), ("Tree_Oak_4", "Oak", (-1200, -2200), 75),
             ("Tree_Birch_5", "Birch", (-2400, -1800), 20), ("Tree_Oak_6", "Oak", (2600, -4300), 110),
             ("Tree_Birch_7", "Birch", (3900, -3300), 60), ("Tree_Oak_8", "Oak", (6800, -2000), 15),
             ("Tree_Birch_9", "Birch", (6900, -5800), 200), ("Tree_Pine_10", "Pine", (-5200, 3600), 0),
             ("Tree_Pine_11", "Pine", (-6000, 1200), 30), ("Tree_Oak_12", "Oak", (-4200, 4800), 140)]
    for name, p, yaw in lamps[:3]:
        m.add(name, "StreetLamp", (p[0], p[1], 0), yaw)
    # A tree's trunk and crown block a van within about 3 m, a lamp's post and base too: none may stand in
    # the lane out of the yard, on the apron the vans turn on or on the grass from its east edge to Crawler
    # Way and Launch Road.
    for name, p in [(t[0], t[2]) for t in trees] + [(l[0], l[1]) for l in lamps]:
        for (x0, y0, x1, y1) in ((2100, 1500, 3100, 6000), (-2300, -1500, 3300, 1500), (3300, 0, 7000, 6000)):
            assert not (x0 - 300 < p[0] < x1 + 300 and y0 - 300 < p[1] < y1 + 300), name + " stands in the yard's way out"
    for name, kind, p, yaw in trees:
        m.add(name, "StaticMeshActor", (p[0], p[1], 0), yaw, tags=["Tree"],
              comps={"StaticMeshComponent0": {"StaticMesh": "/Game/Environment/Trees/SM_Tree_%s.SM_Tree_%s" % (kind, kind)}})
    for name, p, yaw in lamps[3:]:
        m.add(name, "StreetLamp", (p[0], p[1], 0), yaw)
    m.add("Spaceport_Pad", "StaticMeshActor", (10000, 10000, 0), tags=["Spaceport"],
          comps={"StaticMeshComponent0": {"StaticMesh": "/Game/Environment/Spaceport/SM_Spaceport_Pad.SM_Spaceport_Pad"}})
    m.add("Spaceport_Rocket", "StaticMeshActor", (10000, 10000, 600), tags=["Spaceport"],
          comps={"StaticMeshComponent0": {"StaticMesh": "/Game/Environment/Spaceport/SM_Spaceport_Rocket.SM_Spaceport_Rocket"}})
    m.add("Spaceport_Crawler", "StaticMeshActor", (10000, -1000, 0), 90, tags=["Spaceport"],
          comps={"StaticMeshComponent0": {"StaticMesh": "/Game/Environment/Spaceport/SM_Spaceport_Crawler.SM_Spaceport_Crawler"}})
    # west of Launch Road, its 10 x 8 m building clear of the carriageway
    m.add("HaulageDestination_Spaceport", "HaulageDestination", (4800, 10000, 0), tags=["Spaceport"],
          props={"DestinationName": "Spaceport", "DestinationType": "Spaceport"})
    m.add("SpaceportLaunch_Doduduzado", "SpaceportLaunch", (10000, 10000, 0),
          props={"ClosedRoadStart": {"X": 6500, "Y": 6500, "Z": 0}, "ClosedRoadEnd": {"X": 6500, "Y": 13500, "Z": 0}},
          refs={"RocketActor": "Spaceport_Rocket", "CrawlerActor": "Spaceport_Crawler", "HaulDestination": "HaulageDestination_Spaceport"})
    m.add("ProjectProp_SpaceportMast", "ProjectProp", (12800, 12800, 600),
          props={"ProjectId": "MI.AutomatedLine", "BlinkPeriodSeconds": 2, "OnlineLightCandelas": 800},
          comps={"BaseMesh": {"StaticMesh": "/Game/Environment/Spaceport/SM_Spaceport_Mast.SM_Spaceport_Mast"},
                 "OnlineMesh": {"StaticMesh": "/Game/Environment/Spaceport/SM_Spaceport_MastBeacon.SM_Spaceport_MastBeacon",
                                "Location": [0, 0, 3000]},
                 "OnlineLight": {"Location": [0, 0, 3040]}})


def local_to_world(origin, yaw, p):
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    return (origin[0] + p[0] * c - p[1] * s, origin[1] + p[0] * s + p[1] * c)


def company_places(m, pieces):
    S = L.TOWN_SITES
    yard = S["TruckYard"]
    o, yaw = yard["Location"], yard["Yaw"]
    check_off_road(m, pieces, "TruckYard", o, (yard["Extent"][1], yard["Extent"][0]))
    # The depot stands in the yard's corner by Church Lane, its forecourt along the lane, past the bays the
    # parking lays out: the yard's hub answers F everywhere else in the yard.
    depot = petrol(m, pieces, "FuelDepot_TruckYard", local_to_world(o, yaw, (6000, 3500)), "Truck Yard Fuel Depot", ev=True)
    depot_actor = next(a for a in m.actors if a["Name"] == depot)
    depot_at, depot_yaw = depot_actor["Location"][:2], depot_actor.get("Rotation", [0, 0, 0])[1]
    # The forecourt's lamp, just past the west end of its pump area, in the lane between the pumps and the
    # EV bays: a van drawing up to the end of the pumps too briskly is fined for it. Its arm hangs over the
    # forecourt.
    m.add("StreetLamp_FuelDepot", "StreetLamp", local_to_world(depot_at, depot_yaw, (760, -1850)) + (0,), depot_yaw)
    # The yard's workshop answers F on the apron round its building (0.6 of the garage's 1800 x 2400 cm,
    # and 6 m about it): the rest of the yard, its entrance first, is the hub's.
    work = m.add("TruckYardWorkshop", "TruckYardWorkshop", local_to_world(o, yaw, (2240, -240)) + (0,), yaw,
                 comps={"GarageArea": {"Properties": {"BoxExtent": {"X": 1140, "Y": 1320, "Z": 1000}}}})
    m.add("TruckYard", "TruckYardBase", (o[0], o[1], 0), yaw, tags=["TruckYard"],
          refs={"FuelDepot": depot, "Workshop": work},
          comps={"YardArea": {"Properties": {"BoxExtent": {"X": yard["Extent"][0], "Y": yard["Extent"][1], "Z": yard["Extent"][2]}}}})
    sh = S["Showroom"]
    check_off_road(m, pieces, "Showroom", sh["Location"], (1400, 1400))
    m.add("VehicleShowroom_WheelieGood", "VehicleShowroom", sh["Location"] + (0,), sh["Yaw"], props={"ShowroomName": sh["Name"]})
    for i, (p, vtype) in enumerate(sh["Display"], 1):
        m.add("ShowroomDisplay_%d" % i, "ShowroomDisplayVehicle", p + (0,), sh["Yaw"], props={"VehicleType": vtype})
    pe = S["Petrol"]
    petrol(m, pieces, "PetrolStation_TippingPoint", pe["Location"], pe["Name"])
    ws = S["Workshop"]
    check_off_road(m, pieces, "Workshop", ws["Location"], (1900, 1900))
    m.add("MechanicWorkshop_ChurchLane", "MechanicWorkshop", ws["Location"] + (0,), ws["Yaw"], props={"GarageName": ws["Name"]})


GATE_ARM_CM = 1100
GATE_TRIGGER_EXTENT = {"X": 550, "Y": 300, "Z": 200}


def waste_centre(m, pieces, gate, name, facilities=None, plain_dropoffs=True):
    """Gate and weighbridge on the road, the drop-offs behind; the entrance faces the road at gate[1] - 2500."""
    gx, gy = gate
    prefix = "WasteCentre_%s" % m.prefix
    m.add(prefix + "_Gate", "WasteCenterGate", (gx + 2500, gy, 0), 90, props={"GateName": name, "bShowEndRest": False})
    # the deck lies along the way in, the barriers across it
    m.add(prefix + "_Checkpoint", "WeighbridgeCheckpoint", (gx, gy - 800, 0), 0,
          props={"CheckpointName": "%s Weighbridge" % name}, refs={"ControlledGate": prefix + "_Entry"})
    for gate, lane_y, yaw, props, refs in (
            ("_Entry", gy - 800, 90, {"GateName": "%s Entrance" % name}, {"AssociatedWeighbridge": prefix + "_Checkpoint"}),
            ("_Exit", gy + 800, 270, {"GateName": "%s Exit" % name, "bIsExitGate": True}, None)):
        # the hinge stands at the lane's kerb, the arm across the lane; the triggers lie before and after the
        # barrier on the lane (6 m before it, 7 m past it)
        side = -1 if yaw == 90 else 1
        props = dict(props, ArmLengthCm=GATE_ARM_CM)
        comps = {"EntryTrigger": {"Location": [GATE_ARM_CM / 2, 600, 150], "Properties": {"BoxExtent": GATE_TRIGGER_EXTENT}},
                 "ExitTrigger": {"Location": [GATE_ARM_CM / 2, -700, 150], "Properties": {"BoxExtent": GATE_TRIGGER_EXTENT}}}
        m.add(prefix + gate, "AccessGate", (gx + 1500, lane_y + side * GATE_ARM_CM / 2, 0), yaw, props=props, refs=refs, comps=comps)
    names = []
    if plain_dropoffs:
        bays = [("General Waste", ["MixedWaste"], (5500, -3500)), ("Mixed Recycling", ["Recycling", "Cardboard"], (5500, 3500)),
                ("Glass & Metal", ["Glass", "Metal"], (10500, -3500)), ("Garden & Food", ["GreenWaste", "FoodWaste"], (10500, 3500))]
        for i, (label, types, off) in enumerate(bays, 1):
            n = m.add("%s_DropOff_%d" % (prefix, i), "WasteDropOffPointBase", (gx + off[0], gy + off[1], 0), 0,
                      props={"DropOffName": "%s - %s" % (name, label), "AcceptedWasteTypes": types, "bHaulableContainer": True,
                             "bRequiresWeighBridge": True})
            names.append(n)
        # the yard's concrete with each bay's box painted round its container, and each bay's sign board
        # behind it (flat paint and a board on posts, nothing to drive into)
        flat = {"CollisionProfile": "NoCollision"}
        m.add(prefix + "_Yard", "StaticMeshActor", (gx + 8000, gy, 0), 0, tags=["WasteCentreYard"],
              comps={"StaticMeshComponent0": dict(StaticMesh=mesh("SM_WasteCentre_Yard", "Sites"), **flat)})
        for i, (label, types, off) in enumerate(bays, 1):
            m.add("%s_DropOffSign_%d" % (prefix, i), "StaticMeshActor", (gx + off[0] + 700, gy + off[1] + (500 if off[1] > 0 else -500), 0), 0,
                  tags=["DropOffSign"], comps={"StaticMeshComponent0": dict(StaticMesh=mesh("SM_DropOff_Sign", "Sites"), **flat)})
        # the raised tipping bay behind the first container: the container lies 10 m ahead of it, 3 m lower
        m.add("SM_DropOffBay_Raised_%s" % m.prefix, "StaticMeshActor", (gx + 4500, gy - 3500, 300), 0, tags=["UpperBay"],
              comps={"StaticMeshComponent0": {"StaticMesh": mesh("SM_DropOffBay_Raised", "Sites")}})
    for fid, loc, yaw in facilities or []:
        names.append(facility(m, pieces, fid, loc, yaw))
        m.behind_gates.add(names[-1])
    return names


# What the drive-over transfer station's bay takes: the household and recycling streams a round brings in.
TRANSFER_STATION_TYPES = ["MixedWaste", "Recycling", "Cardboard", "Plastic", "Glass", "Metal", "GreenWaste", "FoodWaste"]


def waste_sites(m, pieces):
    S = L.TOWN_SITES
    facilities = [facility(m, pieces, fid, loc, yaw) for fid, loc, yaw in S["Facilities"]]
    wc = S["WasteCentre"]
    centre_dropoffs = waste_centre(m, pieces, wc["Gate"], wc["Name"])
    # drive-over transfer station on Tip Road
    ts = S["TransferStation"]
    m.add("TransferStation_TipRoad", "WasteWeighbridge", (ts[0], ts[1], 0), 90, props={"SiteName": "Tip Road Transfer Station"})
    # its tipping bay beside the road just past the deck, so a van sent to the station crosses the deck on the
    # way in; a load that missed the deck is tipped here. It stands within fast travel's grouping distance
    # of the waste centre's first bay, so the trip list keeps one "Waste Centre" for the two sites.
    bay = (ts[0] + 1500, ts[1] + 1500)
    check_off_road(m, pieces, "TransferStation_TipRoad_Bay", bay, (600, 400))
    m.add("TransferStation_TipRoad_Bay", "WasteDropOffPointBase", (bay[0], bay[1], 0), 90,
          props={"DropOffName": "Tip Road Transfer Station", "AcceptedWasteTypes": TRANSFER_STATION_TYPES,
                 "bHaulableContainer": False})
    sy = S["Scrapyard"]
    check_off_road(m, pieces, "Scrapyard", (sy[0] + 5000, sy[1]), (5000, 3500))
    m.add("Scrapyard_LowerTipping", "Scrapyard", (sy[0], sy[1], 0), 0, props={"SiteName": "Lower Tipping Scrapyard"})
    bs = S["BuildingSite"]
    m.building("BuildingSite_Frame", "SM_BuildingSite", (bs[0] - 2500, bs[1]), 0, tags=["BuildingSite"])
    for i in range(3):
        m.add("Skip_BuildingSite_%d" % (i + 1), "SkipContainer", (bs[0] + 200, bs[1] - 2600 + i * 2600, 0), 0,
              props={"DropOffName": "Rubble Skip %d" % (i + 1), "InitialFillPercent": 20 * i})
    lf = S["Landfill"]
    check_off_road(m, pieces, "Landfill", lf, (5500, 9500))
    m.add("Landfill_TipHill", "LandfillSite", (lf[0], lf[1], 0), 90, props={"DestinationName": "Tip Hill Landfill"})
    tx = S["Textiles"]
    check_off_road(m, pieces, "TextileFactory", tx, (1000, 1000))
    m.add("TextileFactory_Moorside", "TextileFactory", (tx[0], tx[1], 0), 0)
    # two haulers parked behind the waste centre; their jobs come from the logistics dispatch
    gx, gy = wc["Gate"]
    haulers = [m.add("WasteHauler_%d" % (i + 1), "LogisticsVehicleBase", (gx + 14000, gy - 2000 + 4000 * i, 0), 0,
                     props={"VehicleName": "Waste Hauler %d" % (i + 1)}) for i in range(2)]
    logistics(m, (gx + 14000, gy + 6000), centre_dropoffs, haulers, facilities[0])


def logistics(m, loc, dropoffs, haulers, destination):
    """The logistics dispatch of the town: the waste centre's full containers go to the first facility."""
    m.add("LogisticsDispatch_%s" % m.prefix, "LogisticsDispatchSetup", (loc[0], loc[1], 0), 0,
          refs={"DropOffs": dropoffs, "Haulers": haulers, "DefaultDestination": destination})


def haulage_destinations(m, pieces):
    """The places full containers are hauled to, each run by a business of the town."""
    for name, kind, loc, business in L.TOWN_HAULAGE_DESTINATIONS:
        check_off_road(m, pieces, "HaulageDestination", loc, (1000, 1000))
        m.add("HaulageDestination_%s" % kind, "HaulageDestination", (loc[0], loc[1], 0),
              props={"DestinationName": name, "DestinationType": kind, "BusinessName": business})


def dispatch(m, pieces):
    """The production chain's dispatch bays of the map and the depot that buys their goods."""
    D = L.DISPATCH.get(m.region_id)
    if not D:
        return
    for bay_id, name, loc, yaw in D["Bays"]:
        check_off_road(m, pieces, bay_id, loc, (820, 380))
        m.add("ShipmentBay_%s" % bay_id.replace(".", "_"), "ProductShipmentBay", (loc[0], loc[1], 0), yaw,
              props={"BayId": bay_id, "BayName": name})
    check_off_road(m, pieces, "ProductBuyer", D["Depot"], (900, 900))
    m.add("ProductBuyer_%s" % m.prefix, "ProductBuyer", (D["Depot"][0], D["Depot"][1], 0))


# The roadside billboards of the town, each beside the road nearest the site it advertises: (kind, waste
# type, the site, how far along the road from the site's nearest point, clear of its way in).
_WC = L.TOWN_SITES["WasteCentre"]["Gate"]
TOWN_BILLBOARDS = [
    ("WasteSite", "MixedWaste", (_WC[0] + 5500, _WC[1] - 3500), 0),
    ("WasteSite", "Recycling", L.TOWN_SITES["Facilities"][1][1], 0),
    ("WasteSite", "Glass", L.TOWN_SITES["Facilities"][5][1], 0),
    ("PetrolStation", None, L.TOWN_SITES["Petrol"]["Location"], 4000),
    ("RestStop", None, (6000, -4000), 0),
    ("TruckYard", None, L.TOWN_SITES["TruckYard"]["Location"], 7500),
    ("Workshop", None, L.TOWN_SITES["Workshop"]["Location"], 0),
    ("Showroom", None, L.TOWN_SITES["Showroom"]["Location"], 0),
]


def nearest_road_point(pieces, p):
    best = None
    for a, b, dual, _ in pieces:
        ax, ay, bx, by = a[0], a[1], b[0], b[1]
        dx, dy = bx - ax, by - ay
        ln = dx * dx + dy * dy
        t = 0.0 if ln == 0 else max(0.0, min(1.0, ((p[0] - ax) * dx + (p[1] - ay) * dy) / ln))
        q = (ax + dx * t, ay + dy * t)
        d = (q[0] - p[0]) ** 2 + (q[1] - p[1]) ** 2
        if best is None or d < best[0]:
            best = (d, q, (dx, dy), DUAL_HALF_WIDTH if dual else ROAD_HALF_WIDTH)
    return best


def billboards(m, pieces):
    """Three-sided billboards on the verge beside the road nearest each site, the board across the road."""
    for i, (kind, waste, site, along) in enumerate(TOWN_BILLBOARDS, 1):
        _, q, (dx, dy), hw = nearest_road_point(pieces, site)
        ln = math.hypot(dx, dy) or 1.0
        ux, uy = dx / ln, dy / ln
        # the verge on the site's side, stepping along the road until the spot is clear of every road
        side = 1.0 if (site[0] - q[0]) * -uy + (site[1] - q[1]) * ux >= 0 else -1.0
        nx, ny = -uy * side, ux * side
        for step in (along, along + 1500, along - 1500, along + 3000, along - 3000):
            spot = (r1(q[0] + nx * (hw + 500) + ux * step), r1(q[1] + ny * (hw + 500) + uy * step))
            if not any(on_road(pieces, (spot[0] + ox, spot[1] + oy), 50) for ox in (-260, 260) for oy in (-260, 260)):
                break
        else:
            raise SystemExit("%s: no verge for billboard %d" % (m.region_id, i))
        props = {"Kind": kind}
        if waste:
            props["WasteType"] = waste
        m.add("TriBillboard_%s_%d" % (m.prefix, i), "TriBillboard", (spot[0], spot[1], 0),
              r1(math.degrees(math.atan2(uy, ux))), props=props)


def build_town():
    T = L.TOWN
    m = Map(T["RegionId"], T["Prefix"])
    ground(m)
    existing_town_scenery(m)
    pieces = place_roads(m, T["Streets"])
    for pid, p in T["BorderPiles"]:
        m.pile_count += 1
        # lying across the road: the pile's 60 m length runs along X, the road along Y
        m.add("WastePile_Border_%d" % m.pile_count, "WastePile", (p[0], p[1], 0), 0,
              props={"UnlocksRegionId": "UrbanDecayDistrict", "Tier": "Border", "PileId": pid, "Seed": 7 + m.pile_count})
    # Traffic keeps off the stretch of Station Road the border piles close, instead of queueing at them.
    m.add("TrafficExclusion_StationRoadBorder", "TrafficExclusionZone", (-10000, -48500, 0), scale=(2.5, 6, 1))
    company_places(m, pieces)
    waste_sites(m, pieces)
    haulage_destinations(m, pieces)
    dispatch(m, pieces)
    billboards(m, pieces)
    homes(m, pieces, T["Streets"], T["Houses"], T["Flats"], T["Businesses"])
    lawns(m, pieces, T)
    pavements(m, pieces)
    townspeople(m, pieces)
    hedges(m, m.plots)
    placed_props(m)
    for kind, spots in (("FreeStanding", T["StreetBins"]), ("CommercialWheelie", T["CommercialBins"])):
        for p in spots:
            m.bin_count += 1
            loose_bin(m, "Bin_%s_%03d" % (m.prefix, m.bin_count), kind, "MixedWaste", p, 0, nearest_street(T["Streets"], p))
    for i, (p, yaw, deco) in enumerate(T["Litter"], 1):
        litter(m, p, yaw, deco, 100 + i)
    for i, (kind, p) in enumerate(T["Scrap"], 1):
        m.add("Scrap_%s_%02d" % (m.prefix, i), "ScrapItem", (p[0], p[1], REST_Z["ScrapItem"]), i * 50, props={"ScrapType": kind})
    golden_bins(m, T["GoldenBins"])
    production_factories(m, pieces)
    check_reach(m, pieces)
    check_carriageways(m, pieces)
    return m, pieces


# ---- the regions ----------------------------------------------------------------------------------------------

def golden_spots(pieces, n, seed):
    """Hidden spots: verges beside the region's roads, spread along them."""
    spots = []
    roads = [p for p in pieces if abs(p[0][0] - p[1][0]) + abs(p[0][1] - p[1][1]) > 8000]
    i = 0
    while len(spots) < n:
        a, b, dual, _ = roads[(i * 3 + seed) % len(roads)]
        t = 0.1 + 0.8 * ((i * 0.382 + seed * 0.07) % 1.0)
        x, y = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
        along_x = abs(a[1] - b[1]) < 1
        off = 1300 if i % 2 else -1300
        p = (round(x), round(y + off)) if along_x else (round(x + off), round(y))
        i += 1
        if all(abs(p[0] - q[0]) + abs(p[1] - q[1]) > 3000 for q in spots):
            spots.append(p)
    return spots


# The lift bridge's span and the road on it (the bridge's own defaults).
BRIDGE_SPAN_HALF_CM = 4500
BOAT_HULLS = {"SM_Boat_Tug": ((-900, -300, -150), (900, 300, 250)), "SM_Boat_Ferry": ((-2000, -600, -200), (2000, 600, 500)),
              "SM_Boat_Pilot": ((-700, -220, -100), (700, 220, 200)), "SM_Boat_Dredger": ((-1600, -500, -200), (1600, 500, 300))}
# Where a boat's wheelhouse stands on its hull.
BOAT_CABINS = {"SM_Boat_Tug": (-200, 0, 250), "SM_Boat_Ferry": (600, 0, 500)}


def harbour(m, pieces, spec):
    """The harbour's water with its quays' rescue spots, surf and lapping, the lift bridge and the boats."""
    (x0, y0), (x1, y1) = spec["Basin"]
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    hx, hy = (x1 - x0) / 2.0, (y1 - y0) / 2.0
    bx, by = spec["Bridge"]
    # the basin south of the bridge is calmer than the open water north of it
    south = [[-hx, -hy], [hx, -hy], [hx, by - cy], [-hx, by - cy]]
    north = [[-hx, by - cy], [hx, by - cy], [hx, hy], [-hx, hy]]
    quay = 700
    rescue = [{"Rotation": {"X": 0, "Y": 0, "Z": 0, "W": 1}, "Translation": dict(zip("XYZ", vec(side * (hx + quay), y, 30 - HARBOUR_SURFACE_Z))),
               "Scale3D": {"X": 1, "Y": 1, "Z": 1}} for side in (-1, 1) for y in (-hy + 3000, by - cy - 2500, hy - 3000)]
    surf = [vec(side * hx, y, 0) for side in (-1, 1) for y in range(int(-hy) + 2000, int(hy), 6000)]
    ambient = [vec(side * (hx - 200), y, 0) for side in (-1, 1) for y in (-hy / 2, hy / 2)]
    m.add("HarbourWater_PA", "HarbourWater", (cx, cy, HARBOUR_SURFACE_Z),
          props={"Areas": [{"Name": "InnerBasin", "Outline": [{"X": r1(p[0]), "Y": r1(p[1])} for p in south], "WaveScale": 0.6},
                           {"Name": "OuterHarbour", "Outline": [{"X": r1(p[0]), "Y": r1(p[1])} for p in north], "WaveScale": 1.2}],
                 "RescueSpots": rescue, "SurfPoints": [{"X": p[0], "Y": p[1], "Z": p[2]} for p in surf],
                 "AmbientPoints": [{"X": p[0], "Y": p[1], "Z": p[2]} for p in ambient]})
    m.add("LiftBridge_BasculeRoad", "LiftBridge", (bx, by, 0), props={"SpanHalfLengthCm": BRIDGE_SPAN_HALF_CM})
    for name, mode, loc, yaw, hull, points, project in spec["Boats"]:
        props = {"Mode": mode, "HullMesh": "/Game/Environment/Port/Boats/%s.%s" % (hull, hull)}
        if hull in BOAT_CABINS:
            # the wheelhouse floats with the hull
            props["Parts"] = [{"Mesh": "/Game/Environment/Port/Boats/SM_Boat_Cabin.SM_Boat_Cabin",
                               "Offset": {"Rotation": {"X": 0, "Y": 0, "Z": 0, "W": 1},
                                          "Translation": dict(zip("XYZ", vec(*BOAT_CABINS[hull]))), "Scale3D": {"X": 1, "Y": 1, "Z": 1}}}]
        refs = None
        if points:
            # the actor's yaw turns the path with it: the points are given along the map's axes
            c, s_ = math.cos(math.radians(-yaw)), math.sin(math.radians(-yaw))
            props["PathPoints"] = [{"X": r1(px * c - py * s_), "Y": r1(px * s_ + py * c), "Z": 0} for px, py in points]
        if project:
            props["RequiredProjectId"] = project
        if mode == "PingPong" and not project:
            # its path runs under the bridge
            props["BridgeCrossDistanceCm"] = r1(by - loc[1])
            refs = {"Bridge": "LiftBridge_BasculeRoad"}
        m.add(name, "HarbourBoat", (loc[0], loc[1], HARBOUR_SURFACE_Z), yaw, props=props, refs=refs)


def build_region(region_id):
    R = L.REGIONS[region_id]
    m = Map(region_id, R["Prefix"])
    ground(m, hole=R["Harbour"]["Basin"] if "Harbour" in R else None)
    region_lighting(m)
    pieces = place_roads(m, R["Streets"])
    loc, station = R["Petrol"]
    petrol(m, pieces, "PetrolStation_%s" % m.prefix, loc, station)
    for fid, p, yaw in R["Facilities"]:
        facility(m, pieces, fid, p, yaw)
    if "WasteCentre" in R:
        wc = R["WasteCentre"]
        waste_centre(m, pieces, wc["Gate"], wc["Name"], wc["Facilities"], plain_dropoffs=False)
    if "Rail" in R:
        # the 745 m track runs along X from +600 m to -145 m of the site; where the east road crosses it, a level crossing
        rx, ry = R["Rail"]
        crossings = [r1(60000 - (16734 - rx))] if rx - 14500 < 16734 < rx + 60000 else []
        m.add("RailFreightTerminal_VivaraRaverari", "RailFreightTerminal", (rx, ry, 0), 0,
              props={"LevelCrossingDistances": crossings})
    if "HotZone" in R:
        hz = R["HotZone"]
        gx, gy = hz["Gate"]
        m.add("HotZone_Gate", "AccessGate", (gx, gy, 0), 90, props={"GateName": "Hot Zone Gate"})
        m.add("DeconStation_HotZone", "DeconStation", (gx, gy + 3000, 0), 90)
        for fid, p, yaw in hz["Facilities"]:
            facility(m, pieces, fid, p, yaw)
        for i, p in enumerate(hz["Zones"], 1):
            m.add("ContaminationZone_%d" % i, "ContaminationZone", (p[0], p[1], 0),
                  props={"RevealProjectId": "RZ.SensorGrid", "RadiusCm": 1200 + 200 * i})
    if "Spaceport" in R:
        sp = R["Spaceport"]
        m.add("Spaceport_Gate", "AccessGate", (sp["Gate"][0], sp["Gate"][1], 0), 90, props={"GateName": "Spaceport Gate"})
        facility(m, pieces, *sp["Facility"])
    for project, p, mesh_name in R["Utilities"]:
        utility(m, pieces, project, p, mesh_name)
    if "Harbour" in R:
        harbour(m, pieces, R["Harbour"])
    for project, p in R["Restoration"]:
        check_off_road(m, pieces, project, p, (1500, 1500))
        m.add("RestorationSite_%s" % project.replace(".", "_"), "RegionRestorationSite", (p[0], p[1], 0),
              props={"ProjectId": project}, comps={"SiteMesh": {"StaticMesh": mesh("SM_RestorationSite", "Regions")}})
    for resource, (rid, p) in L.SUPPLY_CONTAINERS.items():
        if rid == region_id:
            supply(m, resource, p)
    dispatch(m, pieces)
    inside_piles(m, pieces, R["Piles"], len(region_id), R["Harbour"]["Basin"] if "Harbour" in R else None)
    homes(m, pieces, R["Streets"], R["Houses"], R["Flats"], R["Businesses"])
    pavements(m, pieces)
    hedges(m, m.plots)
    for i, (a, b, dual, _) in enumerate(pieces[:4], 1):
        litter(m, ((a[0] + b[0]) / 2 + (0 if abs(a[1] - b[1]) < 1 else 1300), (a[1] + b[1]) / 2 + (1300 if abs(a[1] - b[1]) < 1 else 0)),
               0 if abs(a[1] - b[1]) > 1 else 90, i % 2 == 0, 200 + i)
    golden_bins(m, golden_spots(pieces, 10, len(region_id)))
    production_factories(m, pieces)
    rebuild_sites(m, pieces)
    check_reach(m, pieces)
    check_carriageways(m, pieces)
    return m, pieces


# ---- the manifest of the town's meshes ------------------------------------------------------------------------

def box(mn, mx):
    return {"Min": list(mn), "Max": list(mx)}


def manifest():
    M = {}

    def add(path, mn, mx, shapes=None, sockets=None, collision=True, slots=None):
        e = {"Bounds": box(mn, mx)}
        if slots:
            e["MaterialSlots"] = list(slots)
        if not collision:
            e["Collision"] = box((0, 0, 0), (0, 0, 0))
        elif collision is not True:
            e["Collision"] = box(*collision)
        if shapes:
            e["Shapes"] = shapes
        if sockets:
            e["Sockets"] = sockets
        M[path] = e

    def sock(name, loc):
        return {"Name": name, "Location": list(loc)}

    # roads: X runs along the road in 1 m, Y across it (the width the litter and winter-road rules read)
    add(mesh("SM_Road_Path", "Roads"), (0, -500, 0), (100, 500, 4), collision=False)
    add(mesh("SM_Road_Path_Dual", "Roads"), (0, -950, 0), (100, 950, 4), collision=False)
    for kind in ("Junction", "CrossRoad", "Roundabout"):
        add(mesh("SM_Road_%s" % kind, "Roads"), (-600, -600, 0), (600, 600, 5), collision=False)
        add(mesh("SM_Road_%s_Dual" % kind, "Roads"), (-1000, -1000, 0), (1000, 1000, 5), collision=False)
    # the yard the van starts in: its apron and the lane to the road, flat on the ground
    add(mesh("SM_Yard_Apron"), (-1800, -1500, 0), (2800, 1500, 1), collision=False)
    add(mesh("SM_Yard_Lane"), (-500, -2250, 0), (500, 2250, 1), collision=False)
    # buildings drawn as boxes
    add(mesh("SM_House"), (-400, -450, 0), (400, 450, 750),
        shapes=[{"Shape": "Cube", "Min": [-400, -450, 0], "Max": [400, 450, 500]},
                {"Shape": "Cone", "Min": [-420, -470, 500], "Max": [420, 470, 750]}])
    for name, (mn, mx) in HOUSE_BOUNDS.items():
        roof = mx[2] - 250
        add(mesh(name, "Houses"), mn, mx,
            shapes=[{"Shape": "Cube", "Min": list(mn), "Max": [mx[0], mx[1], roof]},
                    {"Shape": "Cone", "Min": [mn[0] - 20, mn[1] - 20, roof], "Max": [mx[0] + 20, mx[1] + 20, mx[2]]}])
    # the bin store: open on its +X face, which faces the road
    add(mesh("SM_BinStore"), (-60, -120, 0), (60, 120, 130))
    add(mesh("SM_Flats"), (-700, -1200, 0), (700, 1200, 1800))
    add(mesh("SM_Shop"), (-450, -550, 0), (450, 550, 550))
    add(mesh("SM_Flats", "Houses"), (-700, -1200, 0), (700, 1200, 1800))
    add(mesh("SM_Shop", "Houses"), (-450, -550, 0), (450, 550, 550))
    for name in LANDMARK_SHOPS:
        add(mesh(name, "Houses"), (-450, -550, 0), (450, 550, 550))
    add(mesh("SM_Office"), (-450, -600, 0), (450, 600, 1200))
    # a lawn's turf, 1 m square and scaled to the lawn, and the water tower on its column
    add(mesh("SM_Grass_Lawn"), (-50, -50, -2), (50, 50, 1), slots=["Grass"],
        shapes=[{"Shape": "Cube", "Min": [-50, -50, -2], "Max": [50, 50, 1], "Slot": "Grass"}])
    add(mesh("SM_WaterTower"), (-400, -400, 0), (400, 400, 3000), slots=["Steel", "Concrete"],
        collision=((-400, -400, 0), (400, 400, 3000)),
        shapes=[{"Shape": "Cylinder", "Min": [-60, -60, 0], "Max": [60, 60, 2000], "Slot": "Steel"},
                {"Shape": "Cylinder", "Min": [-400, -400, 2000], "Max": [400, 400, 2800], "Slot": "Steel"},
                {"Shape": "Cone", "Min": [-420, -420, 2800], "Max": [420, 420, 3000], "Slot": "Concrete"}])
    add(mesh("SM_BuildingSite"), (-1000, -1500, 0), (1000, 1500, 900))
    # repeated scenery, 1 m pieces scaled along their run
    add(mesh("SM_Pavement"), (-50, -50, 0), (50, 50, 12), collision=False)
    add(mesh("SM_Pavement_Kerb"), (-50, -50, 0), (50, 50, KERB_CM))
    add(mesh("SM_GardenHedge"), (-50, -50, 0), (50, 50, 120))
    # one shrub of a hedge (drawn at 2.6 x 2.6 x 0.95)
    add("/Game/Meshes/Trees/scene/StaticMeshes/SM_Tree.SM_Tree", (-22, -22, 0), (22, 22, 130), collision=False,
        shapes=[{"Shape": "Sphere", "Min": [-22, -22, 0], "Max": [22, 22, 130]}])
    # the simple shrubs the graphics options swap a hedge's shrubs for
    for i in (1, 2):
        add("/Game/Meshes/Trees/Simple/SM_HedgeShrubSimple_0%d.SM_HedgeShrubSimple_0%d" % (i, i), (-22, -22, 0), (22, 22, 120), collision=False,
            shapes=[{"Shape": "Sphere", "Min": [-22, -22, 0], "Max": [22, 22, 120]}])
    # drop-off containers: the door and the fill heap hang on sockets
    add("/Game/Meshes/SM_Container.SM_Container", (-150, -120, 0), (150, 120, 120),
        sockets=[sock("RearDoor", (-150, 0, 60)), sock("FillBase", (0, 0, 15))])
    add("/Game/Meshes/IndustrialContainer/SM_IndustrialContainer_Body.SM_IndustrialContainer_Body", (-300, -125, 0), (300, 125, 260),
        sockets=[sock("RearDoor", (-300, 0, 130)), sock("FillBase", (0, 0, 20)), sock("Tarp", (0, 0, 260))])
    add("/Game/Meshes/IndustrialContainer/SM_IndustrialContainer_Door.SM_IndustrialContainer_Door", (-5, -125, 0), (5, 125, 250))
    add("/Game/Meshes/IndustrialContainer/SM_IndustrialContainer_Fill.SM_IndustrialContainer_Fill", (-290, -115, 0), (290, 115, 200),
        collision=False)
    add("/Game/Meshes/IndustrialContainer/SM_IndustrialContainer_Tarp.SM_IndustrialContainer_Tarp", (-300, -125, 0), (300, 125, 10),
        collision=False)
    # the raised tipping deck: its front edge at X 700, 3 m up
    add(mesh("SM_DropOffBay_Raised", "Sites"), (-700, -500, -300), (700, 500, 0))
    # the waste centre's concrete yard under its four drop-offs (bays 5 m either side of its centre, 3.5 m
    # off its middle line) and the sign board of each bay
    add(mesh("SM_WasteCentre_Yard", "Sites"), (-5000, -6000, 0), (5000, 6000, 1), collision=False)
    add(mesh("SM_DropOff_Sign", "Sites"), (-30, -200, 0), (30, 200, 350), collision=False)
    # the workshop building (the truck yard's workshop uses it at 0.6) and the charging posts of a petrol
    # station's EV lane, along the lane's far side
    add(mesh("SM_MechanicWorkshop_V2", "Sites/MechanicShop"), (-900, -1200, 0), (900, 1200, 600))
    add(mesh("SM_PetrolStation_EVBays", "Sites/PetrolStation"), (1850, -1500, 0), (1950, 1300, 250))
    # the forecourt under them: asphalt from the street's edge (across the dropped kerb) over the pump area
    # with its lane lines, and the green EV lane beside it (a slab as thin as a lawn's turf, its top just
    # above the ground's, driven over)
    far = PUMP_AREA_HALF[0] + FORECOURT_FAR_CM
    hx, hy = PUMP_AREA_HALF
    near = hx + FORECOURT_GAP_CM + 300
    lines = [(-hx, -hx + 15), (-480, -470), (470, 480), (hx - 15, hx)]
    add(mesh("SM_PetrolStation_Forecourt", "Sites/PetrolStation"), (-near, -hy, -2), (far, hy, 2),
        slots=["Asphalt", "White", "Green"],
        shapes=[{"Shape": "Cube", "Min": [-near, -hy, -2], "Max": [far, hy, 1], "Slot": "Asphalt"}] +
               [{"Shape": "Cube", "Min": [x0, -hy, 1], "Max": [x1, hy, 2], "Slot": "White"} for x0, x1 in lines] +
               [{"Shape": "Cube", "Min": [1160, -1600, 1], "Max": [1840, 1400, 2], "Slot": "Green"}])
    # a pump island: its kerb, two pumps and the canopy's two posts; the canopy's roof over both islands
    add(mesh("SM_PetrolStation_PumpIsland", "Sites/PetrolStation"), (-60, -520, 0), (60, 520, 470),
        slots=["Concrete", "Red", "White", "Steel"],
        shapes=[{"Shape": "Cube", "Min": [-60, -520, 0], "Max": [60, 520, 18], "Slot": "Concrete"},
                {"Shape": "Cube", "Min": [-40, 140, 18], "Max": [40, 300, 170], "Slot": "Red"},
                {"Shape": "Cube", "Min": [-40, -300, 18], "Max": [40, -140, 170], "Slot": "Red"},
                {"Shape": "Cube", "Min": [-42, 140, 170], "Max": [42, 300, 190], "Slot": "White"},
                {"Shape": "Cube", "Min": [-42, -300, 170], "Max": [42, -140, 190], "Slot": "White"},
                {"Shape": "Cylinder", "Min": [-14, 470, 18], "Max": [14, 498, 470], "Slot": "Steel"},
                {"Shape": "Cylinder", "Min": [-14, -498, 18], "Max": [14, -470, 470], "Slot": "Steel"}])
    add(mesh("SM_PetrolStation_Canopy", "Sites/PetrolStation"), (-800, -900, 470), (800, 900, 540),
        slots=["White", "Red"],
        shapes=[{"Shape": "Cube", "Min": [-800, -900, 490], "Max": [800, 900, 540], "Slot": "White"},
                {"Shape": "Cube", "Min": [-810, -910, 470], "Max": [810, 910, 490], "Slot": "Red"}])
    # the placeholder building of a waste facility without a mesh of its own (drawn at 0.15: 6 m square, 2.25 m high)
    add("/Game/Meshes/Houses/Factory.Factory", (-2000, -2000, 0), (2000, 2000, 1500))
    # utility stations: the container delivery point, the turning parts and the lamps of each
    stations = {
        "SM_Utility_PumpingStation": (2, 4), "SM_Utility_PowerStation": (1, 6), "SM_Utility_AshcombePower": (3, 6),
        "SM_Utility_HarbourCranes": (3, 4), "SM_Utility_Breakwater": (0, 6), "SM_Utility_SensorGrid": (4, 4),
        "SM_Utility_ContainmentLab": (1, 4), "SM_Utility_MegaFoundry": (2, 8), "SM_Utility_AutomatedLine": (4, 6),
    }
    for name, (rotors, lights) in stations.items():
        s = [sock("Deliver", (1500, -900, 100))]
        s += [sock("Rotor_%d" % i, (-1000 + 500 * i, 0, 1600)) for i in range(1, rotors + 1)]
        s += [sock("Light_%d" % i, (-2000 + 4000 * (i % 2), -1800 + 600 * (i // 2), 1000)) for i in range(lights)]
        # the building stands behind X 200; the apron in front of it, with the delivery point, is open ground
        add(mesh(name, "Regions"), (-2000, -2000, 0), (2000, 2000, 2000), sockets=s,
            shapes=[{"Shape": "Cube", "Min": [-2000, -2000, 0], "Max": [200, 2000, 2000]},
                    {"Shape": "Cube", "Min": [200, -2000, 0], "Max": [2000, 2000, 5]}],
            collision=((-2000, -2000, 0), (200, 2000, 2000)))
    # a station's parts by stage: rubble before it is repaired, the scaffold, the lamp and a turning rotor
    add(mesh("SM_Utility_Damage", "Regions"), (-1900, -1900, 2000), (150, 1900, 2300),
        shapes=[{"Shape": "Cone", "Min": [-1900, -1900, 2000], "Max": [150, 1900, 2300]}])
    add(mesh("SM_Utility_Scaffold", "Regions"), (200, -1900, 0), (350, 1900, 1800))
    add(mesh("SM_Utility_StatusLamp", "Regions"), (-40, -40, 0), (40, 40, 80), shapes=[{"Shape": "Sphere", "Min": [-40, -40, 0], "Max": [40, 40, 80]}],
        collision=False)
    add(mesh("SM_Utility_Rotor", "Regions"), (-300, -30, -30), (300, 30, 30), collision=False)
    add(mesh("SM_RestorationSite", "Regions"), (-1500, -1500, 0), (1500, 1500, 600))
    rail_and_hot_zone_meshes(add, sock)
    port_meshes(add)
    return {"Meshes": M}


def port_meshes(add):
    """The lift bridge (X along the road, its deck's top at 0) and the harbour's boats (X bow to stern)."""
    lb = "/Game/Environment/Port/LiftBridge/%s.%s"
    h = BRIDGE_SPAN_HALF_CM
    add(lb % ("SM_Port_LiftBridge_Span", "SM_Port_LiftBridge_Span"), (-h, -700, -150), (h, 700, 0))
    # two towers beside the deck's ends; they stand clear of the road, so they have no collision here
    add(lb % ("SM_Port_LiftBridge_Towers", "SM_Port_LiftBridge_Towers"), (-h - 500, -1100, -600), (h + 500, 1100, 4500), collision=False,
        shapes=[{"Shape": "Cube", "Min": [sx * (h + 100) - 400, sy * 1000 - 300, -600], "Max": [sx * (h + 100) + 400, sy * 1000 + 300, 4500]}
                for sx in (-1, 1) for sy in (-1, 1)])
    add(lb % ("SM_Port_LiftBridge_Barrier", "SM_Port_LiftBridge_Barrier"), (-10, 0, -8), (10, 900, 8), collision=False)
    add("/Game/Meshes/Road/RoadSimple/SM_Road_Path_Original.SM_Road_Path_Original", (0, -500, 0), (1000, 500, 4), collision=False)
    for name, (mn, mx) in BOAT_HULLS.items():
        add("/Game/Environment/Port/Boats/%s.%s" % (name, name), mn, mx)
    add("/Game/Environment/Port/Boats/SM_Boat_Cabin.SM_Boat_Cabin", (-250, -200, 0), (250, 200, 300))


def rail_and_hot_zone_meshes(add, sock):
    """The rail terminal's yard, track and rolling stock (X along the track), and the hot zone's wash."""
    def rail(folder, name):
        return "/Game/Environment/Rail/Ruvozez/%s/%s.%s" % (folder, name, name)
    # the yard lies on the +Y side of the track; the shed's back wall and the office stand clear of the hall
    add(rail("Terminal", "SM_RailTerminal_Yard"), (-10000, 300, 0), (7000, 5500, 5), collision=False)
    add(rail("Terminal", "SM_RailTerminal_Shed"), (-9800, 4400, 0), (-2200, 4700, 1000))
    add(rail("Terminal", "SM_RailTerminal_Office"), (5000, 3600, 0), (6400, 4800, 450))
    add(rail("Terminal", "SM_RailTerminal_Platform"), (-8000, 300, 0), (6000, 700, 90))
    # only the gantry's beam collides: its legs stand clear of the track and the bay
    add(rail("Terminal", "SM_RailTerminal_Gantry"), (-200, -2700, 0), (200, 1300, 2300),
        collision=((-200, -2700, 2050), (200, 1300, 2300)))
    add(rail("Terminal", "SM_RailTerminal_Trolley"), (-250, -200, -100), (250, 200, 100), collision=False)
    add(rail("Track", "SM_Ruvozez_Track_12m"), (0, -150, 0), (1200, 150, 10))
    add(rail("Track", "SM_Ruvozez_Track_Crossing"), (0, -450, 0), (2400, 450, 6))
    add(rail("Track", "SM_Ruvozez_BufferStop"), (-100, -160, 0), (100, 160, 150))
    add(rail("Rolling", "SM_Ruvozez_Loco"), (-1104, -150, 60), (1104, 150, 430),
        sockets=[sock("Coupler_F", (1104, 0, 100)), sock("Coupler_R", (-1104, 0, 100)), sock("Bogie_1", (660, 0, 0)),
                 sock("Fan_01", (350, 0, 430)), sock("Fan_02", (-350, 0, 430)), sock("Exhaust_01", (150, 60, 430)),
                 sock("Exhaust_02", (150, -60, 430)), sock("Horn", (1000, 0, 420))])
    add(rail("Rolling", "SM_Ruvozez_LocoBogie"), (-180, -140, 0), (180, 140, 110), collision=False,
        sockets=[sock("Axle_01", (-110, 0, 53)), sock("Axle_02", (0, 0, 53)), sock("Axle_03", (110, 0, 53))])
    add(rail("Rolling", "SM_Ruvozez_Wheelset_Loco"), (-53, -80, -53), (53, 80, 53), collision=False)
    add(rail("Rolling", "SM_Ruvozez_RadiatorFan"), (-60, -60, -5), (60, 60, 5), collision=False)
    add(rail("Rolling", "SM_Ruvozez_Wagon_Flat"), (-894, -150, 50), (894, 150, 130),
        sockets=[sock("Coupler_F", (894, 0, 90)), sock("Coupler_R", (-894, 0, 90)), sock("Bogie_1", (600, 0, 0)),
                 sock("Slot_01", (420, 0, 130)), sock("Slot_02", (-420, 0, 130))])
    add(rail("Rolling", "SM_Ruvozez_Wagon_Box"), (-894, -150, 50), (894, 150, 330),
        sockets=[sock("Coupler_F", (894, 0, 90)), sock("Coupler_R", (-894, 0, 90)), sock("Bogie_1", (600, 0, 0)),
                 sock("Load", (0, 0, 120))])
    add(rail("Rolling", "SM_Ruvozez_Wagon_BoxLoad"), (-820, -130, 0), (820, 130, 100), collision=False)
    add(rail("Rolling", "SM_Ruvozez_WagonBogie"), (-150, -140, 0), (150, 140, 90), collision=False,
        sockets=[sock("Axle_01", (-90, 0, 46)), sock("Axle_02", (90, 0, 46))])
    add(rail("Rolling", "SM_Ruvozez_Wheelset_Wagon"), (-46, -80, -46), (46, 80, 46), collision=False)
    add(rail("Rolling", "SM_Ruvozez_WasteContainer"), (-300, -125, 0), (300, 125, 260))
    # the drive-through wash: open along X, its roof 6 m up; the spray hangs inside
    hz = "/Game/Environment/Research/HotZone/%s.%s"
    add(hz % ("SM_Research_DeconStation", "SM_Research_DeconStation"), (-1300, -700, 0), (1300, 700, 700),
        collision=((-1300, -700, 600), (1300, 700, 700)),
        shapes=[{"Shape": "Cube", "Min": [-1300, -700, 0], "Max": [1300, -600, 600]},
                {"Shape": "Cube", "Min": [-1300, 600, 0], "Max": [1300, 700, 600]},
                {"Shape": "Cube", "Min": [-1300, -700, 600], "Max": [1300, 700, 700]}])
    add(hz % ("SM_Research_DeconStation_Spray", "SM_Research_DeconStation_Spray"), (-1200, -550, 100), (1200, 550, 580),
        collision=False)
    add("/Game/Environment/Research/HotZone/SM_HotZone_Marker.SM_HotZone_Marker", (-150, -150, 0), (150, 150, 400),
        collision=False)


# ---- production sites and rebuilt blocks ------------------------------------------------------------------------

def production_mesh(site):
    return mesh("SM_Production_%s" % site, "Production")


# Actors whose origin may lie inside a building's yard: the map's own scenery and roads.
YARD_SCENERY = ("Road_", "Junction_", "Ground", "Scenery_", "Editor")


def keep_clear(m, pieces, what, loc, yaw, local_min, local_max):
    """A footprint (local X and Y ranges, turned by yaw) keeps off the roads and clear of what the map holds."""
    fx, fy = yaw_dir(yaw)
    corners = [(loc[0] + fx * x - fy * y, loc[1] + fy * x + fx * y) for x in (local_min[0], local_max[0]) for y in (local_min[1], local_max[1])]
    lo = (min(c[0] for c in corners), min(c[1] for c in corners))
    hi = (max(c[0] for c in corners), max(c[1] for c in corners))
    centre = ((lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2)
    check_off_road(m, pieces, what, centre, ((hi[0] - lo[0]) / 2, (hi[1] - lo[1]) / 2))
    for a in m.actors:
        if a["Name"].startswith(YARD_SCENERY):
            continue
        p = a["Location"]
        if lo[0] - 300 <= p[0] <= hi[0] + 300 and lo[1] - 300 <= p[1] <= hi[1] + 300:
            raise SystemExit("%s: %s at %s is in the way of %s" % (m.region_id, a["Name"], p[:2], what))


# The building stands this far behind its status board.
FACTORY_SETBACK_CM = 700


def production_factories(m, pieces):
    """Each production site's building with its status board, in the map of the site's region."""
    for site, loc, yaw, (depth, width, _) in L.PRODUCTION_FACTORIES.get(m.region_id, []):
        name = "ProductionFactory_%s" % site
        keep_clear(m, pieces, name, loc, yaw, (-FACTORY_SETBACK_CM - depth, -max(width / 2, 500)), (300, max(width / 2, 500)))
        m.add(name, "ProductionFactory", (loc[0], loc[1], 0), yaw, props={"SiteId": site},
              comps={"BuildingMesh": {"StaticMesh": production_mesh(site)}})


# A rebuilt block: the block behind its board and delivery point, as derelict, scaffolded and restored meshes.
REBUILD_BLOCK_MIN = (-3300, -1200)
REBUILD_BLOCK_MAX = (-900, 1200)


def rebuild_sites(m, pieces):
    """The derelict blocks the production chain rebuilds, each with its bins, kept in until it is restored."""
    for n, (rebuild, label, loc, yaw) in enumerate((r for r in L.REBUILD_SITES if r[0].startswith(m.prefix + ".")), 1):
        name = "RebuildSite_%s" % rebuild.replace(".", "_")
        prop = "%s.Block.%02d" % (m.prefix, n)
        keep_clear(m, pieces, name, loc, yaw, REBUILD_BLOCK_MIN, (300, REBUILD_BLOCK_MAX[1]))
        m.add(name, "RebuildSite", (loc[0], loc[1], 0), yaw, props={"RebuildId": rebuild, "BinPropertyIds": [prop]},
              comps={"DerelictMesh": {"StaticMesh": mesh("SM_Rebuild_Derelict", "Production")},
                     "ScaffoldMesh": {"StaticMesh": mesh("SM_Rebuild_Scaffold", "Production")},
                     "RestoredMesh": {"StaticMesh": mesh("SM_Rebuild_Restored", "Production")}})
        fx, fy = yaw_dir(yaw)
        street = nearest_street(L.REGIONS[m.region_id]["Streets"], loc)
        # the block's bins beside its board, a metre nearer the road than the board
        for i, waste in enumerate(("MixedWaste", BUSINESS_SECOND_BIN[(n - 1) % len(BUSINESS_SECOND_BIN)])):
            off = -700 - 130 * i
            bin_actor(m, "CommercialWheelie", waste, (loc[0] + fx * 100 - fy * off, loc[1] + fy * 100 + fx * off), yaw,
                      address(label, street), "Flats", prop, name)


def production_manifest():
    """The production sites' buildings (behind their boards, +X towards the road) and the rebuilt blocks."""
    M = {}

    def add(path, mn, mx, shapes=None):
        M[path] = {"Bounds": box(vec(*mn), vec(*mx))}
        if shapes:
            M[path]["Shapes"] = shapes

    for sites in L.PRODUCTION_FACTORIES.values():
        for site, _, _, (depth, width, height) in sites:
            add(production_mesh(site), (-FACTORY_SETBACK_CM - depth, -width / 2, 0), (-FACTORY_SETBACK_CM, width / 2, height))
    (x0, y0), (x1, y1) = REBUILD_BLOCK_MIN, REBUILD_BLOCK_MAX
    # boarded up and roofless; the scaffold stands round it; restored it gains its top storey and roof
    add(mesh("SM_Rebuild_Derelict", "Production"), (x0, y0, 0), (x1, y1, 1200),
        shapes=[{"Shape": "Cube", "Min": [x0, y0, 0], "Max": [x1, y1, 1000]},
                {"Shape": "Cube", "Min": [x0, y0, 1000], "Max": [(x0 + x1) / 2, y1, 1200]}])
    add(mesh("SM_Rebuild_Scaffold", "Production"), (x0 - 150, y0 - 150, 0), (x1 + 150, y1 + 150, 1600))
    add(mesh("SM_Rebuild_Restored", "Production"), (x0, y0, 0), (x1, y1, 1500),
        shapes=[{"Shape": "Cube", "Min": [x0, y0, 0], "Max": [x1, y1, 1300]},
                {"Shape": "Cone", "Min": [x0 - 50, y0 - 50, 1300], "Max": [x1 + 50, y1 + 50, 1500]}])
    return {"Meshes": M}


# ---- output ---------------------------------------------------------------------------------------------------

# Places a vehicle must reach stand within this distance of a street (the middle of a large site or of a
# yard behind its gate a little further).
REACH_CM = {"RebuildSite": 6000, "WasteFacility": 6000, "PetrolStationBase": 6000, "UtilityStation": 6000, "RegionRestorationSite": 6000,
            "SupplyContainer": 6000, "VehicleShowroom": 6000, "MechanicWorkshop": 6000, "HaulageDestination": 6000,
            "TextileFactory": 6000, "ProductShipmentBay": 6000, "ProductBuyer": 6000, "WasteWeighbridge": 1000, "RailFreightTerminal": 8000, "SkipContainer": 8000,
            "WasteDropOffPointBase": 12000, "Scrapyard": 8000, "TruckYardBase": 9000, "LandfillSite": 9000}


def check_reach(m, pieces):
    far = []
    for a in m.actors:
        reach = REACH_CM.get(a["Class"].rsplit(".", 1)[-1])
        if a["Name"] in m.behind_gates:
            reach = REACH_CM["WasteDropOffPointBase"]
        if reach:
            p = a["Location"]
            if not on_road(pieces, p, reach):
                far.append("%s at %s" % (a["Name"], p[:2]))
    if far:
        raise SystemExit("%s: out of reach of the streets: %s" % (m.region_id, "; ".join(far)))


def check_carriageways(m, pieces):
    """No building, lawn or other mesh lies across a street's carriageway, where it would hide the road between
    the pavements; only the road's own pieces and junctions do."""
    bounds = manifest()["Meshes"]
    covered = []
    for a in m.actors:
        for comp in (a.get("Components") or {}).values():
            path = comp.get("StaticMesh")
            if not path or "/Roads/" in path or path not in bounds or "Instances" in comp:
                continue
            (x0, y0, _), (x1, y1, _) = bounds[path]["Bounds"]["Min"], bounds[path]["Bounds"]["Max"]
            sx, sy = (a.get("Scale") or [1, 1, 1])[:2]
            c, s = yaw_dir((a.get("Rotation") or [0, 0, 0])[1])
            corners = [(a["Location"][0] + x * sx * c - y * sy * s, a["Location"][1] + x * sx * s + y * sy * c)
                       for x in (x0, x1) for y in (y0, y1)]
            lo = (min(p[0] for p in corners), min(p[1] for p in corners))
            hi = (max(p[0] for p in corners), max(p[1] for p in corners))
            for pa, pb, dual, name in pieces:
                hw = DUAL_HALF_WIDTH if dual else ROAD_HALF_WIDTH
                axis = 0 if abs(pa[1] - pb[1]) < 1 else 1
                # the carriageway between the junctions at its ends, a hand's breadth in from its edges
                r_lo = [min(pa[k], pb[k]) + (hw if k == axis else -hw + 50) for k in (0, 1)]
                r_hi = [max(pa[k], pb[k]) - (hw if k == axis else -hw + 50) for k in (0, 1)]
                if all(lo[k] < r_hi[k] and hi[k] > r_lo[k] for k in (0, 1)):
                    covered.append("%s over %s" % (a["Name"], name))
                    break
    if covered:
        raise SystemExit("%s: across a carriageway: %s" % (m.region_id, "; ".join(covered)))


def level_text(m, game_mode):
    lines = ["{"]
    if game_mode:
        lines.append('  "GameMode": "%s",' % game_mode)
    lines.append('  "Actors": [')
    body = [json.dumps(a, separators=(", ", ": ")) for a in m.actors]
    lines.append(",\n".join("    " + b for b in body))
    lines.append("  ]")
    lines.append("}")
    return "\n".join(lines) + "\n"


def outputs():
    files = {}
    town, _ = build_town()
    files["Content/Levels/L_World.level.json"] = level_text(town, K + "RegionGameMode")
    for rid in L.REGIONS:
        m, _ = build_region(rid)
        files["Content/Levels/Regions/L_%s.level.json" % rid] = level_text(m, K + "RegionGameMode")
    files["Content/Meshes/Town/Town.manifest.json"] = json.dumps(manifest(), indent=2) + "\n"
    files["Content/Meshes/Production/Production.manifest.json"] = json.dumps(production_manifest(), indent=2) + "\n"
    return files


def main(argv):
    check = "--check" in argv
    stale = []
    for rel, text in outputs().items():
        path = os.path.join(ROOT, rel)
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == text:
            continue
        if check:
            stale.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        print("wrote", rel)
    if stale:
        print("out of date (run scripts/town/generate_town.py): " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
