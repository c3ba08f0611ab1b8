#!/usr/bin/env python3
"""Writes the town's traffic cars and the living-world assets they, the animals and the townspeople use:

  Content/Blueprints/Traffic/BP_Car_<Kind>.class.json   the 13 car classes traffic spawning picks from
  Content/Vehicles/Traffic/Traffic.manifest.json        car bodies, the built-in wheels, paints and the horn; the
                                                        townspeople's figures; the gulls' calls and the fox's yip

  make_traffic.py           writes the files
  make_traffic.py --check   writes nothing; fails when a checked-in file differs from what it would write
"""
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
MESHES = "/Game/Vehicles/Traffic/Meshes"
PAINTS = "/Game/Vehicles/Traffic/Materials"

# Body kinds: the body's front and rear from the car's origin, width, height, wheel base, front track and
# wheel radius (cm). Sedans and hatchbacks sit near the car's defaults; family cars are a little larger;
# vans and transits longer and taller on a longer wheel base.
KINDS = {
    "Sedan": dict(BodyFrontCm=230, BodyRearCm=220, BodyWidthCm=180, BodyHeightCm=150, WheelBaseCm=280, TrackWidthCm=150, WheelRadiusCm=33),
    "Hatchback": dict(BodyFrontCm=205, BodyRearCm=190, BodyWidthCm=175, BodyHeightCm=150, WheelBaseCm=255, TrackWidthCm=148, WheelRadiusCm=32),
    "Family": dict(BodyFrontCm=245, BodyRearCm=235, BodyWidthCm=190, BodyHeightCm=170, WheelBaseCm=295, TrackWidthCm=158, WheelRadiusCm=34),
    "Van": dict(BodyFrontCm=265, BodyRearCm=255, BodyWidthCm=200, BodyHeightCm=215, WheelBaseCm=330, TrackWidthCm=168, WheelRadiusCm=36),
    "Transit": dict(BodyFrontCm=290, BodyRearCm=285, BodyWidthCm=205, BodyHeightCm=245, WheelBaseCm=365, TrackWidthCm=170, WheelRadiusCm=37),
}

PAINT_COLOURS = {
    "Black": [0.02, 0.02, 0.025], "Charcoal": [0.07, 0.07, 0.08], "Midnight": [0.02, 0.03, 0.08],
    "Blue": [0.05, 0.15, 0.55], "NavyBlue": [0.03, 0.06, 0.28], "SkyBlue": [0.25, 0.5, 0.85],
    "Brown": [0.25, 0.13, 0.06], "Chestnut": [0.35, 0.15, 0.07], "Bronze": [0.45, 0.3, 0.12],
    "DarkPink": [0.6, 0.12, 0.3], "Rose": [0.8, 0.35, 0.5], "Plum": [0.35, 0.08, 0.25],
    "Grey": [0.35, 0.36, 0.38], "Slate": [0.22, 0.24, 0.27], "Pale": [0.6, 0.6, 0.62],
    "Orange": [0.9, 0.4, 0.05], "Amber": [0.95, 0.6, 0.1], "Rust": [0.6, 0.22, 0.06],
    "Red": [0.7, 0.04, 0.04], "Crimson": [0.5, 0.02, 0.06], "Cherry": [0.85, 0.1, 0.12],
    "Silver": [0.7, 0.72, 0.75], "Steel": [0.55, 0.58, 0.62], "Pearl": [0.85, 0.85, 0.82],
    "White": [0.92, 0.92, 0.9], "Cream": [0.9, 0.86, 0.72], "Ice": [0.85, 0.9, 0.95],
    "Yellow": [0.95, 0.8, 0.08], "Mustard": [0.75, 0.6, 0.1], "Lemon": [1.0, 0.92, 0.35],
}

# The classes traffic spawning names: colour, body kind and the paints it draws from.
CARS = [
    ("Black_Sedan", "Sedan", ["Black", "Charcoal", "Midnight"]),
    ("Blue_Van", "Van", ["Blue", "NavyBlue", "SkyBlue"]),
    ("Brown_Hatchback", "Hatchback", ["Brown", "Chestnut", "Bronze"]),
    ("Brown_Sedan", "Sedan", ["Brown", "Chestnut", "Bronze", "Rust"]),
    ("DarkPink_Sedan", "Sedan", ["DarkPink", "Rose", "Plum"]),
    ("Grey_Transit", "Transit", ["Grey", "Slate", "Pale"]),
    ("Orange_Family", "Family", ["Orange", "Amber", "Rust"]),
    ("Red_Family", "Family", ["Red", "Crimson", "Cherry"]),
    ("Red_Hatchback", "Hatchback", ["Red", "Crimson", "Cherry", "Rose"]),
    ("Silver_Hatchback", "Hatchback", ["Silver", "Steel", "Pearl"]),
    ("Silver_Hatchback2", "Hatchback", ["Silver", "Steel", "Pearl", "Pale"]),
    ("White_Van", "Van", ["White", "Cream", "Ice"]),
    ("Yellow_Transit", "Transit", ["Yellow", "Mustard", "Lemon"]),
]

# The built-in wheels model a wheel of 44.2 cm radius away from their own origin: the traffic car turns
# them by -90 degrees of yaw and shifts them so that the wheel sits on its pivot.
WHEEL_RADIUS = 44.2
WHEELS = {
    "/Game/TruckFBX/Truck1/SM_GT01_FrontWheel1.SM_GT01_FrontWheel1": (90.734, 242.871, 43.779),
    "/Game/TruckFBX/Truck1/SM_GT02_FrontWheel2.SM_GT02_FrontWheel2": (-90.734, 242.871, 43.779),
}


def body_path(kind):
    return "%s/SM_Car_%s.SM_Car_%s" % (MESHES, kind, kind)


def paint_path(colour):
    return "%s/MI_Car_%s" % (PAINTS, colour)


def body_mesh(d):
    f, r, w, h = d["BodyFrontCm"], d["BodyRearCm"], d["BodyWidthCm"] / 2.0, d["BodyHeightCm"]
    lower = 0.55 * h
    cab_front = f - (0.45 * f if h < 200 else 0.12 * f)
    cab_rear = -r + (0.2 * r if h < 200 else 0.04 * r)
    return {
        "Bounds": {"Min": [-r, -w, 20], "Max": [f, w, h]},
        "Collision": {"Min": [0, 0, 0], "Max": [0, 0, 0]},
        "MaterialSlots": [{"Name": "Paint", "Material": paint_path("Silver")},
                          {"Name": "Glass", "Material": "/Game/Vehicles/Materials/M_Van_Glass"}],
        "Shapes": [
            {"Shape": "Cube", "Min": [-r, -w, 20], "Max": [f, w, lower], "Slot": "Paint"},
            {"Shape": "Cube", "Min": [cab_rear, -w + 6, lower], "Max": [cab_front, w - 6, h], "Slot": "Paint"},
            {"Shape": "Cube", "Min": [cab_front - 12, -w + 10, lower + 8], "Max": [cab_front + 1, w - 10, h - 8], "Slot": "Glass"},
        ],
    }


def wheel_mesh(centre):
    x, y, z = centre
    r = WHEEL_RADIUS
    box = {"Min": [x - 11, y - r, z - r], "Max": [x + 11, y + r, z + r]}
    return {"Bounds": box, "Collision": {"Min": [0, 0, 0], "Max": [0, 0, 0]},
            "MaterialSlots": [{"Name": "Tyre", "Material": "/Game/Vehicles/Materials/M_Tyre"}],
            "Shapes": [dict(Shape="Cylinder", Slot="Tyre", **box)]}


def manifest():
    meshes = {}
    for kind, d in KINDS.items():
        meshes[body_path(kind)] = body_mesh(d)
    for path, centre in WHEELS.items():
        meshes[path] = wheel_mesh(centre)
    materials = {}
    for _, _, paints in CARS:
        for colour in paints:
            materials[paint_path(colour)] = {"Scalars": {"Metallic": 0.4, "Roughness": 0.35},
                                             "Vectors": {"Color": PAINT_COLOURS[colour] + [1]}}
    meshes.update(people_meshes())
    materials.update(PEOPLE_MATERIALS)
    # Each sound in its volume class: the cars' horn with the vehicles, the fox and the gulls with the ambience.
    vehicle = "/Game/Audio/SC_Vehicle.SC_Vehicle"
    ambient = "/Game/Audio/SC_Ambient.SC_Ambient"
    sounds = {"/Game/SFX/Car_Horn": {"SoundClass": vehicle, "Duration": 0.6},
              "/Game/SFX/Generated/Fox_Yip": {"SoundClass": ambient, "Duration": 0.35}}
    for i, length in enumerate((2.4, 3.1, 1.8), 1):
        sounds["/Game/SFX/Seagulls/Seagulls_%d" % i] = {"SoundClass": ambient, "Duration": length}
    return {"Meshes": meshes, "Materials": dict(sorted(materials.items())), "Sounds": sounds}


# The townspeople: figures of a few boxes and a head, a dog and a pushchair (cm, the figure's origin at its feet).
PEOPLE = "/Game/Meshes/Pedestrians"
PERSON_KINDS = {
    "Walker": ("Coat_Blue", 175), "Shopper": ("Coat_Red", 168), "Worker": ("Coat_Hiviz", 180),
    "Elder": ("Coat_Grey", 160), "Student": ("Coat_Green", 172),
}
PEOPLE_MATERIALS = {
    "%s/Materials/M_%s" % (PEOPLE, n): {"Vectors": {"Color": c + [1]}} for n, c in {
        "Coat_Blue": [0.12, 0.2, 0.5], "Coat_Red": [0.6, 0.1, 0.1], "Coat_Hiviz": [0.95, 0.75, 0.05],
        "Coat_Grey": [0.4, 0.4, 0.42], "Coat_Green": [0.15, 0.4, 0.2], "Skin": [0.85, 0.65, 0.5],
        "Trousers": [0.1, 0.1, 0.15], "Dog": [0.55, 0.35, 0.15], "Pushchair": [0.2, 0.2, 0.25],
    }.items()
}


def person_path(kind):
    return "%s/SM_Person_%s.SM_Person_%s" % (PEOPLE, kind, kind)


def people_meshes():
    def mat(n):
        return "%s/Materials/M_%s" % (PEOPLE, n)
    out = {}
    for kind, (coat, h) in PERSON_KINDS.items():
        legs, body = 0.48 * h, 0.82 * h
        out[person_path(kind)] = {
            "Bounds": {"Min": [-18, -25, 0], "Max": [18, 25, h]},
            "Collision": {"Min": [0, 0, 0], "Max": [0, 0, 0]},
            "MaterialSlots": [{"Name": "Coat", "Material": mat(coat)}, {"Name": "Skin", "Material": mat("Skin")},
                              {"Name": "Trousers", "Material": mat("Trousers")}],
            "Shapes": [
                {"Shape": "Cube", "Min": [-10, -18, 0], "Max": [10, 18, legs], "Slot": "Trousers"},
                {"Shape": "Cube", "Min": [-14, -25, legs], "Max": [14, 25, body], "Slot": "Coat"},
                {"Shape": "Sphere", "Min": [-11, -11, body], "Max": [11, 11, h], "Slot": "Skin"},
            ],
        }
    out["%s/SM_Dog.SM_Dog" % PEOPLE] = {
        "Bounds": {"Min": [-35, -10, 0], "Max": [35, 10, 50]}, "Collision": {"Min": [0, 0, 0], "Max": [0, 0, 0]},
        "MaterialSlots": [{"Name": "Fur", "Material": mat("Dog")}],
        "Shapes": [{"Shape": "Cube", "Min": [-30, -9, 18], "Max": [22, 9, 38], "Slot": "Fur"},
                   {"Shape": "Cube", "Min": [18, -7, 30], "Max": [35, 7, 50], "Slot": "Fur"},
                   {"Shape": "Cube", "Min": [-28, -8, 0], "Max": [20, 8, 18], "Slot": "Fur"}],
    }
    out["%s/SM_Pushchair.SM_Pushchair" % PEOPLE] = {
        "Bounds": {"Min": [-40, -28, 0], "Max": [40, 28, 105]}, "Collision": {"Min": [0, 0, 0], "Max": [0, 0, 0]},
        "MaterialSlots": [{"Name": "Frame", "Material": mat("Pushchair")}],
        "Shapes": [{"Shape": "Cube", "Min": [-30, -26, 25], "Max": [35, 26, 75], "Slot": "Frame"},
                   {"Shape": "Cube", "Min": [-40, -24, 75], "Max": [-34, 24, 105], "Slot": "Frame"},
                   {"Shape": "Cylinder", "Min": [-35, -28, 0], "Max": [40, 28, 22], "Slot": "Frame"}],
    }
    return out


def car_class(name, kind, paints):
    defaults = dict(KINDS[kind])
    defaults["HeadlightHeightCm"] = round(0.5 * KINDS[kind]["BodyHeightCm"], 1)
    defaults["PaintMaterials"] = [paint_path(c) for c in paints]
    return {
        "Parent": "/Script/Kelpmoor.TrafficCar",
        "Defaults": defaults,
        "Overrides": [{"Name": "CarMesh", "StaticMesh": body_path(kind)}],
    }


def outputs():
    files = {}
    for name, kind, paints in CARS:
        files["Content/Blueprints/Traffic/BP_Car_%s.class.json" % name] = json.dumps(car_class(name, kind, paints), indent=2) + "\n"
    files["Content/Vehicles/Traffic/Traffic.manifest.json"] = json.dumps(manifest(), indent=2) + "\n"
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
        print("out of date (run Tools/Traffic/make_traffic.py): " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
