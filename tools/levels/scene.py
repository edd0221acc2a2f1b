"""The parts every level scene shares: camera, ball, launcher, plates, item effects, sounds and
the level screen."""

GOAL = [0.35, 0.8, 1, 1]  # the clear item's star, prefabs/ItemClearStage.json


def ball(start, gravity, rebound, survival=False):
    player = {
        "type": "Player",
        "gravity": gravity,
        "regularReflectVelocityY": rebound,
        "uiManagerScriptReference": "@UiManagerScriptReference",
        "timeLimitReference": "@TextTimeLeft",
        "particleWhenPlayerIsKilled": "@Player/ParticleWhenPlayerIsKilled",
        "audioWoodenHit": "@AudioWoodenHit",
        "audioExplodePlasticBag": "@AudioExplodePlasticBag",
        "audioCoin1": "@AudioCoin1",
        "debugCrossLine": "@Player/PlateOutline",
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
            {"type": "PlateOutline", "player": "@Player", "outline": "@Player/PlateOutline"},
        ],
        "children": [
            {"name": "ParticleWhenPlayerIsKilled", "components": [
                {"type": "ParticleEffect", "duration": 0.8, "count": 30, "speed": 3,
                 "size": 0.07, "color": [0.98, 0.82, 0.28, 1]}]},
            # The drag's preview: where a release would lay the plate, the plate's own size,
            # shown and turned by the ball's drag and placed by its PlateOutline.
            {"name": "PlateOutline", "active": False, "components": [
                {"type": "Sprite", "shape": "roundedOutline", "size": [0.6, 0.08],
                 "color": [1, 1, 1, 0.5], "order": 6}]},
        ],
    }


def ghost(start):
    """The ghost of the level's best clear, replayed from the launch: a hollow ball. After the
    ball, so it takes the ball's place after each step."""
    return {"name": "Ghost", "position": [start[0], start[1], 0], "components": [
        {"type": "Sprite", "shape": "ring", "size": [0.3, 0.3],
         "color": [0.98, 0.82, 0.28, 0.75], "order": 9},
        {"type": "GhostBall", "player": "@Player", "timeLimit": "@TextTimeLeft",
         "clearItem": "@ItemClearStage"}]}


def effects():
    objects = []
    for i in (1, 2, 3):
        name = f"ParticleAddThreeSeconds{i}"
        objects.append({"prefab": "ItemEffect", "name": name, "components": [
            {"type": "ItemParticleDurations", "thisParticle": f"@{name}"}]})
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


def ui_manager(survival, how_to_play):
    manager = {"prefab": "UIManager", "name": "UiManagerScriptReference"}
    if survival:
        manager["components"] = [{"type": "UIManager",
                                  "textSurvivalModeBestScore": "@TextSurvivalModeBestScore"}]
    if how_to_play:
        manager["components"] = [{"type": "UIManager", "panelHowToPlay": "@PanelHowToPlay",
                                  "tutorialVideo": "@TutorialVideo"}]
    return manager


def caption(text, place, width=9.0):
    """A sign in the world telling what the level's new piece does, placed where it covers no
    piece: drawn under everything, so it never hides an item or the way, and it takes no
    presses. Its place is the sign's centre; the level's first view shows it."""
    return {"name": "Caption", "position": [place[0], place[1], 0], "components": [
        {"type": "Sprite", "shape": "roundedBox", "size": [width, 1.1],
         "color": [0.16, 0.17, 0.22, 0.9], "order": 0, "label": text,
         "labelColor": [0.92, 0.92, 0.94, 1]}]}


CHASER = [0.7, 0.2, 0.25, 1]  # the chasing wall's body, tools/levels/survival.py


def edge_marker(name, target, color, icon, icon_size=(34, 34), distance=False,
                across_only=False):
    """A pointer at the screen's edge towards the target while it is off screen: a dark badge
    holding the target's likeness, an arrow on its rim turned towards the target and, with
    distance, how far away it is."""
    badge = [
        {"type": "UiRect", "size": [60, 60]},
        {"type": "Image", "shape": "circle", "color": [0.08, 0.09, 0.14, 0.8],
         "raycastTarget": False},
    ]
    children = [
        {"name": "Rim", "components": [
            {"type": "UiRect", "size": [60, 60]},
            {"type": "Image", "shape": "ring", "color": color[:3] + [0.7],
             "raycastTarget": False}]},
        {"name": "Icon", "components": [
            {"type": "UiRect", "size": list(icon_size)},
            {"type": "Image", "shape": icon, "color": color, "raycastTarget": False}]},
        {"name": "Arrow", "components": [{"type": "UiRect", "size": [1, 1]}], "children": [
            {"name": "Tip", "position": [0, 42, 0], "components": [
                {"type": "UiRect", "size": [26, 18]},
                {"type": "Image", "shape": "triangle", "color": color,
                 "raycastTarget": False}]}]},
    ]
    marker = {"type": "EdgeMarker", "target": f"@{target}", "player": "@Player",
              "pointer": f"@{name}/Pointer", "arrow": f"@{name}/Pointer/Arrow"}
    if distance:
        children.append({"name": "Distance", "position": [0, -48, 0], "components": [
            {"type": "UiRect", "size": [120, 30]},
            {"type": "Text", "text": "", "fontSize": 24, "bold": True,
             "color": [0.92, 0.92, 0.94, 1]}]})
        marker["distanceText"] = f"@{name}/Pointer/Distance"
    if across_only:
        marker["acrossOnly"] = True
    return {"name": name, "components": [marker], "children": [
        {"name": "Pointer", "active": False, "components": badge, "children": children}]}


def screen(survival=False, how_to_play=False):
    """The input surface, the drag markers, the time text, the pause button and the
    panels; later objects lie on top, so the panels cover the input surface when shown. The
    how-to-play panel, where a level has it, opens over everything and holds the level until its
    OK."""
    objects = [
        {"name": "InputSurface", "position": [640, 360, 0], "components": [
            {"type": "UiRect", "size": [1280, 720]},
            {"type": "PointerEvents", "onPress": "@Player.SetTouchStartPoint",
             "onMove": "@Player.SettingTouchFinishPoint", "onRelease": "@Player.CreateDragBlock"}]},
        {"name": "TouchStartPointUI", "position": [640, 360, 0], "components": [
            {"type": "UiRect", "size": [36, 36]},
            {"type": "Image", "shape": "circle", "color": [1, 1, 1, 1], "raycastTarget": False},
            {"type": "LineRenderer", "color": [1, 1, 1, 0.35]},
            {"type": "TouchPoints"}]},
        {"name": "TouchEndingPointUI", "position": [640, 360, 0], "components": [
            {"type": "UiRect", "size": [36, 36]},
            {"type": "Image", "shape": "ring", "color": [1, 1, 1, 1], "raycastTarget": False}]},
        {"prefab": "TextTimeLeft", "name": "TextTimeLeft"},
    ]
    # Where the goal is, from the first frame; in survival, what chases the ball.
    if survival:
        objects.append(edge_marker("WallMarker", "ChasingWalls", CHASER, "box", (14, 34),
                                   distance=True, across_only=True))
    else:
        objects.append(edge_marker("GoalMarker", "ItemClearStage", GOAL, "star"))
    objects += [
        ui_manager(survival, how_to_play),
        {"prefab": "BtPause", "name": "BtPause"},
        {"prefab": "PanelPause", "name": "PanelPause"},
        death_panel(survival),
        {"prefab": "PanelSkip", "name": "PanelAskingWatchingRewardAD"},
        {"prefab": "PanelClear", "name": "PanelClear"},
    ]
    if how_to_play:
        objects.append({"prefab": "PanelHowToPlay"})
    return objects


class Physics:
    """A level's own motion: gravity and rebound speed per fixed step, the launcher's sideways
    speed, and the camera (half the view's height in world units, and how fast it may follow)."""

    def __init__(self, gravity=0.006, rebound=0.2, launch=0.0, view=5.0, camera_speed=1.0):
        self.gravity = gravity
        self.rebound = rebound
        self.launch = launch
        self.view = view
        self.camera_speed = camera_speed


def level(name, start, physics, course, survival=False, caption_text=None, caption_at=None,
          how_to_play=False):
    """caption_text, where a level has one, stands on a sign at caption_at, or else centred
    above the launcher."""
    objects = [
        {"name": "Main Camera", "position": [start[0], start[1], -10], "components": [
            {"type": "Camera", "orthographicSize": physics.view},
            {"type": "CameraMoving", "player": "@Player", "cameraSpeed": physics.camera_speed}]},
        ball(start, physics.gravity, physics.rebound, survival),
    ]
    # Survival has no clear to race.
    if not survival:
        objects.append(ghost(start))
    objects += [
        {"name": "StartHole", "position": [start[0], start[1], 0], "scale": [0.1, 0.1, 0.1],
         "components": [
             {"type": "Sprite", "shape": "circle", "size": [3, 3],
              "color": [0.02, 0.02, 0.05, 1], "order": 1},
             {"type": "StartHole", "lrStartSpeed": physics.launch, "playerReference": "@Player"}]},
        {"prefab": "DragPlate", "name": "PlatePerp"},
        {"prefab": "DragPlate", "name": "PlatePerp2"},
    ]
    if caption_text:
        objects.append(caption(caption_text, caption_at or (start[0] + 2.5, start[1] + 4.2)))
    objects += course + effects() + sounds() + screen(survival, how_to_play)
    return {"name": name, "objects": objects}
