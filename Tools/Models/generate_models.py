#!/usr/bin/env python3
"""Writes the game's models and textures from the asset manifests: for every mesh a manifest names under
/Game/, a Wavefront OBJ file (with its MTL) at the mesh's content path (Content/Meshes/Town/SM_House.obj
for /Game/Meshes/Town/SM_House), built by the recipe its name asks for inside its manifest bounds; for
every texture a manifest names, its PNG beside it; and the surface textures the models tile, in
Content/Textures/ (listed in Content/Textures/Surfaces.manifest.json).

    Tools/Models/generate_models.py           # write everything
    Tools/Models/generate_models.py --check   # exit 1 when a file differs from what it would write
    Tools/Models/generate_models.py --report  # which recipe each mesh took

Deterministic: the same manifests give the same bytes. Meshes of entries added later (new houses, cars,
boats) get a recipe by name or the fallback, so rerun it after adding manifest entries."""
import glob
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import recipes  # noqa: E402
import textures  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
CONTENT = os.path.join(ROOT, "Content")
TEXTURES = os.path.join(CONTENT, "Textures")
SURFACE_MANIFEST = os.path.join(TEXTURES, "Surfaces.manifest.json")
HEADER = "# Kelpmoor content generator (Tools/Models): regenerate, do not edit"


def package_file(path, ext):
    """Content/... file of a /Game path ("/Game/A/B.B" -> Content/A/B + ext); None for other paths."""
    package = path.split(".")[0]
    if not package.startswith("/Game/") or ".." in package:
        return None
    return os.path.join(CONTENT, package[len("/Game/"):]) + ext


def manifests():
    files = sorted(glob.glob(os.path.join(CONTENT, "**", "*.manifest.json"), recursive=True))
    main = os.path.join(CONTENT, "AssetManifest.json")
    if os.path.exists(main):
        files.insert(0, main)
    out = []
    for f in files:
        if os.path.abspath(f) == os.path.abspath(SURFACE_MANIFEST):
            continue
        with open(f, encoding="utf-8") as fh:
            out.append((f, json.load(fh)))
    return out


def mtl_text(mesh, obj_dir, slots):
    lines = [HEADER]
    for mat in mesh.materials():
        if mat in slots:
            colour, tex = (1.0, 1.0, 1.0), recipes.slot_texture(mat)
        else:
            colour, tex = recipes.PALETTE.get(mat, ((0.8, 0.8, 0.8), None))
        lines.append("newmtl " + mat)
        lines.append("Kd %.3f %.3f %.3f" % tuple(colour))
        if tex:
            rel = os.path.relpath(os.path.join(TEXTURES, tex + ".png"), obj_dir).replace(os.sep, "/")
            lines.append("map_Kd " + rel)
    return "\n".join(lines) + "\n"


def outputs(report=None):
    """Every file the generator writes: {absolute path: bytes}."""
    files = {}
    for name, fn in sorted(textures.SURFACES.items()):
        files[os.path.join(TEXTURES, name + ".png")] = textures.surface(fn)
    surface_entries = {"/Game/Textures/" + name: {"Width": textures.S, "Height": textures.S} for name in sorted(textures.SURFACES)}
    # Materials the levels lay over their own shapes (the ground slab), tiled in world space.
    surface_materials = {"/Game/Materials/Surfaces/M_" + name[2:]: {"Vectors": {"Color": [1, 1, 1, 1]}, "Textures": {"BaseColorTexture": "/Game/Textures/" + name}}
                         for name in textures.LEVEL_SURFACES}
    files[SURFACE_MANIFEST] = (json.dumps({"Textures": surface_entries, "Materials": surface_materials}, indent=2) + "\n").encode()

    meshes, pictures = {}, {}
    for _, doc in manifests():
        for path, entry in (doc.get("Meshes") or {}).items():
            if isinstance(entry, dict):
                meshes[path.split(".")[0]] = (path, entry)
        for path, entry in (doc.get("Textures") or {}).items():
            if isinstance(entry, dict):
                pictures[path.split(".")[0]] = (path, entry)
    for package in sorted(meshes):
        path, entry = meshes[package]
        obj = package_file(path, ".obj")
        # The tests' own content keeps its stand-in shapes (tests check them).
        if not obj or package.startswith("/Game/Test/"):
            continue
        mesh, used = recipes.build(path, entry)
        if report is not None:
            report.append((package, used, len(mesh.faces)))
        base = os.path.basename(obj)[:-4]
        slots = recipes.Ctx(path, entry).slots
        files[obj] = mesh.obj_text(base + ".mtl").encode()
        files[obj[:-4] + ".mtl"] = mtl_text(mesh, os.path.dirname(obj), slots).encode()
    for package in sorted(pictures):
        path, entry = pictures[package]
        png = package_file(path, ".png")
        if not png or package.startswith("/Game/Textures/") or package.startswith("/Game/Test/"):
            continue
        w = int(entry.get("Width", 64) or 64)
        h = int(entry.get("Height", 64) or 64)
        files[png] = textures.picture(max(1, min(w, 1024)), max(1, min(h, 1024)), package.split("/")[-1])
    return files


def main(argv):
    report = [] if "--report" in argv else None
    files = outputs(report)
    if report is not None:
        for package, used, faces in report:
            print("%-80s %-24s %5d faces" % (package, used[:24], faces))
        return 0
    if "--check" in argv:
        bad = []
        for path, data in sorted(files.items()):
            try:
                with open(path, "rb") as fh:
                    if fh.read() != data:
                        bad.append("differs: " + os.path.relpath(path, ROOT))
            except OSError:
                bad.append("missing: " + os.path.relpath(path, ROOT))
        for line in bad[:40]:
            print(line)
        if bad:
            print("%d of %d generated files are out of date: run Tools/Models/generate_models.py" % (len(bad), len(files)))
            return 1
        print("%d generated files match" % len(files))
        return 0
    written = 0
    for path, data in sorted(files.items()):
        old = None
        if os.path.exists(path):
            with open(path, "rb") as fh:
                old = fh.read()
        if old != data:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as fh:
                fh.write(data)
            written += 1
    print("%d files written (%d generated in all)" % (written, len(files)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
