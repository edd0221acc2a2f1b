"""Levels 11 to 20: wheels, a long patient course, traffic areas, then the first mixtures."""

from levels.pieces import (bumper, clear_item, doorway, frame, items, magnet, needle_block,
                           needle_wall, traffic_area, wall, wheel)
from levels.scene import Physics, level


def level_11():
    """The wheel: one slow wheel with four needle arms turns in the middle of the room; the
    time items lie inside its reach, the clear item past it."""
    arms = [(a, 2.6, "needle") for a in (0, 90, 180, 270)]
    course = frame(-6, -5, 22, 6, left="wall", right="wall") + [
        wheel("Wheel", 8, 0.5, arms, speed=0.8),
        *items([(8, 2.2), (8, -1.2), (5, 3.5), (11, -3)]),
        needle_block("Post", 14.5, -3, 0.6, 4),
        clear_item(18, 1),
    ]
    return level("Level_11", (-3, -3), Physics(launch=0.05, view=6, camera_speed=1.5), course,
                 caption_text="Wheels turn while the ball is in play; their needles still kill.")


def level_12():
    """A wheel of bumpers: each arm is a one-shot bumper that throws the ball back up, and the
    clear item hangs high over a needle floor."""
    arms = [(a, 2.2, "bumper") for a in range(0, 360, 60)]
    course = frame(-6, -5, 20, 8, left="wall", right="wall") + [
        wheel("BumperWheel", 7, -1, arms, speed=1.2, clockwise=True),
        needle_block("Divider", 12.5, -2, 0.6, 6),
        *items([(7, 2.5), (3, 3), (11, 4), (16, 0)]),
        clear_item(16.5, 5),
    ]
    return level("Level_12", (-3, -3), Physics(launch=0.04, view=6.5, camera_speed=1.8), course)


def level_13():
    """Two wheels turning against each other, a gap between their needle arms that opens and
    shuts; a reflecting wheel at the far end turns the ball back towards the clear item."""
    needles = [(a, 2.4, "needle") for a in (0, 120, 240)]
    course = frame(-6, -5, 32, 6, left="wall", right="wall") + [
        wheel("WheelLeft", 6, 0.5, needles, speed=1.0),
        wheel("WheelRight", 13, 0.5, needles, speed=1.0, clockwise=True),
        wheel("Reflector", 24, 0.5, [(a, 2.2, "wall") for a in (0, 90, 180, 270)], speed=0.6),
        *items([(9.5, 0.5), (6, 4.3), (13, -3.5), (19, 3), (28, -2)]),
        clear_item(19, -3),
    ]
    return level("Level_13", (-3, -3), Physics(gravity=0.0055, launch=0.05, view=6,
                                                 camera_speed=1.5), course)


def level_14():
    """Patience: a long switchback down through six floors, each floor's gap at the other end
    from the last, with slow wheels guarding the drops. Two minutes on the clock; an A asks for
    a steady hand more than haste."""
    floors, wheels, places = [], [], []
    for i in range(6):
        y = 15 - 5 * i
        gap_right = i % 2 == 0
        # Each floor meets the wall on its closed side and leaves a gap of four on the other.
        floors.append(needle_block(f"Floor{i}", 5 if gap_right else 9, y, 24, 0.5))
        gap_x = 19 if gap_right else -5
        wheels.append(wheel(f"Guard{i}", gap_x, y - 2.5, [(a, 1.5, "needle") for a in (0, 180)],
                            speed=0.6, clockwise=i % 2 == 1))
        places += [(gap_x - 6 if gap_right else gap_x + 6, y + 2.2), (7, y + 2.6)]
    course = frame(-7, -19, 21, 20, left="wall", right="wall") + floors + wheels + [
        *items(places[1:]),
        clear_item(-4, -16.5),
    ]
    return level("Level_14", (-4, 16), Physics(gravity=0.005, rebound=0.17, launch=0.03,
                                                   view=6, camera_speed=1.5), course)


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
    return level("Level_15", (-3, -3), Physics(launch=0.05, view=6, camera_speed=1.5), course,
                 caption_text="Each rebound steps the light: red, green, amber. Red kills.")


def level_16():
    """A wall of lights: three doorways one above the other, their lights out of step, so some
    doorway is always open, and the rebounds choose which."""
    course = frame(-6, -6, 24, 8, left="wall", right="wall") + [
        needle_wall("Wall0", 9, -6, -3),
        needle_wall("Wall1", 9, -1.3, 1.3),
        needle_wall("Wall2", 9, 3.2, 5.6),
        needle_wall("Wall3", 9, 7.2, 8),
        traffic_area("LightLow", 9, -0.8, 1.0, 1.7, start_color=0),
        traffic_area("LightMid", 9, 3.7, 1.0, 1.9, start_color=1),
        traffic_area("LightHigh", 9, 7.7, 1.0, 1.6, start_color=2),
        *items([(3, 0), (3, 5), (14, 5), (14, -3), (19, 2)]),
        clear_item(21, -3),
    ]
    return level("Level_16", (-3, -4), Physics(launch=0.04, view=6.5, camera_speed=1.8), course)


def level_17():
    """Lights and walls: the walls rebound the ball too, so each wall it meets steps the
    lights as well; a narrow room of them to cross."""
    course = frame(-6, -5, 28, 6, left="wall", right="wall") + [
        wall("BaffleOne", 4, -1, 3, angle=60),
        wall("BaffleTwo", 12, 2, 3, angle=-60),
        wall("BaffleThree", 20, -1, 3, angle=60),
        *doorway("GateOne", 8, -5, 6, -1.5, 1, light=1),
        *doorway("GateTwo", 16, -5, 6, 0, 2.5, light=2),
        *items([(2, 2.5), (12, -2), (18, 4), (24, 3)]),
        clear_item(25, -2.5),
    ]
    return level("Level_17", (-3, -3), Physics(gravity=0.0065, launch=0.05, view=6,
                                                 camera_speed=1.5), course)


def level_18():
    """A niche: the way to the clear item is short, but an A needs the time items hidden in a
    pocket behind a needle lip at the top of the room, reached through a narrow gap."""
    course = frame(-6, -5, 18, 9, left="wall", right="wall") + [
        needle_block("PocketFloor", 2.5, 4.5, 9, 0.5),
        needle_block("PocketLip", 7.25, 5.6, 0.5, 1.7),
        needle_block("Pillar", 9, -2.5, 0.6, 5),
        *items([(-1, 6.4), (0.5, 7.5), (2, 6.4), (3.5, 7.5), (5, 6.4), (-2.5, 7.5), (13, 3),
                (4, 0)]),
        clear_item(14, -2),
    ]
    return level("Level_18", (-3, -3), Physics(launch=0.03, view=6.5, camera_speed=1.8), course)


def level_19():
    """Mixed: a red magnet at the heart of a wheel of needles; the ball may ride the pull round
    the hub, between the arms, for the items there."""
    arms = [(a, 3.2, "needle") for a in (45, 135, 225, 315)]
    course = frame(-6, -6, 26, 7, left="wall", right="wall") + [
        wheel("Wheel", 9, 0.5, arms, speed=0.7),
        magnet("Magnet", 9, 0.5, True, radius=3.6, strength=0.004),
        *items([(9, 2.3), (10.8, 0.5), (9, -1.3), (7.2, 0.5), (4, 4), (15, -4)]),
        needle_block("Barrier", 17, 0, 0.6, 6),
        clear_item(22, -3),
    ]
    return level("Level_19", (-3, -4), Physics(gravity=0.0055, launch=0.05, view=6.5,
                                                 camera_speed=1.8), course)


def level_20():
    """A breakthrough: a wall of bumpers blocks the room from floor to ceiling; each one the
    ball meets is gone, and beyond the breach lies the clear item."""
    course = frame(-6, -5, 24, 7, left="wall", right="wall") + [
        *[bumper(f"Brick{i}", 10, -4.2 + 1.25 * i) for i in range(9)],
        *[bumper(f"BrickBehind{i}", 10.5, -3.6 + 1.25 * i) for i in range(8)],
        needle_block("Spur", 5, 4, 3, 0.6),
        *items([(3, 1), (6, 5.5), (7, -2), (14, 4), (17, -2)]),
        clear_item(20, 1),
    ]
    return level("Level_20", (-3, -3), Physics(launch=0.04, view=6, camera_speed=1.5), course)


LEVELS = [level_11, level_12, level_13, level_14, level_15, level_16, level_17, level_18,
          level_19, level_20]
