"""Levels 11 to 20: wheels, a long patient course, traffic areas, then the first mixtures."""

from levels.pieces import (bumper, clear_item, doorway, frame, items, magnet, needle_block,
                           needle_wall, traffic_area, wall, wheel)
from levels.scene import Physics, level


def level_11():
    """The wheel: two slow wheels with four needle arms turn in a long room; the time items
    lie inside their reach, the clear item past them."""
    arms = [(a, 2.6, "needle") for a in (0, 90, 180, 270)]
    course = frame(-6, -5, 34, 6, left="wall", right="wall") + [
        wheel("Wheel", 8, 0.5, arms, speed=0.8),
        wheel("WheelTwo", 20, 0.5, arms, speed=0.8, clockwise=True),
        *items([(8, 2.2), (20, -1.2)]),
        needle_block("Post", 26.5, -3, 0.6, 4),
        clear_item(30, 1),
    ]
    physics = Physics(gravity=0.0062, rebound=0.2, launch=0.05, view=6, camera_speed=1.5)
    return level("Level_11", (-3, -3), physics, course,
                 caption_text="Wheels turn while the ball is in play; their needles still kill.")


def level_12():
    """Wheels of bumpers: each arm is a one-shot bumper that throws the ball back up, and the
    clear item hangs high over a needle floor, beyond a second wheel."""
    arms = [(a, 2.2, "bumper") for a in range(0, 360, 60)]
    course = frame(-6, -5, 32, 9, left="wall", right="wall") + [
        wheel("BumperWheel", 7, -1, arms, speed=1.2, clockwise=True),
        needle_block("Divider", 12.5, -2, 0.6, 6),
        wheel("BumperWheelTwo", 19, 1, arms, speed=1.2),
        needle_block("DividerTwo", 24.5, 0, 0.6, 10),
        *items([(11, 5), (19, 5), (22, -3)]),
        clear_item(29, 6),
    ]
    physics = Physics(gravity=0.0064, rebound=0.21, launch=0.04, view=6.5, camera_speed=1.8)
    return level("Level_12", (-3, -3), physics, course)


def level_13():
    """Two wheels turning against each other, a gap between their needle arms that opens and
    shuts; a reflecting wheel at the far end turns the ball back towards the clear item."""
    needles = [(a, 2.4, "needle") for a in (0, 120, 240)]
    course = frame(-6, -5, 40, 6, left="wall", right="wall") + [
        wheel("WheelLeft", 6, 0.5, needles, speed=1.0),
        wheel("WheelRight", 13, 0.5, needles, speed=1.0, clockwise=True),
        wheel("Reflector", 27, 0.5, [(a, 2.2, "wall") for a in (0, 90, 180, 270)], speed=0.6),
        needle_wall("Screen", 20, -5, 2),
        *doorway("Door", 33, -5, 6, -1.5, 1.5),
        *items([(9.5, 0.5), (27, 4.5)]),
        clear_item(37, -2),
    ]
    physics = Physics(gravity=0.005, rebound=0.18, launch=0.05, view=6, camera_speed=1.5)
    return level("Level_13", (-3, -3), physics, course)


def level_14():
    """Patience: a long switchback down through ten floors, each floor's gap at the other end
    from the last, with slow wheels guarding the drops. Two minutes on the clock; an A asks for
    a steady hand more than haste."""
    floors, wheels, places = [], [], []
    for i in range(10):
        y = 35 - 5 * i
        gap_right = i % 2 == 0
        # Each floor meets the wall on its closed side and leaves a gap of four on the other.
        floors.append(needle_block(f"Floor{i}", 5 if gap_right else 9, y, 24, 0.5))
        gap_x = 19 if gap_right else -5
        wheels.append(wheel(f"Guard{i}", gap_x, y - 2.5, [(a, 1.5, "needle") for a in (0, 180)],
                            speed=0.6, clockwise=i % 2 == 1))
        places.append((7, y + 2.6))
    course = frame(-7, -19, 21, 40, left="wall", right="wall") + floors + wheels + [
        *items(places[5:6]),
        clear_item(-4, -16.5),
    ]
    physics = Physics(gravity=0.005, rebound=0.16, launch=0.03, view=6, camera_speed=1.5)
    return level("Level_14", (-4, 36), physics, course)


def level_15():
    """The traffic light: a light hangs over each of two doorways; every rebound steps it red,
    green, amber, and the doorway kills while it is red. Count the rebounds before going
    through."""
    course = frame(-6, -5, 26, 6, left="wall", right="wall") + [
        *doorway("DoorOne", 6, -5, 6, -2, 0.5, light=1),
        *doorway("DoorTwo", 14, -5, 6, -0.5, 2, light=2),
        *items([(2, 2), (10, 0), (18, 3), (21, -2)]),
        clear_item(23, 1),
    ]
    physics = Physics(gravity=0.0058, rebound=0.19, launch=0.05, view=6, camera_speed=1.5)
    return level("Level_15", (-3, -3), physics, course,
                 caption_text="Each rebound steps the light: red, green, amber. Red kills.")


def level_16():
    """Walls of lights: five walls, each with three doorways one above the other, their lights
    out of step, so some doorway is always open, and the rebounds choose which."""
    course = frame(-6, -6, 88, 8, left="wall", right="wall")
    walls = (("First", 9, 0), ("Second", 25, 1), ("Third", 41, 2), ("Fourth", 57, 0),
             ("Fifth", 73, 1))
    for name, x, shift in walls:
        course += [
            needle_wall(f"{name}0", x, -6, -3),
            needle_wall(f"{name}1", x, -1.3, 1.3),
            needle_wall(f"{name}2", x, 3.2, 5.6),
            needle_wall(f"{name}3", x, 7.2, 8),
            traffic_area(f"{name}Low", x, -0.8, 1.0, 1.7, start_color=shift % 3),
            traffic_area(f"{name}Mid", x, 3.7, 1.0, 1.9, start_color=(shift + 1) % 3),
            traffic_area(f"{name}High", x, 7.7, 1.0, 1.6, start_color=(shift + 2) % 3),
        ]
    course += [
        needle_block("Spine", 17, 1, 8, 0.6),
        needle_block("SpineTwo", 33, 3, 8, 0.6),
        needle_block("SpineThree", 49, -1, 8, 0.6),
        needle_block("SpineFour", 65, 3, 8, 0.6),
        *items([(46, 0)]),
        clear_item(85, -3),
    ]
    physics = Physics(gravity=0.0035, rebound=0.14, launch=0.04, view=6.5, camera_speed=1.8)
    return level("Level_16", (-3, -4), physics, course)


def level_17():
    """Lights and walls: the walls rebound the ball too, so each wall it meets steps the
    lights as well; a narrow room of them to cross."""
    course = frame(-6, -5, 28, 6, left="wall", right="wall") + [
        wall("BaffleOne", 4, -1, 3, angle=60),
        wall("BaffleTwo", 12, 2, 3, angle=-60),
        wall("BaffleThree", 20, -1, 3, angle=60),
        *doorway("GateOne", 8, -5, 6, -1.5, 1, light=1),
        *doorway("GateTwo", 16, -5, 6, 0, 2.5, light=2),
        *items([(12, -2), (18, 4), (24, 3)]),
        clear_item(25, -2.5),
    ]
    physics = Physics(gravity=0.0065, launch=0.05, view=6, camera_speed=1.5)
    return level("Level_17", (-3, -3), physics, course)


def level_18():
    """A niche: the way to the clear item is short, but an A needs the time items hidden in a
    pocket behind a needle lip at the top of the room, reached through a narrow gap."""
    course = frame(-6, -5, 18, 9, left="wall", right="wall") + [
        needle_block("PocketFloor", 2.5, 4.5, 9, 0.5),
        needle_block("PocketLip", 7.25, 5.6, 0.5, 1.7),
        needle_block("Pillar", 9, -2.5, 0.6, 5),
        *items([(-1, 6.4), (0.5, 7.5), (2, 6.4), (3.5, 7.5), (5, 6.4), (-2.5, 7.5), (13, 3),
                (4, 0), (-4, 2)]),
        clear_item(14, -2),
    ]
    physics = Physics(gravity=0.0062, rebound=0.21, launch=0.03, view=6.5, camera_speed=1.8)
    return level("Level_18", (-3, -3), physics, course)


def level_19():
    """Mixed: orange N magnets at the hearts of two wheels of needles; the ball may ride the pull
    round a hub, between the arms, for the items there."""
    arms = [(a, 3.2, "needle") for a in (45, 135, 225, 315)]
    course = frame(-6, -6, 62, 7, left="wall", right="wall") + [
        wheel("Wheel", 9, 0.5, arms, speed=0.7),
        magnet("Magnet", 9, 0.5, True, radius=3.6, strength=0.004),
        needle_block("Barrier", 17, 0, 0.6, 6),
        wheel("WheelTwo", 27, 0.5, arms, speed=0.7, clockwise=True),
        magnet("MagnetTwo", 27, 0.5, True, radius=3.6, strength=0.004),
        needle_block("BarrierTwo", 35, 1, 0.6, 8),
        wheel("WheelThree", 45, 0.5, arms, speed=0.9),
        magnet("MagnetThree", 45, 0.5, True, radius=3.6, strength=0.004),
        needle_block("BarrierThree", 53, -1, 0.6, 8),
        *items([(9, 2.3), (27, -1.3), (21, -4), (45, 2.3)]),
        clear_item(58, 3),
    ]
    physics = Physics(gravity=0.0045, rebound=0.16, launch=0.05, view=6.5, camera_speed=1.8)
    return level("Level_19", (-3, -4), physics, course)


def level_20():
    """A breakthrough: four walls of bumpers block the room from floor to ceiling; each bumper
    the ball meets is gone, and beyond the breaches lies the clear item."""
    course = frame(-6, -5, 66, 7, left="wall", right="wall")
    for name, x in (("Brick", 10), ("Block", 24), ("Stone", 38), ("Slab", 52)):
        course += [bumper(f"{name}{i}", x, -4.2 + 1.25 * i) for i in range(9)]
        course += [bumper(f"{name}Behind{i}", x + 0.5, -3.6 + 1.25 * i) for i in range(8)]
    course += [
        needle_block("Spur", 5, 4, 3, 0.6),
        needle_block("SpurTwo", 18, -2.5, 3, 0.6),
        needle_block("SpurThree", 32, 4, 3, 0.6),
        needle_block("SpurFour", 46, -2.5, 3, 0.6),
        *items([(29, -2)]),
        clear_item(62, 1),
    ]
    physics = Physics(gravity=0.005, rebound=0.16, launch=0.04, view=6, camera_speed=1.5)
    return level("Level_20", (-3, -3), physics, course)


LEVELS = [level_11, level_12, level_13, level_14, level_15, level_16, level_17, level_18,
          level_19, level_20]
