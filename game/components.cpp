/*
 * Fills the component registry from two type lists, the platform's first and the game's second.
 * RegisterComponents hands each list to RegisterAll, which turns it into one Register call per
 * type. A new component therefore needs its header included and its type added to a list. No
 * component is created here; the work is registration alone.
 */
#include "game/components.h"

#include "game/ball/background_music.h"
#include "game/ball/block_durations.h"
#include "game/ball/camera_moving.h"
#include "game/ball/game_inits.h"
#include "game/ball/ghost_ball.h"
#include "game/ball/plate_outline.h"
#include "game/ball/player.h"
#include "game/ball/start_hole.h"
#include "game/ball/touch_points.h"
#include "game/front_end/bt_enter_stage.h"
#include "game/front_end/stage_select_pages.h"
#include "game/front_end/ui_not_stage.h"
#include "game/level_screen/edge_marker.h"
#include "game/level_screen/panel_how_to_play.h"
#include "game/level_screen/ui_manager.h"
#include "game/mechanisms/chasing_walls.h"
#include "game/mechanisms/item_add_three_seconds.h"
#include "game/mechanisms/item_clear.h"
#include "game/mechanisms/item_particle_durations.h"
#include "game/mechanisms/level_bounds.h"
#include "game/mechanisms/player_position_for_debug.h"
#include "game/mechanisms/polar_magnet.h"
#include "game/mechanisms/rotating_wheel.h"
#include "game/mechanisms/survival_mode_manager.h"
#include "game/mechanisms/title_background_image.h"
#include "game/mechanisms/traffic_area.h"
#include "game/rules/text_grade.h"
#include "game/rules/text_grade_string.h"
#include "game/rules/time_limit.h"
#include "game/services/ad_mob_manager.h"
#include "platform/audio/sound_source.h"
#include "platform/engine/component_registry.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/line_renderer.h"
#include "platform/graphics/particle_effect.h"
#include "platform/graphics/sprite.h"
#include "platform/physics/colliders.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/panel.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/video_player.h"

namespace deflect {
namespace {

// The fold over the comma operator runs the calls from left to right, in the order the types are
// written: RegisterAll<Image, Text>() registers Image, then Text. An empty list would compile and
// do nothing.
template <class... Types>
void RegisterAll() {
    (ComponentRegistry::Register<Types>(), ...);
}

}  // namespace

void RegisterComponents() {
    RegisterAll<SoundSource, Camera, LineRenderer, ParticleEffect, Sprite, BoxCollider,
                CircleCollider, PolygonCollider, MovingBody, Button, Image, Panel, PointerEvents,
                ScrollView, Text, UiRect, VideoPlayer>();
    // The game's types stand in the order of the includes above: ball, front end, level screen,
    // mechanisms, rules, services. A type left out still compiles, but nothing here registers it,
    // so keep the list and the includes in step.
    RegisterAll<BackgroundMusic, BlockDurations, CameraMoving, GameInits, GhostBall, PlateOutline,
                Player, StartHole, TouchPoints, BtEnterStage, StageSelectPages, UINotStage,
                EdgeMarker, PanelHowToPlay, UIManager, ChasingWalls, ItemAddThreeSeconds, ItemClear,
                ItemParticleDurations, LevelBounds, PlayerPositionForDebug, PolarMagnet,
                RotatingWheel, SurvivalModeManager, TitleBackgroundImage, TrafficArea, TextGrade,
                TextGradeString, TimeLimit, AdMobManager>();
}

}  // namespace deflect
