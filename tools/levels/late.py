"""Levels 21 to 30: the mechanisms together, different gravities, and the finale."""

import math

from levels.pieces import (bumper, clear_item, doorway, frame, items, magnet, needle_ball,
                           needle_block, needle_wall, traffic_area, wall, wheel)
from levels.scene import Physics, level


def level_21():
    """A descent: down a tall shaft between slanted walls that throw the ball from side to
    side, past needle ledges, to the clear item at the bottom."""
    slants = [wall(f"Slant{i}", -2.2 if i % 2 == 0 else 2.2, 22 - 5 * i, 3.4,
                   angle=-25 if i % 2 == 0 else 25) for i in range(5)]
    ledges = [needle_block(f"Ledge{i}", 3.2 if i % 2 == 0 else -3.2, 19.5 - 5 * i, 2.6, 0.5)
              for i in range(5)]
    course = frame(-5, -5, 5, 30) + slants + ledges + [
        *items([(2, 24), (-2, 19), (2, 14), (-2, 9), (2, 4), (-2, -1)]),
        wall("Pedestal", 0, -3, 2),
        clear_item(0, -2.2),
    ]
    return level("Level_21", (0, 26), Physics(gravity=0.007, rebound=0.2, launch=0.02, view=6.5,
                                                  camera_speed=2.5), course)


def level_22():
    """A maze of lights and walls: three doorways in a row, and walls between them whose
    rebounds step the lights as well as the plates do."""
    course = frame(-6, -5, 30, 6, left="wall", right="wall") + [
        *doorway("DoorOne", 6, -5, 6, -1, 1.5, light=1),
        wall("Deflector", 10, -2.5, 2.5, angle=45),
        *doorway("DoorTwo", 14, -5, 6, 1.5, 4, light=0),
        wall("Ceilinger", 18, 3.5, 2.5, angle=-45),
        *doorway("DoorThree", 22, -5, 6, -3, -0.5, light=2),
        *items([(2, 3), (10, 2), (18, -2), (26, 3)]),
        clear_item(27, -2.5),
    ]
    return level("Level_22", (-3, -3), Physics(launch=0.05, view=6, camera_speed=1.5), course)


def level_23():
    """A string of time items wound between two red magnets; follow the pull from one to the
    other without touching the needle posts between them."""
    string = [(3, 1), (5, 3), (7, 3.5), (9, 2), (11, 0), (13, -2), (15, -2.5), (17, -1), (19, 1),
              (21, 2)]
    course = frame(-6, -5, 28, 6, left="wall", right="wall") + [
        magnet("MagnetOne", 7, 1, True, radius=3, strength=0.004),
        magnet("MagnetTwo", 15, 0, True, radius=3, strength=0.004),
        needle_wall("PostOne", 11, 3, 6),
        needle_wall("PostTwo", 11, -5, -2.5),
        needle_ball("Mine", 19, -3, 0.6),
        *items(string),
        clear_item(25, 0),
    ]
    return level("Level_23", (-3, -3), Physics(gravity=0.0055, launch=0.05, view=6,
                                                 camera_speed=1.5), course)


def level_24():
    """A wheel in front of a lit doorway: wait for the arms and count the rebounds."""
    course = frame(-6, -5, 24, 6, left="wall", right="wall") + [
        wheel("Wheel", 7, 0.5, [(a, 2.3, "needle") for a in (0, 90, 180, 270)], speed=1.2,
              clockwise=True),
        *doorway("Door", 13, -5, 6, -0.5, 2, light=1),
        *items([(4, 3.5), (7, -3.5), (17, 3), (20, -2)]),
        clear_item(20, 2),
    ]
    return level("Level_24", (-3, -3), Physics(launch=0.04, view=6, camera_speed=1.5), course)


def level_25():
    """Quick: eleven seconds, two bumpers and a blue magnet guarding the last item; the
    shortest way is not the one with the most time left."""
    course = frame(-6, -5, 20, 6, left="wall", right="wall") + [
        bumper("BumperOne", 4, -1.5),
        bumper("BumperTwo", 10, 1.5),
        magnet("Magnet", 14, -1.5, False, radius=2),
        needle_wall("Post", 7, -5, -1.5),
        *items([(4, 2.5), (10, -2.5), (14, -1.5)]),
        clear_item(17, 2),
    ]
    return level("Level_25", (-3, -3), Physics(gravity=0.0065, launch=0.05, view=6,
                                                 camera_speed=1.5), course)


def level_26():
    """An astronaut's low gravity: the ball floats, every rebound carries it far, and the room
    is a field of mines to drift through."""
    mines = [(2, 2), (5, -2), (8, 3), (11, 0), (14, -3), (14, 4), (18, 1), (21, -2), (24, 3)]
    course = frame(-6, -6, 30, 8, left="wall", right="wall") + [
        *[needle_ball(f"Mine{i}", x, y, 0.7) for i, (x, y) in enumerate(mines)],
        *items([(5, 1.5), (11, 4), (11, -3.5), (18, -3), (21, 5)]),
        clear_item(27, 0),
    ]
    return level("Level_26", (-3, -3), Physics(gravity=0.0015, rebound=0.15, launch=0.05,
                                                 view=6.5, camera_speed=1.2), course)


def level_27():
    """A crown of time items round a red magnet: ride the orbit for as many as the clock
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
    return level("Level_27", (-3, -3), Physics(launch=0.05, view=6.5, camera_speed=1.8), course)


def level_28():
    """Calm: gentle gravity and a soft rebound, a long wave of time items over a quiet needle
    floor; only a clean sweep of them gives an A."""
    wave = [(1 + 2 * i, 1 + 2.5 * math.sin(i * math.pi / 4)) for i in range(13)]
    course = frame(-6, -5, 32, 6, left="wall", right="wall") + [
        *items(wave),
        needle_block("Reef", 14, -3.5, 4, 1),
        clear_item(29, 0),
    ]
    return level("Level_28", (-3, -3), Physics(gravity=0.003, rebound=0.15, launch=0.05, view=6,
                                                 camera_speed=1.2), course)


def level_29():
    """Three seconds: the first time item is on the launch, the next two only a rebound away,
    and a wheel and a light stand between the rest and the clear item."""
    course = frame(-5, -5, 24, 6, left="wall", right="wall") + [
        *items([(0.9, 2.6), (3.5, 2.5), (6, 0), (9, 3), (15, -2), (19, 3)]),
        wheel("Wheel", 11.5, -0.5, [(a, 2, "needle") for a in (0, 120, 240)], speed=1.0),
        *doorway("Door", 17, -5, 6, -0.5, 2, light=2),
        clear_item(21, 0),
    ]
    return level("Level_29", (0, -1), Physics(launch=0.045, view=6, camera_speed=1.5), course)


def level_30():
    """The finale: bumpers, both magnets, a wheel, a lit doorway and walls, one after another
    down a long hall."""
    course = frame(-6, -5, 50, 7, left="wall", right="wall") + [
        bumper("BumperOne", 4, -2),
        bumper("BumperTwo", 7, 2),
        magnet("MagnetPush", 12, 2.5, False, radius=2.2),
        magnet("MagnetPull", 17, -1.5, True, radius=2.5),
        needle_wall("Post", 20, -5, 0),
        wheel("Wheel", 26, 1, [(a, 2.4, "needle") for a in (0, 90, 180, 270)], speed=1.0),
        *doorway("Door", 33, -5, 7, -1, 1.5, light=1),
        wall("Slope", 39, -2.5, 3, angle=30),
        needle_block("Lintel", 43, 5, 3, 3),
        *items([(2, 3), (12, -1), (17, -1.5), (23, 4), (29, -2), (36, 3), (41, 1), (45, -2)]),
        clear_item(47, 2),
    ]
    return level("Level_30", (-3, -3), Physics(launch=0.05, view=6, camera_speed=1.5), course)


LEVELS = [level_21, level_22, level_23, level_24, level_25, level_26, level_27, level_28,
          level_29, level_30]
