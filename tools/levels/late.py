"""Levels 21 to 30: the mechanisms together, different gravities, and the finale."""

import math

from levels.pieces import (bumper, clear_item, doorway, frame, items, magnet, needle_ball,
                           needle_block, needle_wall, traffic_area, wall, wheel)
from levels.scene import Physics, level


def level_21():
    """A descent: down a tall shaft between slanted walls that throw the ball from side to
    side, past needle ledges, to the clear item at the bottom."""
    floors = 9
    top = 5 * floors + 2
    slants = [wall(f"Slant{i}", -2.2 if i % 2 == 0 else 2.2, top - 6 - 5 * i, 3.4,
                   angle=-25 if i % 2 == 0 else 25) for i in range(floors)]
    ledges = [needle_block(f"Ledge{i}", 3.2 if i % 2 == 0 else -3.2, top - 8.5 - 5 * i, 2.6, 0.5)
              for i in range(floors)]
    course = frame(-5, -5, 5, top + 4) + slants + ledges + [
        *items([(2, top - 18), (-2, top - 28), (-2, top - 43)]),
        wall("Pedestal", 0, -3, 2),
        clear_item(0, -2.2),
    ]
    physics = Physics(gravity=0.007, rebound=0.2, launch=0.02, view=6.5, camera_speed=2.5)
    return level("Level_21", (0, top), physics, course)


def level_22():
    """A maze of lights and walls: twelve doorways in a row, and walls between them whose
    rebounds step the lights as well as the plates do."""
    doors = [(6, -1, 1.5, 1), (14, 1.5, 4, 0), (22, -3, -0.5, 2), (30, -0.5, 2, 1),
             (38, 2, 4.5, 2), (46, -2.5, 0, 0), (54, 0, 2.5, 2), (62, 2, 4.5, 1),
             (70, -3, -0.5, 0), (78, 1, 3.5, 2), (86, -1.5, 1, 1), (94, 2, 4.5, 0)]
    course = frame(-6, -5, 104, 6, left="wall", right="wall")
    for i, (x, low, high, light) in enumerate(doors):
        course += doorway(f"Door{i}", x, -5, 6, low, high, light=light)
    course += [
        wall("Deflector", 10, -2.5, 2.5, angle=45),
        wall("Ceilinger", 18, 3.5, 2.5, angle=-45),
        wall("Kicker", 26, -3, 2.5, angle=-30),
        wall("Roof", 34, 4, 2.5, angle=30),
        wall("Step", 42, -1, 2.5, angle=-30),
        wall("Lid", 58, 4, 2.5, angle=30),
        wall("Sill", 66, -3, 2.5, angle=-45),
        wall("Ledge", 82, -2, 2.5, angle=30),
        wall("Eave", 90, 4, 2.5, angle=-30),
        *items([(42, 3)]),
        clear_item(101, -2.5),
    ]
    physics = Physics(gravity=0.0042, rebound=0.15, launch=0.05, view=6, camera_speed=1.5)
    return level("Level_22", (-3, -3), physics, course)


def level_23():
    """A string of time items wound between two magnets that pull; follow the pull from one to the
    other without touching the needle posts between them."""
    string = [(3, 1), (6, 3.5), (9, 2), (11, 0), (13, -2), (15, -3.5), (18, -1), (21, 1)]
    course = frame(-6, -5, 32, 6, left="wall", right="wall") + [
        magnet("MagnetOne", 7, 1, True, radius=3, strength=0.004),
        magnet("MagnetTwo", 15, 0, True, radius=3, strength=0.004),
        needle_wall("PostOne", 11, 3, 6),
        needle_wall("PostTwo", 11, -5, -2.5),
        needle_ball("Mine", 19, -3, 0.6),
        *items(string),
        clear_item(28, 0),
    ]
    physics = Physics(gravity=0.0055, launch=0.05, view=6, camera_speed=1.5)
    return level("Level_23", (-3, -3), physics, course)


def level_24():
    """Wheels in front of lit doorways: wait for the arms and count the rebounds, twice."""
    arms = [(a, 2.3, "needle") for a in (0, 90, 180, 270)]
    course = frame(-6, -5, 38, 6, left="wall", right="wall") + [
        wheel("Wheel", 7, 0.5, arms, speed=1.2, clockwise=True),
        *doorway("Door", 13, -5, 6, -0.5, 2, light=1),
        wheel("WheelTwo", 21, 0.5, arms, speed=1.2),
        *doorway("DoorTwo", 27, -5, 6, 1, 3.5, light=2),
        *items([(21, -3.5)]),
        clear_item(34, 2),
    ]
    physics = Physics(gravity=0.0063, rebound=0.2, launch=0.04, view=6, camera_speed=1.5)
    return level("Level_24", (-3, -3), physics, course)


def level_25():
    """Quick: eleven seconds, two bumpers and a blue magnet guarding the last item; the
    shortest way is not the one with the most time left."""
    course = frame(-6, -5, 30, 6, left="wall", right="wall") + [
        bumper("BumperOne", 4, -1.5),
        bumper("BumperTwo", 10, 1.5),
        magnet("Magnet", 18, -1.5, False, radius=2),
        needle_wall("Post", 7, -5, -1.5),
        needle_wall("PostTwo", 14, 1, 6),
        needle_wall("PostThree", 22, -5, 0),
        *items([(18, -1.5)]),
        clear_item(27, 2),
    ]
    physics = Physics(gravity=0.0065, launch=0.05, view=6, camera_speed=1.5)
    return level("Level_25", (-3, -3), physics, course)


def level_26():
    """An astronaut's low gravity: the ball floats, every rebound carries it far, and the room
    is a field of mines to drift through."""
    mines = [(2, 2), (5, -2), (8, 3), (11, 0), (14, -3), (14, 4), (18, 1), (21, -2), (24, 3),
             (28, -1), (31, 3.5), (34, -3), (37, 1), (41, 4), (44, -2), (47, 2), (51, -3),
             (54, 1), (57, 4.5), (60, -1), (64, 2.5), (67, -3), (70, 1), (74, 4)]
    course = frame(-6, -6, 82, 8, left="wall", right="wall") + [
        *[needle_ball(f"Mine{i}", x, y, 0.7) for i, (x, y) in enumerate(mines)],
        *items([(31, 0.5), (57, -3)]),
        clear_item(78, 0),
    ]
    physics = Physics(gravity=0.0015, rebound=0.15, launch=0.05, view=6.5, camera_speed=1.2)
    return level("Level_26", (-3, -3), physics, course)


def level_27():
    """A crown of time items round an orange N magnet: ride the orbit for as many as the clock
    needs, then break away to the clear item over the needles."""
    crown = [(10 + 3 * dx, 0.5 + 3 * dy) for dx, dy in
             ((1, 0), (0.81, 0.59), (0.31, 0.95), (-0.31, 0.95), (-0.81, 0.59), (-1, 0),
              (-0.81, -0.59), (-0.31, -0.95), (0.31, -0.95), (0.81, -0.59))]
    course = frame(-6, -5, 26, 7, left="wall", right="wall") + [
        magnet("Magnet", 10, 0.5, True, radius=4.2, strength=0.006),
        needle_ball("Core", 10, 0.5, 0.6),
        needle_wall("Fence", 17, -5, 3),
        *items(crown + [(3, 3)]),
        clear_item(22, -2),
    ]
    physics = Physics(gravity=0.0057, rebound=0.2, launch=0.05, view=6.5, camera_speed=1.8)
    return level("Level_27", (-3, -3), physics, course)


def level_28():
    """Calm: gentle gravity and a soft rebound, a long wave of time items over a quiet needle
    floor; only a clean sweep of them gives an A."""
    wave = [(1 + 2 * i, 1 + 2.5 * math.sin(i * math.pi / 4)) for i in range(12)]
    course = frame(-6, -5, 32, 6, left="wall", right="wall") + [
        *items(wave),
        needle_block("Reef", 14, -3.5, 4, 1),
        clear_item(29, 0),
    ]
    physics = Physics(gravity=0.003, rebound=0.15, launch=0.05, view=6, camera_speed=1.2)
    return level("Level_28", (-3, -3), physics, course)


def level_29():
    """Three seconds: the first time item is on the launch, the next two only a rebound away,
    and a wheel and a light stand between the rest and the clear item."""
    course = frame(-5, -5, 24, 6, left="wall", right="wall") + [
        *items([(0.9, 2.6), (3.5, 2.5), (6, 0), (9, 3), (15, -2)]),
        wheel("Wheel", 11.5, -0.5, [(a, 2, "needle") for a in (0, 120, 240)], speed=1.0),
        *doorway("Door", 17, -5, 6, -0.5, 2, light=2),
        clear_item(21, 0),
    ]
    physics = Physics(gravity=0.0066, rebound=0.21, launch=0.045, view=6, camera_speed=1.5)
    return level("Level_29", (0, -1), physics, course)


def level_30():
    """The finale: bumpers, both magnets, wheels, lit doorways and walls, one after another
    down a long hall."""
    arms = [(a, 2.4, "needle") for a in (0, 90, 180, 270)]
    course = frame(-6, -5, 92, 7, left="wall", right="wall") + [
        bumper("BumperOne", 4, -2),
        bumper("BumperTwo", 7, 2),
        magnet("MagnetPush", 12, 2.5, False, radius=2.2),
        magnet("MagnetPull", 17, -1.5, True, radius=2.5),
        needle_wall("Post", 20, -5, 0),
        wheel("Wheel", 26, 1, arms, speed=1.0),
        *doorway("Door", 33, -5, 7, -1, 1.5, light=1),
        wall("Slope", 39, -2.5, 3, angle=30),
        needle_block("Lintel", 43, 5, 3, 3),
        wheel("BumperWheel", 50, 0, [(a, 2.2, "bumper") for a in range(0, 360, 90)], speed=1.5),
        *doorway("DoorTwo", 57, -5, 7, 2, 4.5, light=2),
        magnet("MagnetLast", 63, -1, False, radius=2.2),
        bumper("BumperLast", 70, -2),
        wheel("WheelLast", 77, 1, [(a, 2.2, "needle") for a in (45, 165, 285)], speed=1.4,
              clockwise=True),
        *doorway("DoorLast", 84, -5, 7, -0.5, 2, light=0),
        *items([(12, -1), (23, 4), (45, -2), (63, 3), (77, 4.5)]),
        clear_item(89, 2),
    ]
    physics = Physics(gravity=0.006, rebound=0.2, launch=0.05, view=6, camera_speed=1.5)
    return level("Level_30", (-3, -3), physics, course)


LEVELS = [level_21, level_22, level_23, level_24, level_25, level_26, level_27, level_28,
          level_29, level_30]
