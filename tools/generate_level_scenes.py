#!/usr/bin/env python3
"""Writes the level scenes: Level_1 to Level_30, SurvivalMode_0 and Prototype1, from the designs in
tools/levels/. The JSON it writes is committed; nothing runs this at build time.

    python3 tools/generate_level_scenes.py            # every level scene
    python3 tools/generate_level_scenes.py Level_7    # only the ones named
"""

import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from levels import early, late, middle, prototype, survival  # noqa: E402

SCENES = pathlib.Path(__file__).resolve().parent.parent / "scenes"


def scenes():
    designs = {f"Level_{n}": design
               for n, design in enumerate(early.LEVELS + middle.LEVELS + late.LEVELS, start=1)}
    designs["SurvivalMode_0"] = survival.survival
    designs["Prototype1"] = prototype.prototype
    return designs


def write(scene):
    path = SCENES / f"{scene['name']}.json"
    path.write_text(json.dumps(scene, indent=1) + "\n")


def main(names):
    designs = scenes()
    for name in names or designs:
        if name not in designs:
            sys.exit(f"generate_level_scenes: no design for {name}")
        write(designs[name]())


if __name__ == "__main__":
    main(sys.argv[1:])
