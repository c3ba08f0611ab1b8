#!/usr/bin/env python3
"""Opens the town and each region map in the game executable, headless, the way a player's game loads them,
and fails unless each exits cleanly, logs "Loaded level <name>: <n> actors in <t> ms (<p> ms of processor time)" with p under 200 (the
processor time, so that other work on the machine does not fail it), and
logs no warning about a class, component or actor reference it could not resolve.

  open_maps.py <path to the Kelpmoor executable> [<limit in ms, 200 unless given>]

(The sanitizer build's test gives four times the limit: its checks make the loading that much slower.)
"""
import re
import subprocess
import sys

MAPS = ["L_World", "/Game/Levels/Regions/L_UrbanDecayDistrict", "/Game/Levels/Regions/L_IndustrialSector",
        "/Game/Levels/Regions/L_PortArea", "/Game/Levels/Regions/L_ResearchZone",
        "/Game/Levels/Regions/L_MegaIndustrialRegion"]
BAD = re.compile(r"not found|has no component|names no actor|has no reference field|can't hold|takes one actor name")


def main(argv):
    if len(argv) not in (1, 2) or (len(argv) == 2 and not argv[1].isdigit()):
        print(__doc__)
        return 2
    limit_ms = int(argv[1]) if len(argv) == 2 else 200
    failed = False
    for level in MAPS:
        name = level.rsplit("/", 1)[-1]
        run = subprocess.run([argv[0], level, "-headless", "-Frames=30"], stdin=subprocess.DEVNULL,
                             capture_output=True, text=True, timeout=120)
        out = run.stdout + run.stderr
        loaded = re.search(r"Loaded level %s: (\d+) actors in (\d+) ms \((\d+) ms of processor time\)" % re.escape(name), out)
        problems = [line for line in out.splitlines() if "LogWorld" in line and BAD.search(line)]
        if run.returncode != 0:
            problems.append("exit code %d" % run.returncode)
        if not loaded:
            problems.append("no load line")
        elif int(loaded.group(3)) >= limit_ms:
            problems.append("loading took %s ms of processor time" % loaded.group(3))
        print("%s: %s" % (name, loaded.group(0) if loaded else "not loaded"))
        for p in problems:
            print("  " + p)
        failed |= bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
