#pragma once
// The how-to-play demonstration: a clip that loops by itself; the game only sets how fast it
// plays, so it runs at the speed the level will.

#include <string>

#include "platform/component.h"

namespace deflect {

class TutorialVideo final : public Component {
    DEFLECT_COMPONENT(TutorialVideo)
public:
    std::string clip;
    float playbackSpeed = 1;

    void VisitFields(FieldVisitor& visitor) override;
};

}  // namespace deflect
