/*
 * Registers the tutorial clip component and exposes its clip as a setting and its speed as state.
 */
#include "game/level_screen/tutorial_video.h"

#include "platform/component_registry.h"

namespace deflect {

DEFLECT_REGISTER_COMPONENT(TutorialVideo);

void TutorialVideo::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("clip", clip);
    visitor.State("playbackSpeed", playbackSpeed);
}

}  // namespace deflect
