#!/usr/bin/env python3
"""Writes the level scenes: Level_1 to Level_30 and SurvivalMode_0.

Level_1 and Level_2 are laid out by hand below; Level_3 to Level_30 share one short placeholder
course until they get their own. The JSON it writes is committed; nothing runs this at build time.

    python3 tools/generate_level_scenes.py        # rewrites scenes/Level_*.json, SurvivalMode_0.json
"""

import json
import pathlib

SCENES = pathlib.Path(__file__).resolve().parent.parent / "scenes"

GRAVITY = 0.006          # per fixed step
REBOUND = 0.2            # per fixed step
# The camera's speed limit is (cameraSpeed + 1.02) x 4.5 units a second; the ball rebounds at
# 10 units a second at time scale 1, so the default would lose it. 2 gives 13.6.
CAMERA_SPEED = 2

# Colours a player with red-green colour blindness still tells apart (docs/rendering.md); shapes
# and labels carry the meaning as well.
DEADLY = [0.8, 0.25, 0.3, 1]
BUMPER = [0.9, 0.45, 0.75, 1]
GOAL = [0.35, 0.8, 1, 1]           # the clear item's star, prefabs/ItemClearStage.json
PARKED = [1000, 1000, 0]


# --- world pieces ---------------------------------------------------------------------------

def needle_strip(name, x, y, width, pointing_up=True):
    """A row of spikes from x to x + width with its base at y; one trigger covers the row."""
    spikes = max(1, round(width / 0.5))
    step = width / spikes
    height = 0.45
    tip = height if pointing_up else -height
    children = [{
        "name": f"Spike{i}",
        "position": [-width / 2 + step * (i + 0.5), 0, 0],
        "rotation": 0 if pointing_up else 180,
        "components": [{"type": "Sprite", "shape": "triangle", "size": [step, height],
                        "color": [0.82, 0.83, 0.88, 1], "order": 2}],
    } for i in range(spikes)]
    # The trigger stops a little short of the tips, so a ball has to meet the spikes to die.
    return {
        "name": name,
        "tag": "NeedleDestroyingBall",
        "position": [x + width / 2, y + tip / 2, 0],
        "components": [{"type": "BoxCollider", "isTrigger": True, "size": [width, height * 0.8]}],
        "children": children,
    }


def needle_block(name, x, y, width, height):
    """A block bristling with spikes: deadly on every side. The teeth reach the trigger's edge."""
    return {
        "name": name,
        "tag": "NeedleDestroyingBall",
        "position": [x, y, 0],
        "components": [
            {"type": "Sprite", "shape": "spikedBox", "size": [width, height],
             "color": DEADLY, "order": 2},
            {"type": "BoxCollider", "isTrigger": True, "size": [width, height]},
        ],
    }


def wall(name, x, y, width, height):
    """A solid wall the ball rebounds from at the rebound speed."""
    return {
        "name": name,
        "tag": "PlatePerp",
        "position": [x, y, 0],
        "components": [
            {"type": "Sprite", "shape": "box", "size": [width, height],
             "color": [0.33, 0.37, 0.5, 1], "order": 1},
            {"type": "BoxCollider", "size": [width, height]},
        ],
    }


def bumper(name, x, y):
    """A one-shot bumper: sends the ball back and up, then is gone."""
    return {
        "name": name,
        "tag": "PlatePerpendicular",
        "position": [x, y, 0],
        "components": [
            {"type": "Sprite", "shape": "roundedBox", "size": [0.4, 1.2],
             "color": BUMPER, "order": 2},
            {"type": "BoxCollider", "size": [0.4, 1.2]},
        ],
    }


def magnet(name, x, y, attracts, radius=2.5, path=None):
    """N pulls the ball in, S pushes it away; the letter tells them apart in any colour."""
    path = path or name
    return {
        "name": name,
        "position": [x, y, 0],
        "components": [{"type": "Sprite", "shape": "circle", "size": [0.62, 0.62],
                        "color": [0.55, 0.55, 0.6, 1], "order": 2}],
        "children": [
            {"name": "RedCenterCircleReference", "components": [
                {"type": "Sprite", "shape": "circle", "size": [0.48, 0.48],
                 "color": [0.85, 0.3, 0.3, 1], "order": 3, "label": "N",
                 "labelColor": [1, 1, 1, 1]}]},
            {"name": "BlueCenterCircleReference", "components": [
                {"type": "Sprite", "shape": "circle", "size": [0.48, 0.48],
                 "color": [0.3, 0.45, 0.9, 1], "order": 3, "label": "S",
                 "labelColor": [1, 1, 1, 1]}]},
            {"name": "Field", "components": [
                {"type": "Sprite", "shape": "circle", "size": [2 * radius, 2 * radius], "order": 1},
                {"type": "CircleCollider", "isTrigger": True, "radius": radius},
                {"type": "PolarMagnet", "isPolarN": attracts,
                 "redCenterCircleReference": f"@{path}/RedCenterCircleReference",
                 "blueCenterCircleReference": f"@{path}/BlueCenterCircleReference"}]},
        ],
    }


def traffic_area(name, x, y, width, height, start_color=0, path=None):
    """A lamp in a dark housing; the deadly zone beneath shows only while the lamp is red, so
    the zone, not the lamp's hue, says when it kills."""
    path = path or name
    return {
        "name": name,
        "position": [x, y, 0],
        "components": [
            {"type": "Sprite", "shape": "circle", "size": [0.5, 0.5], "order": 3},
            {"type": "TrafficArea", "startColorNumber": start_color,
             "collisionAreaForRedReference": f"@{path}/CollisionAreaForRedReference"},
        ],
        "children": [{
            "name": "Housing",
            "components": [{"type": "Sprite", "shape": "roundedBox", "size": [0.72, 0.72],
                            "color": [0.12, 0.13, 0.17, 1], "order": 2}],
        }, {
            "name": "CollisionAreaForRedReference",
            "tag": "TrafficArea",
            "position": [0, -height / 2 - 0.5, 0],
            "components": [
                {"type": "Sprite", "shape": "box", "size": [width, height],
                 "color": [DEADLY[0], DEADLY[1], DEADLY[2], 0.3], "order": 1},
                {"type": "BoxCollider", "isTrigger": True, "size": [width, height]},
            ],
        }],
    }


def time_item(name, x, y):
    return {"prefab": "ItemAddThreeSeconds", "name": name, "position": [x, y, 0]}


def clear_item(x, y):
    return {"prefab": "ItemClearStage", "name": "ItemClearStage", "position": [x, y, 0]}


# --- the parts every level shares ------------------------------------------------------------

def ball(start, survival=False):
    player = {
        "type": "Player",
        "gravity": GRAVITY,
        "regularReflectVelocityY": REBOUND,
        "uiManagerScriptReference": "@UiManagerScriptReference",
        "timeLimitReference": "@TextTimeLeft",
        "particleWhenPlayerIsKilled": "@Player/ParticleWhenPlayerIsKilled",
        "audioWoodenHit": "@AudioWoodenHit",
        "audioExplodePlasticBag": "@AudioExplodePlasticBag",
        "audioCoin1": "@AudioCoin1",
        "debugCrossLine": "@DebugCrossLine",
        "touchStartPointUI": "@TouchStartPointUI",
        "touchEndingPointUI": "@TouchEndingPointUI",
        "platePerp": "@PlatePerp",
        "platePerp2": "@PlatePerp2",
        "particleAddThreeSeconds1": "@ParticleAddThreeSeconds1",
        "particleAddThreeSeconds2": "@ParticleAddThreeSeconds2",
        "particleAddThreeSeconds3": "@ParticleAddThreeSeconds3",
        "particleItemClearStage": "@ParticleItemClearStage",
    }
    if survival:
        player["survivalModeManagerScriptReference"] = "@SurvivalModeManager"
    return {
        "name": "Player",
        "tag": "Players",
        "position": [start[0], start[1], 0],
        "components": [
            {"type": "Sprite", "shape": "circle", "size": [0.3, 0.3],
             "color": [0.98, 0.82, 0.28, 1], "order": 10},
            {"type": "CircleCollider", "radius": 0.15},
            {"type": "MovingBody"},
            player,
        ],
        "children": [{"name": "ParticleWhenPlayerIsKilled", "components": [
            {"type": "ParticleEffect", "duration": 0.8, "count": 30, "speed": 3,
             "size": 0.07, "color": [0.98, 0.82, 0.28, 1]}]}],
    }


def effects():
    objects = []
    for i in (1, 2, 3):
        name = f"ParticleAddThreeSeconds{i}"
        objects.append({"prefab": "ItemEffect", "name": name,
                        "components": [{"type": "ItemParticleDurations", "thisParticle": f"@{name}"}]})
    objects.append({"prefab": "ItemEffect", "name": "ParticleItemClearStage", "components": [
        {"type": "ParticleEffect", "duration": 1.0, "count": 40, "color": GOAL},
        {"type": "ItemParticleDurations", "thisParticle": "@ParticleItemClearStage"}]})
    return objects


def sounds():
    return [{"name": name, "components": [{"type": "SoundSource", "clip": clip}]}
            for name, clip in (("AudioWoodenHit", "wooden_hit"),
                               ("AudioExplodePlasticBag", "explode_plastic_bag"),
                               ("AudioCoin1", "coin_1"))]


def death_panel(survival):
    """Survival's death panel shows the score in its caption and the best score in the strip
    between the caption and the buttons."""
    panel = {"prefab": "PanelDeath", "name": "PanelDeath"}
    if survival:
        panel["children"] = [{"name": "TextSurvivalModeBestScore", "position": [0, 8, 0],
                              "components": [
                                  {"type": "UiRect", "size": [700, 44]},
                                  {"type": "Text", "text": "Best score: ", "fontSize": 30,
                                   "color": [0.92, 0.92, 0.94, 1]}]}]
    return panel


def ui_manager(survival):
    manager = {"prefab": "UIManager", "name": "UiManagerScriptReference"}
    if survival:
        manager["components"] = [{"type": "UIManager",
                                  "textSurvivalModeBestScore": "@TextSurvivalModeBestScore"}]
    return manager


def screen(survival=False):
    """The input surface, the drag markers and preview, the time text, the pause button and the
    panels; later objects lie on top, so the panels cover the input surface when shown."""
    return [
        {"name": "InputSurface", "position": [640, 360, 0], "components": [
            {"type": "UiRect", "size": [1280, 720]},
            {"type": "PointerEvents", "onPress": "@Player.SetTouchStartPoint",
             "onMove": "@Player.SettingTouchFinishPoint", "onRelease": "@Player.CreateDragBlock"}]},
        {"name": "DebugCrossLine", "active": False, "position": [640, 90, 0], "components": [
            {"type": "UiRect", "size": [110, 8]},
            {"type": "Image", "shape": "roundedBox", "color": [1, 1, 1, 0.7],
             "raycastTarget": False}]},
        {"name": "TouchStartPointUI", "position": [640, 360, 0], "components": [
            {"type": "UiRect", "size": [36, 36]},
            {"type": "Image", "shape": "circle", "color": [1, 1, 1, 1], "raycastTarget": False},
            {"type": "LineRenderer", "color": [1, 1, 1, 0.35]},
            {"type": "TouchPoints"}]},
        {"name": "TouchEndingPointUI", "position": [640, 360, 0], "components": [
            {"type": "UiRect", "size": [36, 36]},
            {"type": "Image", "shape": "ring", "color": [1, 1, 1, 1], "raycastTarget": False}]},
        {"prefab": "TextTimeLeft", "name": "TextTimeLeft"},
        ui_manager(survival),
        {"prefab": "BtPause", "name": "BtPause"},
        {"prefab": "PanelPause", "name": "PanelPause"},
        death_panel(survival),
        {"prefab": "PanelSkip", "name": "PanelAskingWatchingRewardAD"},
        {"prefab": "PanelClear", "name": "PanelClear"},
    ]


def level(name, start, launch_speed, course, survival=False, camera_speed=CAMERA_SPEED,
          view_size=5):
    """view_size is half the screen's height in world units."""
    objects = [
        {"name": "Main Camera", "position": [start[0], start[1], -10], "components": [
            {"type": "Camera", "orthographicSize": view_size},
            {"type": "CameraMoving", "cameraSpeed": camera_speed, "player": "@Player"}]},
        ball(start, survival),
        {"name": "StartHole", "position": [start[0], start[1], 0], "scale": [0.1, 0.1, 0.1],
         "components": [
             {"type": "Sprite", "shape": "circle", "size": [3, 3],
              "color": [0.02, 0.02, 0.05, 1], "order": 1},
             {"type": "StartHole", "lrStartSpeed": launch_speed, "playerReference": "@Player"}]},
        {"prefab": "DragPlate", "name": "PlatePerp"},
        {"prefab": "DragPlate", "name": "PlatePerp2"},
    ]
    objects += course + effects() + sounds() + screen(survival)
    return {"name": name, "objects": objects}


# --- the levels ------------------------------------------------------------------------------

def level_1():
    """Over a needle pillar, then under a needle overhang, to the clear item on its pedestal;
    three time items lie on the way for those who want an A."""
    course = [
        wall("WallLeft", -10, 0.5, 0.5, 11),
        wall("WallRight", 20, 0.5, 0.5, 11),
        needle_strip("NeedleFloor", -9.75, -4.5, 29.5),
        needle_block("NeedlePillar", 3, -2, 0.6, 5),
        needle_block("NeedleOverhang", 9, 4.5, 3, 7),
        time_item("ItemAddThreeSeconds", -1.5, 2.2),
        time_item("ItemAddThreeSeconds2", 6, -1),
        time_item("ItemAddThreeSeconds3", 11.5, -0.5),
        wall("Pedestal", 15, -2.7, 2, 0.3),
        clear_item(15, -2),
    ]
    return level("Level_1", (-6, -1), 0.04, course)


def level_2():
    """A corridor between needles with two gates, the second one low; a repelling magnet past
    the first gate pushes the ball down, and a bumper past the clear item sends it back."""
    course = [
        wall("WallLeft", -9, 0, 0.5, 10),
        needle_strip("NeedleFloor", -8.75, -4.5, 28),
        needle_strip("NeedleCeiling", -8.75, 4.5, 28, pointing_up=False),
        needle_block("GateLower", 2, -2.5, 0.6, 4),
        needle_block("GateUpper", 2, 3, 0.6, 3),
        magnet("Magnet", 6, 2.8, False, radius=2.2),
        needle_block("SecondGateLower", 10, -3.75, 0.6, 1.5),
        needle_block("SecondGateUpper", 10, 1.75, 0.6, 5.5),
        time_item("ItemAddThreeSeconds", -1.5, 1.5),
        time_item("ItemAddThreeSeconds2", 7.5, -2),
        clear_item(14, 0.5),
        bumper("Bumper", 17, 0),
    ]
    return level("Level_2", (-6, -2), 0.06, course)


def placeholder(n):
    """One time item on the launch arc and the clear item a single rebound further on."""
    course = [
        wall("WallLeft", -4, 0, 0.5, 10),
        needle_strip("NeedleFloor", -3.75, -4.5, 14),
        time_item("ItemAddThreeSeconds", 1.32, 3.2),
        clear_item(4.1, 2.6),
    ]
    return level(f"Level_{n}", (0, 0), 0.04, course)


# --- survival --------------------------------------------------------------------------------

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
    return level("SurvivalMode_0", start, 0.06, course, survival=True)


def write(scene):
    path = SCENES / f"{scene['name']}.json"
    path.write_text(json.dumps(scene, indent=1) + "\n")


def main():
    write(level_1())
    write(level_2())
    for n in range(3, 31):
        write(placeholder(n))
    write(survival())


if __name__ == "__main__":
    main()
