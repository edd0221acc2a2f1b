"""SurvivalMode_0: the start fragment, the pool the survival manager lays from, and the chasing
wall."""

from levels.pieces import (BOUNDS_MARGIN, WALL_COLOR, bounds, doorway, magnet, needle_ball,
                           needle_block, needle_strip, time_item, wall, wheel)
from levels.scene import Physics, level

FRAGMENT_WIDTH = 30
COURSE_TOP = 4.5  # the fragments' ceiling above their middle, and their floor below it
CEILING_LENGTH = 400
WALL_START = -202
# How far the start fragment's floor and ceiling reach back, past the wall's start.
START_BEHIND = 15


def fragment_frame():
    """Needles above and below the whole width, and the trigger at its left edge."""
    return [
        needle_strip("NeedleFloor", 0, -COURSE_TOP, FRAGMENT_WIDTH),
        needle_strip("NeedleCeiling", 0, COURSE_TOP, FRAGMENT_WIDTH, pointing_up=False),
        {"name": "Trigger", "tag": "SurvivalFragmentTrigger", "position": [2, 0, 0],
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1, 9]}]},
    ]


def fragment(name, place, content):
    return {"name": name, "position": place, "children": fragment_frame() + content}


def fragments():
    """The pool: each a stretch of the course with its own hazards and time items, open from
    floor to ceiling at both ends so that any one follows any other."""
    def item(i, x, y):
        return time_item(f"ItemAddThreeSeconds{i}", x, y)

    def named(fragment, piece):
        return f"{fragment}/{piece}"

    pool = [
        ("MapFragmentPillars", [needle_block("Pillar0", 8, -2.5, 0.6, 4),
                                needle_block("Pillar1", 15, 2.5, 0.6, 4),
                                needle_block("Pillar2", 22, -2.5, 0.6, 4),
                                item(0, 11.5, 0), item(1, 22, 2)]),
        ("MapFragmentMagnets", [magnet("Magnet0", 10, 2, True, radius=2.2,
                                       path=named("MapFragmentMagnets", "Magnet0")),
                                magnet("Magnet1", 21, -2, False, radius=2.2,
                                       path=named("MapFragmentMagnets", "Magnet1")),
                                needle_block("Spur", 15.5, -3, 0.6, 3),
                                item(0, 10, 2), item(1, 21, 1)]),
        ("MapFragmentLights", [*doorway("DoorOne", 10, -4.5, 4.5, -1.5, 1.5, light=1,
                                        inside="MapFragmentLights"),
                               *doorway("DoorTwo", 21, -4.5, 4.5, 0, 3, light=2,
                                        inside="MapFragmentLights"),
                               item(0, 6, -2), item(1, 15.5, 2)]),
        ("MapFragmentMines", [needle_ball(f"Mine{i}", x, y, 0.6) for i, (x, y) in enumerate(
                                  ((7, 1.5), (11, -1.5), (15, 2), (19, -1), (23, 1.5)))] + [
                              item(0, 9, 0), item(1, 17, 0.5)]),
        ("MapFragmentWheel", [wheel("Wheel", 15, 0, [(a, 2.4, "needle") for a in (0, 120, 240)],
                                    speed=1.2),
                              item(0, 15, 3.5), item(1, 15, -3.5)]),
        ("MapFragmentNarrows", [needle_block("Roof", 15, 3, 12, 3),
                                needle_block("Ground", 15, -3.25, 12, 2.5),
                                wall("Baffle", 26, 0, 3, angle=90),
                                item(0, 12, 0), item(1, 18, 0.2)]),
        ("MapFragmentSteps", [needle_block("StepOne", 9, -3, 4, 3),
                              needle_block("StepTwo", 17, 3, 4, 3),
                              needle_block("StepThree", 25, -3, 4, 3),
                              item(0, 9, 1.5), item(1, 17, -1.5), item(2, 25, 1.5)]),
    ]
    # Parked far below the course until the manager lays them.
    return [fragment(name, [-2000, -600 - 200 * i, 0], content)
            for i, (name, content) in enumerate(pool)]


def chasing_wall(x):
    """Deadly to touch; it carries the course's band along, so a ball that leaves the course
    above its ceiling, below its floor (through a gap left by a fragment moved away) or behind
    the wall dies at once. Its face is a column of spikes pointing the way it comes, inside its
    trigger."""
    height, spikes, depth = 10, 20, 0.4
    step = height / spikes
    face = [{
        "name": f"WallSpike{i}",
        "position": [0.5 - depth / 2, -height / 2 + step * (i + 0.5), 0],
        "rotation": -90,
        "components": [{"type": "Sprite", "shape": "triangle", "size": [step, depth],
                        "color": [0.82, 0.83, 0.88, 1], "order": 4}],
    } for i in range(spikes)]
    return {
        "name": "ChasingWalls", "tag": "NeedleDestroyingBall", "position": [x, -40, 0],
        "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [1, height]},
            {"type": "MovingBody"},
            {"type": "ChasingWalls", "survivalModeManagerScriptReference": "@SurvivalModeManager",
             "playerReference": "@Player", "playerScriptReference": "@Player"}],
        "children": [
            {"name": "WallBody", "position": [-depth / 2, 0, 0],
             "components": [{"type": "Sprite", "shape": "box", "size": [1 - depth, height],
                             "color": [0.7, 0.2, 0.25, 0.9], "order": 4}]},
            *face,
            # The course's ceiling, drawn unbroken ahead of the wall, over the gaps that
            # fragments moved away leave too.
            {"name": "Ceiling", "position": [0.5 + CEILING_LENGTH / 2, COURSE_TOP + 0.08, 0],
             "components": [{"type": "Sprite", "shape": "box", "size": [CEILING_LENGTH, 0.16],
                             "color": WALL_COLOR, "order": 1}]},
            # From the wall's back to far ahead, between the fragments' floor and ceiling.
            bounds("CourseBand", (-0.5, -COURSE_TOP - BOUNDS_MARGIN),
                   (100000, COURSE_TOP + BOUNDS_MARGIN))],
    }


def survival():
    # The ball starts inside the first fragment's trigger, so the course grows at once.
    start = (-188, -42)
    pool = fragments()
    course = [
        fragment("MapFragmentStart", [-190, -40, 0], [
            time_item("ItemAddThreeSeconds", 16, 1),
            # Its floor and ceiling reach back behind where the wall starts, so nothing is open
            # between the two.
            needle_strip("NeedleFloorBehind", -START_BEHIND, -COURSE_TOP, START_BEHIND),
            needle_strip("NeedleCeilingBehind", -START_BEHIND, COURSE_TOP, START_BEHIND,
                         pointing_up=False)]),
        *pool,
        {"name": "SurvivalModeManager", "components": [
            {"type": "SurvivalModeManager", "playerReference": "@Player",
             "playerScriptReference": "@Player", "widthOfEachFragment": FRAGMENT_WIDTH,
             "mapFragments": [f"@{f['name']}" for f in pool]}]},
        chasing_wall(WALL_START),
    ]
    return level("SurvivalMode_0", start, Physics(launch=0.06), course, survival=True)
