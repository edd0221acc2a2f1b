"""SurvivalMode_0: the start fragment, the pool the survival manager lays from, and the chasing
wall."""

from levels.pieces import magnet, needle_block, needle_strip, time_item, traffic_area
from levels.scene import Physics, level

FRAGMENT_WIDTH = 30


def fragment_frame():
    """Needles above and below the whole width, and the trigger at its left edge."""
    return [
        needle_strip("NeedleFloor", 0, -4.5, FRAGMENT_WIDTH),
        needle_strip("NeedleCeiling", 0, 4.5, FRAGMENT_WIDTH, pointing_up=False),
        {"name": "Trigger", "tag": "SurvivalFragmentTrigger", "position": [2, 0, 0],
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1, 9]}]},
    ]


def fragment(name, place, content):
    return {"name": name, "position": place, "children": fragment_frame() + content}


def fragments():
    def item(i, x, y):
        return time_item(f"ItemAddThreeSeconds{i}", x, y)

    pool = [
        ("MapFragmentOpen", [item(0, 10, 1.5), item(1, 21, -1)]),
        ("MapFragmentPillars", [needle_block("Pillar0", 10, -2.5, 0.6, 4),
                                needle_block("Pillar1", 20, 2.5, 0.6, 4),
                                item(0, 15, 0)]),
        ("MapFragmentMagnets", [magnet("Magnet0", 10, 2, True, radius=2,
                                       path="MapFragmentMagnets/Magnet0"),
                                magnet("Magnet1", 21, -2, False, radius=2,
                                       path="MapFragmentMagnets/Magnet1"),
                                item(0, 16, 0)]),
        ("MapFragmentLights", [traffic_area("TrafficArea0", 15, 4, 4, 3.5,
                                            path="MapFragmentLights/TrafficArea0"),
                               item(0, 8, -1.5), item(1, 23, -1.5)]),
        ("MapFragmentBlocks", [needle_block("Block0", 9, 1.5, 1, 1),
                               needle_block("Block1", 15, -1.5, 1, 1),
                               needle_block("Block2", 22, 1, 1, 1),
                               item(0, 15, 2.5)]),
    ]
    # Parked far below the course until the manager lays them.
    return [fragment(name, [-2000, -600 - 200 * i, 0], content)
            for i, (name, content) in enumerate(pool)]


def chasing_wall(x):
    """Deadly to touch; it drags a needle floor along far below the course, so a ball that
    falls through a gap in the course still ends its run. Its face is a column of spikes
    pointing the way it comes, inside its trigger."""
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
            {"name": "KillFloor", "tag": "NeedleDestroyingBall", "position": [0, -20, 0],
             "components": [{"type": "BoxCollider", "isTrigger": True, "size": [400, 2]},
                            {"type": "MovingBody"}]}],
    }


def survival():
    # The ball starts inside the first fragment's trigger, so the course grows at once.
    start = (-188, -42)
    pool = fragments()
    course = [
        fragment("MapFragmentStart", [-190, -40, 0], [time_item("ItemAddThreeSeconds", 16, 1)]),
        *pool,
        {"name": "SurvivalModeManager", "components": [
            {"type": "SurvivalModeManager", "playerReference": "@Player",
             "playerScriptReference": "@Player", "widthOfEachFragment": FRAGMENT_WIDTH,
             "mapFragments": [f"@{f['name']}" for f in pool]}]},
        chasing_wall(-202),
    ]
    return level("SurvivalMode_0", start, Physics(launch=0.06), course, survival=True)
