#!/usr/bin/env python3
"""Writes the front-end scenes: TitleScreenScene, StageSelectScene and Page_Options.

One file lays out all three so they share one look: the palette, the panel windows and the
buttons. The JSON it writes is committed; nothing runs this at build time.

    python3 tools/generate_front_end_scenes.py    # rewrites the three scenes/*.json
"""

import json
import math
import pathlib

SCENES = pathlib.Path(__file__).resolve().parent.parent / "scenes"

STAGES = 30
# The stage select's content sits at 0, -744.8199 and -1477.753 for its three thirds; a view
# this wide shows one third, and the content is as wide as the last position plus the view.
VIEW_WIDTH = 740
CONTENT_WIDTH = 1477.753 + VIEW_WIDTH
PAGE_STEP = 740

# --- the palette ----------------------------------------------------------------------------

SKY = [0.08, 0.09, 0.14, 1]
SHADE = [0, 0, 0, 0.55]
WINDOW = [0.16, 0.17, 0.22, 1]
CARD = [0.27, 0.3, 0.42, 1]
GROUP = [0.13, 0.14, 0.19, 0.92]
GOLD = [0.98, 0.84, 0.36, 1]
BODY = [0.92, 0.92, 0.94, 1]
DIM = [0.62, 0.64, 0.72, 1]
FACE = [0.96, 0.96, 0.94, 1]
CAPTION = [0.2, 0.2, 0.22, 1]
ACCENT = [0.98, 0.78, 0.3, 1]
DANGER = [0.86, 0.36, 0.32, 1]
CLEAR = [0, 0, 0, 0]
BALL = [0.98, 0.82, 0.28, 1]
DEADLY = [0.8, 0.25, 0.3, 1]


def color(c, alpha):
    return c[:3] + [alpha]


# --- UI pieces ------------------------------------------------------------------------------

def ui(name, position, size, components=(), children=(), active=True, pivot=None):
    rect = {"type": "UiRect", "size": size}
    if pivot:
        rect["pivot"] = pivot
    entry = {"name": name, "position": position, "components": [rect, *components]}
    if children:
        entry["children"] = list(children)
    if not active:
        entry["active"] = False
    return entry


def text(name, position, size, caption, font=32, tint=BODY, bold=False, align="center",
         active=True, pivot=None):
    return ui(name, position, size,
              [{"type": "Text", "text": caption, "fontSize": font, "color": tint, "bold": bold,
                "align": align}], active=active, pivot=pivot)


def image(name, position, size, tint, shape="roundedBox", raycast=True, children=(), active=True,
          fill=None):
    component = {"type": "Image", "shape": shape, "color": tint}
    if fill:
        component.update({"fill": "radial", "fillAmount": fill})
    if not raycast:
        component["raycastTarget"] = False
    return ui(name, position, size, [component], children, active)


def button(name, position, caption, call, size=(280, 80), font=32, face=FACE, ink=CAPTION,
           children=(), active=True):
    return ui(name, position, list(size), [
        {"type": "Image", "shape": "roundedBox", "color": face},
        {"type": "Text", "text": caption, "fontSize": font, "color": ink, "bold": True},
        {"type": "Button", "onClick": f"@UINotStage.{call}",
         "disabledColor": [0.55, 0.56, 0.62, 0.5]},
    ], children, active)


def quiet_button(name, position, caption, call, size=(280, 80), font=30, children=(),
                 active=True):
    """A secondary action: the window's colour with a light caption."""
    return button(name, position, caption, call, size, font, face=[0.3, 0.32, 0.42, 1],
                  ink=BODY, children=children, active=active)


def panel(name, size, title, lines, buttons, title_tint=GOLD, extra=()):
    """A dialog: the screen shaded, a window with a title, a message and its buttons."""
    width, height = size
    children = [
        image(f"WindowOf{name}", [0, 0], [width, height], WINDOW),
        text(f"TitleOf{name}", [0, height / 2 - 62], [width - 60, 80], title, 50, title_tint,
             bold=True),
    ]
    if lines:
        children.append(text(f"TextOf{name}", [0, 26], [width - 90, height - 250], lines, 30))
    children.extend(extra)
    children.extend(buttons)
    return ui(name, [640, 360], [1280, 720],
              [{"type": "Image", "color": SHADE}, {"type": "Panel"}], children, active=False)


def controller(fields):
    return {"name": "UINotStage", "components": [{"type": "UINotStage", **fields}]}


def difficulty_button(position, size=(280, 80)):
    captions = [("ImageTextNormal", "NORMAL"), ("ImageTextHard", "HARD"), ("ImageTextEasy", "EASY")]
    return button("BtChangeDifficulty", position, "", "ChangeDifficulty", size=size, children=[
        text(name, [0, 0], list(size), caption, 32, CAPTION, bold=True, active=False)
        for name, caption in captions])


def difficulty_fields():
    return {"imageTextNormal": "@ImageTextNormal", "imageTextHard": "@ImageTextHard",
            "imageTextEasy": "@ImageTextEasy"}


def header(title, back_caption="Back"):
    return [
        text("TextScreenTitle", [640, 652], [700, 90], title, 60, GOLD, bold=True),
        quiet_button("BtGoToTitleScreenScene", [140, 652], back_caption, "BtGoToTitleScreenScene",
                     size=(200, 72)),
    ]


def debug_controls(buttons):
    """Shown only when the configuration enables the debug controls."""
    return ui("DebugControls", [640, 40], [1280, 70], [], buttons, active=False)


def camera():
    return {"name": "Main Camera", "position": [0, 0, -10],
            "components": [{"type": "Camera", "orthographicSize": 5, "background": SKY}]}


def write(name, objects):
    scene = {"name": name, "objects": objects}
    (SCENES / f"{name}.json").write_text(json.dumps(scene, indent=1) + "\n")


# --- the title's backdrop: the game's own pieces, drifting ---------------------------------

def piece(name, position, shape, size, tint, rotation=0, order=-10, label=None, ink=None):
    sprite = {"type": "Sprite", "shape": shape, "size": size, "color": tint, "order": order}
    if label:
        sprite.update({"label": label, "labelColor": ink})
    entry = {"name": name, "position": position, "components": [sprite]}
    if rotation:
        entry["rotation"] = rotation
    return entry


def bounce_vignette(prefix, x, y, flip):
    """A ball's path in dots, meeting a plate and rebounding."""
    side = -1 if flip else 1
    pieces = [piece(f"{prefix}Plate", [x, y - 0.6], "roundedBox", [1.3, 0.14],
                    [1, 1, 1, 0.8], rotation=18 * side)]
    for i in range(7):
        t = i / 6
        pieces.append(piece(f"{prefix}Fall{i}", [x - side * (1.6 - 1.5 * t), y + 1.3 - 1.8 * t * t],
                            "circle", [0.1, 0.1], [1, 1, 1, 0.35]))
    for i in range(1, 6):
        t = i / 5
        pieces.append(piece(f"{prefix}Rise{i}", [x + side * 1.4 * t, y - 0.45 + 1.5 * t - 0.6 * t * t],
                            "circle", [0.1, 0.1], [1, 1, 1, 0.35]))
    pieces.append(piece(f"{prefix}Ball", [x + side * 1.55, y + 0.5], "circle", [0.3, 0.3], BALL))
    return pieces


def magnet_vignette(prefix, x, y, north):
    field = [0.95, 0.62, 0.22, 0.28] if north else [0.3, 0.5, 1.0, 0.33]
    core = [0.95, 0.62, 0.22, 1] if north else [0.3, 0.45, 0.9, 1]
    return [piece(f"{prefix}Field", [x, y], "circle", [2.6, 2.6], field),
            piece(f"{prefix}Body", [x, y], "circle", [0.62, 0.62], [0.55, 0.55, 0.6, 1]),
            piece(f"{prefix}Core", [x, y], "circle", [0.48, 0.48], core,
                  label="N" if north else "S",
                  ink=[0.12, 0.09, 0.05, 1] if north else [1, 1, 1, 1]),
            piece(f"{prefix}Ball", [x + 1.0, y + 0.9], "circle", [0.3, 0.3], BALL)]


def needle_vignette(prefix, x, y):
    return [piece(f"{prefix}Block", [x, y - 0.4], "spikedBox", [2.4, 0.8], DEADLY),
            piece(f"{prefix}Ball", [x + 0.3, y + 1.1], "circle", [0.3, 0.3], BALL)]


def wheel_vignette(prefix, x, y):
    return [piece(f"{prefix}Rim", [x, y], "ring", [1.9, 1.9], [0.55, 0.75, 0.95, 0.7]),
            piece(f"{prefix}Spoke", [x, y], "box", [1.8, 0.14], [0.55, 0.75, 0.95, 0.7],
                  rotation=30),
            piece(f"{prefix}Spoke2", [x, y], "box", [1.8, 0.14], [0.55, 0.75, 0.95, 0.7],
                  rotation=120),
            piece(f"{prefix}Bumper", [x + 1.6, y - 0.9], "roundedBox", [0.4, 1.2],
                  [0.9, 0.45, 0.75, 1])]


def items_vignette(prefix, x, y):
    goal = [0.35, 0.8, 1]
    return [piece(f"{prefix}Time", [x - 0.8, y], "circle", [0.44, 0.44], [0.3, 0.85, 0.6, 1],
                  label="+3", ink=[0.03, 0.18, 0.09, 1]),
            piece(f"{prefix}GoalGlow", [x + 0.8, y + 0.3], "circle", [1.7, 1.7], goal + [0.1]),
            piece(f"{prefix}GoalGlow2", [x + 0.8, y + 0.3], "circle", [1.15, 1.15], goal + [0.18]),
            piece(f"{prefix}Goal", [x + 0.8, y + 0.3], "star", [0.8, 0.8], goal + [1])]


def backdrop():
    # The view is 17.8 by 10 units; the picture drifts from (0.98, 2.63) left and down to
    # x = -5.24 before it fades, so its pieces cover x -10..16 and y -8..6 about its centre.
    makers = [
        lambda p, x, y: bounce_vignette(p, x, y, False),
        lambda p, x, y: magnet_vignette(p, x, y, True),
        needle_vignette,
        lambda p, x, y: bounce_vignette(p, x, y, True),
        wheel_vignette,
        lambda p, x, y: magnet_vignette(p, x, y, False),
        items_vignette,
    ]
    children = []
    for row in range(4):
        for column in range(6):
            x = -8.4 + column * 4.4 + (1.1 if row % 2 else 0)
            y = 4.4 - row * 3.7
            make = makers[(row * 6 + column * 5) % len(makers)]
            children.extend(make(f"Piece{row}{column}", x, y))
    return {
        "name": "TitleBackgroundImage", "position": [0.98, 2.63, 0],
        "components": [
            # The picture's own sprite is a faint wash; its alpha fades every piece with it.
            {"type": "Sprite", "shape": "box", "size": [28, 16], "color": [0.1, 0.11, 0.17, 1],
             "order": -20, "fadesChildren": True},
            {"type": "TitleBackgroundImage", "movingSpeed": 1, "rightSpeedRate": 0.012,
             "upperSpeedRate": 0.005},
        ],
        "children": children,
    }


# --- the title ------------------------------------------------------------------------------

def title_screen():
    rating = panel(
        "PanelQuitRequestingRatingApp", (760, 420), "Leaving already?",
        "If deflect made you smile, a rating on the store helps a lot.",
        [button("BtGoToPlayStoreWebPage", [-240, -130], "Rate it", "BtGoToPlayStoreWebPage",
                size=(210, 80), face=ACCENT),
         quiet_button("BtQuitApplicationOfPanelQuitRequestingRatingApp", [0, -130], "Quit",
                      "BtQuitApplication", size=(210, 80)),
         quiet_button("BtOnOffPanelQuitRequestingRatingApp", [240, -130], "Stay",
                      "BtOnOffPanelQuitRequestingRatingApp", size=(210, 80))])
    quit_panel = panel(
        "PanelQuit", (640, 360), "Quit deflect?", "Your progress is kept on this device.",
        [button("BtQuitApplicationOfPanelQuit", [-150, -100], "Quit", "BtQuitApplication",
                size=(240, 80), face=DANGER, ink=BODY),
         quiet_button("BtOnOffPanelQuit", [150, -100], "Cancel", "BtOnOffPanelQuit",
                      size=(240, 80))])
    write("TitleScreenScene", [
        camera(),
        backdrop(),
        controller({"panelQuitRequestingRatingApp": "@PanelQuitRequestingRatingApp",
                    "panelQuit": "@PanelQuit", "debugControls": "@DebugControls"}),
        image("TitleShade", [640, 420], [820, 270], [0.05, 0.06, 0.1, 0.72], raycast=False),
        text("TextGameName", [640, 460], [800, 170], "deflect", 150, GOLD, bold=True),
        text("TextTagline", [640, 345], [800, 50], "Drag to lay a plate. Bounce the ball home.",
             30, BODY),
        button("BtGoToStageSelectScene", [640, 210], "Play", "BtGoToStageSelectScene",
               size=(340, 96), font=44, face=ACCENT),
        quiet_button("BtGoToOptionScene", [470, 90], "Options", "BtGoToOptionScene",
                     size=(280, 76)),
        quiet_button("BtOnOffPanelQuit", [810, 90], "Quit", "BtOnOffPanelQuit", size=(280, 76)),
        debug_controls([
            quiet_button("BtGoToPrototype1", [-420, 0], "Prototype1", "BtGoToPrototype1",
                         size=(230, 56), font=24),
            quiet_button("BtCheatAboutLevel27IsClear", [-170, 0], "Sample record",
                         "BtCheatAboutLevel27IsClear", size=(230, 56), font=24),
            ui("TextTimeDelta", [300, 0], [360, 56], [
                {"type": "Text", "text": "", "fontSize": 24, "color": DIM, "align": "left"},
                {"type": "PlayerPositionForDebug", "text": "@TextTimeDelta"}]),
        ]),
        rating,
        quit_panel,
    ])


# --- the stage select -----------------------------------------------------------------------

def level_card(level):
    page, index = divmod(level - 1, 10)
    row, column = divmod(index, 5)
    x = page * PAGE_STEP + 74 + column * 148
    y = 80 if row == 0 else -110
    return ui(f"BtGoTo:Level_{level}", [x, y], [128, 170], [
        {"type": "Image", "shape": "roundedBox", "color": CARD},
        {"type": "Button", "onClick": f"@BtGoTo:Level_{level}.BtGoToStage",
         "disabledColor": [0.5, 0.5, 0.55, 0.45]},
        {"type": "BtEnterStage", "uiNotStageScriptReference": "@UINotStage"},
    ], [
        text(f"TextNumber:Level_{level}", [0, 34], [120, 76], str(level), 56, BODY, bold=True),
        # Transparent until the record gives it a grade.
        text(f"TextGrade:Level_{level}", [0, -40], [120, 64], "F", 50, CLEAR, bold=True),
        text(f"MarkSkipped:Level_{level}", [0, -52], [124, 32], "SKIPPED", 22, ACCENT, bold=True,
             active=False),
    ])


def stage_view():
    labels = [text(f"TextLevelsFrom{page * 10 + 1}", [page * PAGE_STEP + 370, 196], [600, 40],
                   f"Levels {page * 10 + 1} to {page * 10 + 10}", 28, DIM, bold=True)
              for page in range(3)]
    cards = [level_card(level) for level in range(1, STAGES + 1)]
    content = ui("ContentOfScrollViewInLevelSelectScene", [0, 0], [CONTENT_WIDTH, 440], [],
                 labels + cards, pivot=[0, 0.5])
    return ui("ScrollViewOfLevels", [40, 330], [VIEW_WIDTH, 440], [
        {"type": "Image", "shape": "roundedBox", "color": GROUP},
        {"type": "ScrollView", "content": "@ContentOfScrollViewInLevelSelectScene"},
        {"type": "StageSelectPages", "scrollView": "@ScrollViewOfLevels"},
    ], [content], pivot=[0, 0.5])


def survival_card():
    best_text = dict(font=64, bold=True)
    return ui("PanelSurvivalMode", [1020, 330], [420, 440], [
        {"type": "Image", "shape": "roundedBox", "color": GROUP}], [
        text("TextSurvivalTitle", [0, 180], [380, 60], "SURVIVAL", 44, GOLD, bold=True),
        text("TextSurvivalAbout", [0, 138], [380, 34], "Outrun the chasing wall.", 26, DIM),
        text("TextBestScoreCaption", [-100, 92], [180, 34], "Best score", 26, DIM),
        text("TextRankCaption", [100, 92], [180, 34], "Today's rank", 26, DIM),
        # The same score twice: a drop shadow under the number.
        text("TextBestScoreOfSurvivalMode2", [-97, 39], [200, 70], "0", tint=[0, 0, 0, 0.6],
             **best_text),
        text("TextBestScoreOfSurvivalMode", [-100, 42], [200, 70], "0", tint=BODY, **best_text),
        # The suffix is written for 1st, 2nd and 3rd only; other ranks show the plain number.
        text("GlobalRankingGPGSTextOnSurvivalModePanel", [92, 42], [130, 70], "-", 64, GOLD,
             bold=True, align="right"),
        text("GlobalRankingSuffix", [180, 56], [50, 40], "", 28, GOLD, bold=True, align="left"),
        quiet_button("BtLoadAndShowUserRankOfGlobalRankingLeaderBoardOnSurvivalModePanel",
                     [-100, -46], "Rank", "LoadAndShowUserRankOfGlobalRankingLeaderBoardOnSurvivalModePanel",
                     size=(180, 60), font=26),
        quiet_button("BtShowLeaderBoardGlobalRanking", [100, -46], "Leaderboard",
                     "ShowLeaderBoardGlobalRanking", size=(180, 60), font=26),
        button("BtEnterSurvivalMode", [0, -150], "Play survival", "BtEnterSurvivalMode",
               size=(360, 84), font=36, face=ACCENT),
    ])


def stage_select():
    refusal = panel(
        "PanelRejectEnteringSurvivalMode", (700, 360), "Not open yet",
        "Survival mode opens once you have cleared a level.",
        [button("BtOnOffPanelRejectEnteringSurvivalMode", [0, -100], "OK",
                "OnOffPanelRejectEnteringSurvivalMode", size=(240, 80))])
    loading = ui("PanelLoadingBasicLevel", [640, 360], [1280, 720], [
        {"type": "Image", "color": [0.05, 0.06, 0.1, 0.8]}, {"type": "Panel"}], [
        image("LoadingRing", [0, 30], [96, 96], GOLD, shape="ring", fill=0.75),
        text("TextLoading", [0, -60], [600, 60], "Loading...", 36, BODY, bold=True),
    ], active=False)
    fields = {
        **difficulty_fields(),
        "testText": "@TestText",
        "globalRankingGPGSTextOnSurvivalModePanel": "@GlobalRankingGPGSTextOnSurvivalModePanel",
        "globalRankingSuffix": "@GlobalRankingSuffix",
        "listOfTextGrades": [None] + [f"@TextGrade:Level_{k}" for k in range(1, STAGES + 1)],
        "listOfLevelEntranceButtons": [None] + [f"@BtGoTo:Level_{k}" for k in range(1, STAGES + 1)],
        "listOfSkippedMarks": [None] + [f"@MarkSkipped:Level_{k}" for k in range(1, STAGES + 1)],
        "panelLoadingBasicLevel": "@PanelLoadingBasicLevel",
        "panelRejectEnteringSurvivalMode": "@PanelRejectEnteringSurvivalMode",
        "basicLevelFrontBlackForFadeOut": "@BasicLevelFrontBlackForFadeOut",
        "textBestScoreOfSurvivalMode": "@TextBestScoreOfSurvivalMode",
        "textBestScoreOfSurvivalMode2": "@TextBestScoreOfSurvivalMode2",
        "contentOfScrollViewInLevelSelectScene": "@ContentOfScrollViewInLevelSelectScene",
        "debugControls": "@DebugControls",
    }
    write("StageSelectScene", [
        controller(fields),
        *header("Stages", "Title"),
        difficulty_button([1100, 652]),
        text("TextDifficultyCaption", [860, 652], [180, 50], "Difficulty", 28, DIM, align="right"),
        stage_view(),
        text("TextScrollHint", [410, 80], [740, 40], "Drag the cards sideways for more levels.",
             26, DIM),
        survival_card(),
        quiet_button("BtGoToOptionScene", [1020, 70], "Options", "BtGoToOptionScene",
                     size=(240, 60), font=26),
        debug_controls([
            quiet_button("BtOpenAllLevels", [-420, 0], "Open all levels", "BtOpenAllLevels",
                         size=(250, 56), font=24),
            quiet_button("BtCheatAboutLevel27IsClear", [-150, 0], "Sample record",
                         "BtCheatAboutLevel27IsClear", size=(250, 56), font=24),
            quiet_button("BtGoToPrototype1", [120, 0], "Prototype1", "BtGoToPrototype1",
                         size=(230, 56), font=24),
            text("TestText", [420, 0], [340, 56], "", 22, DIM, align="left"),
        ]),
        refusal,
        loading,
        # Over everything, transparent until the survival entry fades the screen to black.
        image("BasicLevelFrontBlackForFadeOut", [640, 360], [1280, 720], [0, 0, 0, 0],
              shape="box", raycast=False),
    ])


# --- the options page -----------------------------------------------------------------------

def group(name, position, size, title, children):
    width, height = size
    return ui(name, position, list(size), [
        {"type": "Image", "shape": "roundedBox", "color": GROUP}], [
        text(f"TitleOf{name}", [0, height / 2 - 34], [width - 40, 44], title, 30, GOLD, bold=True),
        *children])


def outcome_panel(name, title, lines, closer, tint=GOLD, extra=(), size=(720, 380)):
    return panel(name, size, title, lines,
                 [button(f"Bt{closer}", [0, -size[1] / 2 + 70], "OK", closer, size=(240, 76))],
                 title_tint=tint, extra=extra)


def options_page():
    play_log = ui("PanelPlayLogs", [640, 360], [1280, 720], [
        {"type": "Image", "color": SHADE}, {"type": "Panel"}], [
        image("WindowOfPanelPlayLogs", [0, 0], [1200, 660], WINDOW),
        text("TitleOfPanelPlayLogs", [0, 282], [1000, 70], "Play log", 48, GOLD, bold=True),
        ui("ScrollViewOfPanelPlayLogs", [0, -10], [1140, 470], [
            {"type": "Image", "shape": "roundedBox", "color": GROUP},
            {"type": "ScrollView", "content": "@ContentOfPanelPlayLogs", "horizontal": False,
             "vertical": True}], [
            # Drawn at 1.8 times its units: the panel grows 19 units a line.
            {"name": "ContentOfPanelPlayLogs", "position": [0, 235], "scale": [1.8, 1.8, 1],
             "components": [
                 {"type": "UiRect", "size": [610, 250], "pivot": [0.5, 1]},
                 {"type": "Text", "text": "", "fontSize": 28, "color": BODY, "align": "left"}]},
        ]),
        button("BtOnOffPanelPlayLogs", [0, -288], "Close", "BtOnOffPanelPlayLogs", size=(240, 64)),
    ], active=False)
    reset = panel(
        "PanelResetData", (760, 420), "Reset all data?",
        "Every grade, score and play-log line on this device is deleted. A cloud backup stays.",
        [button("BtKillAllSettings", [-150, -130], "Reset", "BtKillAllSettings", size=(240, 80),
                face=DANGER, ink=BODY),
         quiet_button("BtOnoffPanelResetData", [150, -130], "Cancel", "BtOnoffPanelResetData",
                      size=(240, 80))],
        title_tint=DANGER)
    backup = panel(
        "PanelCautionBeforeBackUp", (760, 420), "Back up to the cloud?",
        "The backup in the cloud is replaced with the progress on this device.",
        [button("BtPlayGameCloudDataSave", [-150, -130], "Back up", "PlayGameCloudDataSave",
                size=(240, 80), face=ACCENT),
         quiet_button("BtClosePanelCautionBeforeBackUp", [150, -130], "Cancel",
                      "ClosePanelCautionBeforeBackUp", size=(240, 80))])
    restore = panel(
        "PanelCautionBeforeRestore", (760, 420), "Restore from the cloud?",
        "The progress on this device is replaced with the cloud backup. You can undo it afterwards.",
        [button("BtPlayGameCloudDataLoad", [-150, -130], "Restore", "PlayGameCloudDataLoad",
                size=(240, 80), face=ACCENT),
         quiet_button("BtClosePanelCautionBeforeRestore", [150, -130], "Cancel",
                      "ClosePanelCautionBeforeRestore", size=(240, 80))])
    busy = ui("PanelLoadingCloud", [640, 360], [1280, 720], [
        {"type": "Image", "color": SHADE}, {"type": "Panel"}], [
        image("WindowOfPanelLoadingCloud", [0, 0], [560, 260], WINDOW),
        image("LoadingRingOfPanelLoadingCloud", [0, 30], [84, 84], GOLD, shape="ring", fill=0.75),
        text("TextOfPanelLoadingCloud", [0, -66], [500, 50], "Talking to the cloud...", 32,
             BODY, bold=True),
    ], active=False)
    restored = outcome_panel(
        "PanelLoadingDataFromCloudIsDone", "Restored", "", "ClosePanelLoadingDataToCloudIsDone",
        size=(900, 470),
        extra=[text("TextRestoreSummary", [0, 50], [820, 160], "", 30, BODY, align="left"),
               text("TextUndoHint", [0, -72], [820, 40],
                    "Not what you expected? \"Undo restore\" puts it back.", 26, DIM)])
    controls = {
        **difficulty_fields(),
        "panelLoadingCloud": "@PanelLoadingCloud",
        "panelSavingDataToCloudIsDone": "@PanelSavingDataToCloudIsDone",
        "panelLoadingDataFromCloudIsDone": "@PanelLoadingDataFromCloudIsDone",
        "panelSavingDataToCloudIsFailed": "@PanelSavingDataToCloudIsFailed",
        "panelLoadingDataFromCloudIsFailed": "@PanelLoadingDataFromCloudIsFailed",
        "panelCautionBeforeRestore": "@PanelCautionBeforeRestore",
        "panelCautionBeforeBackUp": "@PanelCautionBeforeBackUp",
        "panelResetData": "@PanelResetData",
        "panelPlayLogs": "@PanelPlayLogs",
        "contentOfPanelPlayLogs": "@ContentOfPanelPlayLogs",
        "textPlayLogsReference": "@ContentOfPanelPlayLogs",
        "textRestoreSummary": "@TextRestoreSummary",
        "btUndoRestore": "@BtUndoRestore",
        "textGhostSwitch": "@BtToggleGhost",
        "debugControls": "@DebugControls",
    }
    write("Page_Options", [
        controller(controls),
        *header("Options", "Title"),
        group("GroupOfGame", [340, 450], [560, 280], "Game", [
            text("TextDifficultyCaption", [-130, 44], [240, 50], "Difficulty", 30, BODY,
                 align="left"),
            difficulty_button([120, 44], size=(280, 60)),
            text("TextPlayLogsCaption", [-130, -24], [240, 50], "Your clears", 30, BODY,
                 align="left"),
            quiet_button("BtOnOffPanelPlayLogsOfGroupOfGame", [120, -24], "Play log",
                         "BtOnOffPanelPlayLogs", size=(280, 60)),
            # The ghost of the best clear beside the ball; its caption says ON or OFF.
            text("TextGhostCaption", [-130, -92], [240, 50], "Ghost", 30, BODY,
                 align="left"),
            quiet_button("BtToggleGhost", [120, -92], "ON", "BtToggleGhost", size=(280, 60)),
        ]),
        group("GroupOfCloud", [940, 450], [560, 280], "Cloud backup", [
            quiet_button("BtOpenPanelCautionBeforeBackUp", [-130, 36], "Back up",
                         "OpenPanelCautionBeforeBackUp", size=(240, 70)),
            quiet_button("BtOpenPanelCautionBeforeRestore", [130, 36], "Restore",
                         "OpenPanelCautionBeforeRestore", size=(240, 70)),
            text("TextOfGroupOfCloud", [0, -22], [500, 34],
                 "Your grades, best score and play log.", 24, DIM),
            button("BtUndoRestore", [0, -84], "Undo restore", "BtUndoRestore", size=(500, 62),
                   face=ACCENT, active=False),
        ]),
        group("GroupOfAccount", [340, 175], [560, 250], "Ranking and account", [
            quiet_button("BtShowLeaderBoardGlobalRanking", [-130, 22], "Leaderboard",
                         "ShowLeaderBoardGlobalRanking", size=(240, 66), font=26),
            quiet_button("BtOpenAchievementUI", [130, 22], "Achievements", "OpenAchievementUI",
                         size=(240, 66), font=26),
            quiet_button("BtLogOutGPGS", [-130, -64], "Sign out", "LogOutGPGS", size=(240, 66),
                         font=26),
            quiet_button("BtLogInWithAnotherGoogleAccount", [130, -64], "Switch account",
                         "LogInWithAnotherGoogleAccount", size=(240, 66), font=26),
        ]),
        group("GroupOfData", [940, 175], [560, 250], "Data on this device", [
            text("TextOfGroupOfData", [0, 22], [500, 60],
                 "Deletes every grade, score and play-log line here.", 24, DIM),
            button("BtOnoffPanelResetDataOfGroupOfData", [0, -64], "Reset all data",
                   "BtOnoffPanelResetData", size=(360, 72), face=DANGER, ink=BODY),
        ]),
        debug_controls([
            quiet_button("BtCheatAboutLevel27IsClear", [-150, 0], "Sample record",
                         "BtCheatAboutLevel27IsClear", size=(250, 56), font=24),
            quiet_button("BtGoToPrototype1", [120, 0], "Prototype1", "BtGoToPrototype1",
                         size=(230, 56), font=24),
        ]),
        play_log,
        reset,
        backup,
        restore,
        busy,
        outcome_panel("PanelSavingDataToCloudIsDone", "Backed up",
                      "Your levels and best score are in the cloud.",
                      "ClosePanelSavingDataToCloudIsDone"),
        outcome_panel("PanelSavingDataToCloudIsFailed", "Backup failed",
                      "Nothing was backed up. Clear a level first, and check that you are signed in.",
                      "ClosePanelSavingDataToCloudIsFailed", tint=DANGER),
        restored,
        outcome_panel("PanelLoadingDataFromCloudIsFailed", "Restore failed",
                      "The cloud backup of this account could not be restored.",
                      "ClosePanelLoadingDataToCloudIsFailed", tint=DANGER),
    ])


if __name__ == "__main__":
    title_screen()
    stage_select()
    options_page()
