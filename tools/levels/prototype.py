"""Prototype1: the test and tutorial scene, one of each piece in a row, on the physics the
tests expect (gravity 0.006, rebound 0.2, launched sideways at 0.03). Reached through the first
scene, it carries no music of its own: the first scene's plays on."""

from levels.pieces import (bumper, clear_item, doorway, frame, items, magnet, needle_block,
                           needle_strip, wall, wheel)
from levels.scene import Physics, level


def prototype():
    course = frame(-6, -5, 46, 6, left="wall", right="wall") + [
        # The ball bounces on the floor by itself for its first seconds: the tests watch it.
        wall("Floor", -1, -3.5, 10),
        needle_strip("Pit", 4, -3.5, 4),
        wall("PitEdge", 9.5, -3.5, 3),
        bumper("Bumper", 12, -2),
        magnet("Magnet", 15, 1, True, radius=2.2),
        wheel("Wheel", 22, 0.5, [(a, 2.2, "needle") for a in (0, 120, 240)], speed=1.0),
        *doorway("Door", 29, -5, 6, -1, 1.5, light=1),
        needle_block("Block", 35, -3, 1, 4),
        *items([(6, 1.5), (12, 2), (15, 1), (22, 3.5), (32, 2)]),
        clear_item(41, 0),
    ]
    physics = Physics(launch=0.03, view=6, camera_speed=1.5)
    return level("Prototype1", (-3, -1.5), physics, course,
                 caption_text="Practice: one of each piece, from the plate to the clear " "item.")
