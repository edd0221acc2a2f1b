"""World pieces a course is built from. Positions are world units, angles degrees."""

import math

# Colours a player with red-green colour blindness still tells apart (docs/rendering.md); shapes
# and labels carry the meaning as well.
NEEDLE_COLOR = [0.82, 0.83, 0.88, 1]
WALL_COLOR = [0.33, 0.37, 0.5, 1]
DEADLY = [0.8, 0.25, 0.3, 1]
BUMPER = [0.9, 0.45, 0.75, 1]
# A magnet's centre: N (pulls) orange, S (pushes) blue; red is for what kills.
MAGNET_N = [0.95, 0.62, 0.22, 1]


def needle_strip(name, x, y, width, pointing_up=True):
    """A row of spikes from x to x + width with its base at y."""
    return needle_row(name, x, width, y, "up" if pointing_up else "down")


def needle_column(name, x, y, height, pointing_right=True):
    """A column of spikes from y to y + height with its base at x."""
    return needle_row(name, y, height, x, "right" if pointing_right else "left")


def needle_row(name, start, length, base, tips, height=0.45):
    """Spikes along one axis from start to start + length, standing on the line at base with
    their tips towards tips ("up", "down", "left" or "right"); one trigger covers the row."""
    along_x = tips in ("up", "down")
    outwards = 1 if tips in ("up", "right") else -1

    def place(along, across):
        return [along, across, 0] if along_x else [across, along, 0]

    spikes = max(1, round(length / 0.5))
    step = length / spikes
    children = [{
        "name": f"Spike{i}",
        "position": place(-length / 2 + step * (i + 0.5), 0),
        "rotation": {"up": 0, "down": 180, "right": -90, "left": 90}[tips],
        "components": [{"type": "Sprite", "shape": "triangle", "size": [step, height],
                        "color": NEEDLE_COLOR, "order": 2}],
    } for i in range(spikes)]
    # The trigger stops a little short of the tips, so a ball has to meet the spikes to die.
    trigger = [length, height * 0.8] if along_x else [height * 0.8, length]
    return {
        "name": name,
        "tag": "NeedleDestroyingBall",
        "position": place(start + length / 2, base + outwards * height / 2),
        "components": [{"type": "BoxCollider", "isTrigger": True, "size": trigger}],
        "children": children,
    }


def piece(name, tag, x, y, sprite, collider, rotation=None):
    """One object of the course, drawn by its sprite and felt through its collider; its tag says
    what it does to the ball."""
    entry = {"name": name, "tag": tag, "position": [x, y, 0]}
    if rotation is not None:
        entry["rotation"] = rotation
    entry["components"] = [{"type": "Sprite", **sprite}, collider]
    return entry


def needle_block(name, x, y, width, height, rotation=0):
    """A block bristling with spikes: deadly on every side. The teeth reach the trigger's edge."""
    return piece(name, "NeedleDestroyingBall", x, y,
                 {"shape": "spikedBox", "size": [width, height], "color": DEADLY, "order": 2},
                 {"type": "BoxCollider", "isTrigger": True, "size": [width, height]}, rotation)


def needle_ball(name, x, y, radius):
    """A round mine: deadly all round."""
    return piece(name, "NeedleDestroyingBall", x, y,
                 {"shape": "circle", "size": [2 * radius, 2 * radius], "color": DEADLY,
                  "order": 2},
                 {"type": "CircleCollider", "isTrigger": True, "radius": radius})


def wall(name, x, y, length, angle=0, thickness=0.3):
    """A wall the ball rebounds from at the rebound speed, like a plate: its long side is its
    x axis turned by angle (90 stands it upright), for the rebound follows the rotation."""
    return piece(name, "PlatePerp", x, y,
                 {"shape": "box", "size": [length, thickness], "color": WALL_COLOR, "order": 1},
                 {"type": "BoxCollider", "size": [length, thickness]}, angle)


def bumper(name, x, y, angle=0):
    """A one-shot bumper: sends the ball back and up, then is gone."""
    return piece(name, "PlatePerpendicular", x, y,
                 {"shape": "roundedBox", "size": [0.4, 1.2], "color": BUMPER, "order": 2},
                 {"type": "BoxCollider", "size": [0.4, 1.2]}, angle)


def magnet(name, x, y, attracts, radius=2.5, strength=None, path=None):
    """N pulls the ball in, S pushes it away, while it is inside the field; the letter tells
    them apart in any colour."""
    path = path or name
    field = {"type": "PolarMagnet", "isPolarN": attracts,
             "redCenterCircleReference": f"@{path}/RedCenterCircleReference",
             "blueCenterCircleReference": f"@{path}/BlueCenterCircleReference"}
    if strength is not None:
        field["accelerationTowardThis"] = strength
    return {
        "name": name,
        "position": [x, y, 0],
        "components": [{"type": "Sprite", "shape": "circle", "size": [0.62, 0.62],
                        "color": [0.55, 0.55, 0.6, 1], "order": 2}],
        "children": [
            {"name": "RedCenterCircleReference", "components": [
                {"type": "Sprite", "shape": "circle", "size": [0.48, 0.48],
                 "color": MAGNET_N, "order": 3, "label": "N",
                 "labelColor": [0.12, 0.09, 0.05, 1]}]},
            {"name": "BlueCenterCircleReference", "components": [
                {"type": "Sprite", "shape": "circle", "size": [0.48, 0.48],
                 "color": [0.3, 0.45, 0.9, 1], "order": 3, "label": "S",
                 "labelColor": [1, 1, 1, 1]}]},
            {"name": "Field", "components": [
                {"type": "Sprite", "shape": "circle", "size": [2 * radius, 2 * radius], "order": 1},
                {"type": "CircleCollider", "isTrigger": True, "radius": radius},
                field]},
        ],
    }


def traffic_area(name, x, y, width, height, start_color=0, path=None):
    """A lamp in a dark housing over a zone below it; the zone kills, and shows, only while the
    lamp is red. The lamp steps red, green, amber with every rebound from a plate or wall."""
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


def wheel(name, x, y, arms, speed=1.0, clockwise=False, hub=0.35):
    """A wheel turning while the ball is in play; each arm is (angle, reach, kind) with kind
    "needle", "bumper" or "wall", the piece lying at reach from the hub along angle."""
    children = [{"name": "Hub", "components": [
        {"type": "Sprite", "shape": "circle", "size": [2 * hub, 2 * hub],
         "color": [0.45, 0.47, 0.55, 1], "order": 2}]}]
    for i, (angle, reach, kind) in enumerate(arms):
        ax, ay = reach * math.cos(math.radians(angle)), reach * math.sin(math.radians(angle))
        spoke = {"name": f"Spoke{i}", "position": [ax / 2, ay / 2, 0], "rotation": angle,
                 "components": [{"type": "Sprite", "shape": "box", "size": [reach, 0.06],
                                 "color": [0.45, 0.47, 0.55, 0.6], "order": 1}]}
        if kind == "needle":
            piece = needle_block(f"Arm{i}", ax, ay, 0.5, 0.5, rotation=angle + 45)
        elif kind == "bumper":
            piece = bumper(f"Arm{i}", ax, ay, angle=angle)
        else:
            piece = wall(f"Arm{i}", ax, ay, 1.2, angle=angle + 90, thickness=0.2)
        children += [spoke, piece]
    return {
        "name": name,
        "position": [x, y, 0],
        "components": [{"type": "RotatingWheel", "isClockWise": clockwise,
                        "rotatingSpeed": speed}],
        "children": children,
    }


def time_item(name, x, y):
    return {"prefab": "ItemAddThreeSeconds", "name": name, "position": [x, y, 0]}


def clear_item(x, y):
    return {"prefab": "ItemClearStage", "name": "ItemClearStage", "position": [x, y, 0]}


def items(places, prefix="ItemAddThreeSeconds"):
    """Time items at the places, named ItemAddThreeSeconds, ItemAddThreeSeconds2, ..."""
    return [time_item(prefix if i == 0 else f"{prefix}{i + 1}", x, y)
            for i, (x, y) in enumerate(places)]


# How far outside its frame a level's bounds lie: clear of the frame's own needles and walls.
BOUNDS_MARGIN = 0.5


def bounds(name, lower_left, upper_right, place=(0, 0)):
    """A rectangle about place, given by its corners from there: a ball in play whose centre
    leaves it dies at once, whatever let it out."""
    return {"name": name, "position": [place[0], place[1], 0], "components": [
        {"type": "LevelBounds", "lowerLeft": list(lower_left), "upperRight": list(upper_right)}]}


def frame(x0, y0, x1, y1, floor="needles", ceiling="needles", left="needles", right="needles"):
    """The level's frame: each side needles (pointing in) or a wall, so a ball that leaves the
    level meets needles or comes back; and the level's bounds just outside it."""
    m = BOUNDS_MARGIN
    pieces = [bounds("LevelBounds", (x0 - m, y0 - m), (x1 + m, y1 + m))]
    width, height = x1 - x0, y1 - y0
    sides = {
        "floor": (floor, lambda: needle_strip("NeedleFloor", x0, y0, width),
                  lambda: wall("WallFloor", x0 + width / 2, y0, width)),
        "ceiling": (ceiling,
                    lambda: needle_strip("NeedleCeiling", x0, y1, width, pointing_up=False),
                    lambda: wall("WallCeiling", x0 + width / 2, y1, width)),
        "left": (left, lambda: needle_column("NeedleLeft", x0, y0, height),
                 lambda: wall("WallLeft", x0, y0 + height / 2, height, angle=90)),
        "right": (right, lambda: needle_column("NeedleRight", x1, y0, height, pointing_right=False),
                  lambda: wall("WallRight", x1, y0 + height / 2, height, angle=90)),
    }
    for side, (kind, needles, solid) in sides.items():
        if kind not in ("needles", "wall"):
            raise ValueError(f"the {side} of a level is needles or a wall, not {kind}")
        pieces.append(needles() if kind == "needles" else solid())
    return pieces


def needle_wall(name, x, y0, y1, width=0.6):
    """An upright needle block from y0 to y1."""
    return needle_block(name, x, (y0 + y1) / 2, width, y1 - y0)


def doorway(name, x, y0, y1, low, high, light=None, inside=None):
    """An upright needle wall from y0 to y1 with an opening from low to high; with a light
    (its start colour number), the opening kills while the light is red. inside: the name of
    the object the doorway is a child of, for the light's reference."""
    # An opening that reaches the wall's end leaves no wall on that side.
    pieces = [needle_wall(f"{name}{side}", x, a, b)
              for side, a, b in (("Lower", y0, low), ("Upper", high, y1)) if b > a]
    if light is not None:
        # The light sits on the wall just over the opening; its zone fills the opening.
        path = f"{inside}/{name}Light" if inside else None
        pieces.append(traffic_area(f"{name}Light", x, high + 0.5, 1.0, high - low,
                                   start_color=light, path=path))
    return pieces
