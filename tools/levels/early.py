"""Levels 1 to 10: rebounds and needles, timing, the one-shot bumpers, then magnets."""

from levels.pieces import (bumper, clear_item, doorway, frame, items, magnet, needle_ball,
                           needle_block, needle_strip, wall)
from levels.scene import Physics, level


def level_1():
    """The first rebound: a wide room, two needle pillars to hop over and a ledge under the
    ceiling's needles; the clear item waits on a pedestal at the far end. Time items lie along
    the way."""
    course = frame(-8, -5, 30, 5, left="wall", right="wall") + [
        needle_block("NeedlePillar", 4, -3.2, 0.8, 3.6),
        needle_block("NeedleOverhang", 11, 3.3, 2.5, 3.4),
        needle_block("NeedlePillarTwo", 19, -2.7, 0.8, 4.6),
        *items([(-2, 2.2), (4, 1.8), (8, -2.5), (11, -0.5), (19, 3)]),
        wall("Pedestal", 26.5, -3, 2),
        clear_item(26.5, -2.2),
    ]
    physics = Physics(gravity=0.006, rebound=0.2, launch=0.04, view=5.5, camera_speed=1.5)
    # The first level teaches the control before it starts.
    return level("Level_1", (-5, -3), physics, course, how_to_play=True)


def level_2():
    """Needles above and below: a corridor with five gates, each leaving a gap at a different
    height, the time items in the gaps."""
    gates = [(3, -4.5, 0.5), (9, -0.5, 4.5), (15, -4.5, -1.5), (21, -2, 1), (27, 1.5, 4.5)]
    course = frame(-8, -4.5, 36, 4.5, left="wall", right="wall")
    for i, (x, low, high) in enumerate(gates):
        course += doorway(f"Gate{i}", x, -4.5, 4.5, low, high)
    course += [
        *items([(3, 2.5), (9, -2.5), (15, -3), (21, -0.5), (27, 3)]),
        clear_item(33, -1),
    ]
    physics = Physics(gravity=0.0065, launch=0.05, view=5.5, camera_speed=1.5)
    return level("Level_2", (-5, -2.5), physics, course)


def level_3():
    """Up a shaft: ledges of needles jut from either wall in turn, and the clear item waits at
    the top."""
    ledges = [needle_block(f"Ledge{i}", -2.2 if i % 2 == 0 else 2.2, 3 + 5 * i, 3.6, 0.6)
              for i in range(6)]
    course = frame(-4, -5, 4, 36, ceiling="wall") + ledges + [
        *items([(2.5, 1), (-2.5, 11), (2.5, 16), (-2.5, 26), (2.5, 31)]),
        clear_item(-2, 33),
    ]
    physics = Physics(gravity=0.005, rebound=0.21, launch=0.02, view=6, camera_speed=2)
    return level("Level_3", (0, -3), physics, course)


def level_4():
    """Timing: one second on the clock, so the launch itself must reach the first time item,
    and every item buys the next three seconds. A chain of them leads along a low tunnel."""
    chain = [(1.0, 2.8), (2.0, 3.2), (5, 1), (8, 3), (11, 0.5), (14, 3), (17, 0.5), (20, 3),
             (23, 0.5), (27, 2.5)]
    course = frame(-4, -4, 42, 6, left="wall", right="wall") + [
        *items(chain),
        needle_block("Stalactite", 12.5, 4.5, 0.5, 3),
        needle_block("Stalagmite", 18.5, -2.5, 0.5, 3),
        needle_block("StalactiteTwo", 25, 4, 0.5, 4),
        needle_block("StalagmiteTwo", 33, -2, 0.5, 4),
        clear_item(39, 1.5),
    ]
    physics = Physics(gravity=0.0058, rebound=0.2, launch=0.05, view=5.5, camera_speed=1.5)
    return level("Level_4", (0, 0), physics, course)


def level_5():
    """The one-shot bumper: two pits too wide to hop, blue bumpers standing in them, each
    sending the ball back and up once before it is gone."""
    course = frame(-6, -5, 40, 6, left="wall", right="wall") + [
        needle_strip("PitOne", 2, -3.5, 12),
        needle_strip("PitTwo", 20, -3.5, 12),
        wall("LedgeLeft", -2, -3.5, 8),
        wall("LedgeMiddle", 17, -3.5, 6),
        wall("LedgeRight", 36, -3.5, 8),
        bumper("BumperOne", 5, -2),
        bumper("BumperTwo", 10, -1),
        bumper("BumperThree", 23, -1.5),
        bumper("BumperFour", 28, -2),
        *items([(12, 4.5), (25.5, 4)]),
        clear_item(37, -2.5),
    ]
    physics = Physics(gravity=0.0062, rebound=0.19, launch=0.03, view=5.5, camera_speed=1.5)
    return level("Level_5", (-3, -2.8), physics, course,
                 caption_text="A pink bumper sends the ball back and up, once, then it is gone.")


def level_6():
    """A staircase of bumpers up the side of a needle tower; the clear item sits on top of a
    second, taller tower beyond."""
    course = frame(-6, -5, 26, 18, left="wall", right="wall") + [
        needle_block("Tower", 7, 1, 3, 12),
        bumper("StepOne", 3, -2.5),
        bumper("StepTwo", 4.2, 1.5),
        bumper("StepThree", 3, 5.5),
        wall("TowerTop", 7, 7.15, 3),
        needle_block("TowerTwo", 16, 3, 3, 16),
        bumper("StepFour", 11.5, 9),
        bumper("StepFive", 12.5, 12.5),
        wall("TowerTwoTop", 16, 11.15, 3),
        *items([(1.5, 4.5), (12, 15), (21, 6)]),
        clear_item(16, 12),
    ]
    physics = Physics(gravity=0.0055, rebound=0.2, launch=0.0, view=6, camera_speed=2)
    return level("Level_6", (-3, -3), physics, course)


def level_7():
    """A low corridor of needle teeth where bumpers stand in the gaps: taken in the right order
    they carry the ball through without a drag."""
    course = frame(-6, -4, 40, 5, left="wall", right="wall") + [
        *[needle_block(f"Tooth{i}", 4 + 5 * i, -2.5 if i % 2 == 0 else 3.5, 0.6, 3)
          for i in range(7)],
        *[bumper(f"Bumper{i}", 6.5 + 5 * i, 0) for i in range(6)],
        *items([(11.5, -2), (16.5, 2.5), (26.5, 2.5), (31.5, -2)]),
        clear_item(37.5, -2.5),
    ]
    physics = Physics(gravity=0.007, rebound=0.21, launch=0.05, view=5.5, camera_speed=1.5)
    return level("Level_7", (-3, -2), physics, course)


def level_8():
    """Elaboration: five seconds and a field of needle mines with time items in the narrow
    gaps between them."""
    mines = [(2, 1), (2, -2), (5, 2.5), (5, -0.5), (8, 1), (8, -2.5), (11, 2.5), (11, -0.5),
             (14, 1), (14, -2)]
    course = frame(-5, -4.5, 20, 4.5, left="wall", right="wall") + [
        *[needle_ball(f"Mine{i}", x, y, 0.55) for i, (x, y) in enumerate(mines)],
        *items([(2, -0.5), (5, 1), (8, -0.75), (11, 1), (14, -0.5), (3.5, 3.2), (9.5, -3.2)]),
        clear_item(17.5, 0),
    ]
    physics = Physics(gravity=0.005, rebound=0.19, launch=0.03, view=5, camera_speed=1.5)
    return level("Level_8", (-2.5, -2.5), physics, course)


def level_9():
    """The magnet: an orange N magnet in the middle of the room pulls the ball round it, past a
    ring of time items; the clear item lies beyond a needle wall, through a window."""
    ring = [(8 + 2.8 * dx, 0.5 + 2.8 * dy) for dx, dy in
            ((1, 0), (0.7, 0.7), (0, 1), (-0.7, 0.7), (-1, 0), (-0.7, -0.7), (0, -1))]
    course = frame(-6, -5, 30, 6, left="wall", right="wall") + [
        magnet("Magnet", 8, 0.5, True, radius=4),
        *doorway("Window", 16, -5, 6, 2.5, 4),
        needle_block("Hurdle", 22, -3, 0.6, 4),
        *items(ring),
        clear_item(26, -2),
    ]
    physics = Physics(gravity=0.0058, rebound=0.2, launch=0.06, view=6, camera_speed=1.5)
    return level("Level_9", (-3, -3), physics, course,
                 caption_text="A magnet marked N pulls the ball in; one marked S pushes it away.")


def level_10():
    """Physics: blue S magnets guard the time items in a corridor and push the ball off its
    line; an orange N one at the end draws it to the clear item."""
    course = frame(-6, -4.5, 30, 5, left="wall", right="wall") + [
        magnet("MagnetOne", 4, 2, False, radius=2.5),
        magnet("MagnetTwo", 10, -1.5, False, radius=2.5),
        magnet("MagnetThree", 16, 2, False, radius=2.5),
        magnet("MagnetFour", 22, -1.5, False, radius=2.5),
        magnet("MagnetClear", 27, 1, True, radius=2.2),
        *items([(4, 0.2), (10, 0.4), (16, 0.2), (22, 0.4), (7, -3), (19, 3.5)]),
        clear_item(27, 1),
    ]
    physics = Physics(gravity=0.0055, launch=0.05, view=5.5, camera_speed=1.5)
    return level("Level_10", (-3, -2.5), physics, course)


LEVELS = [level_1, level_2, level_3, level_4, level_5, level_6, level_7, level_8, level_9,
          level_10]
