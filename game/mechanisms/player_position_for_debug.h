#pragma once
// A debug text that shows the length of the fixed physics step.

#include "platform/engine/component.h"
#include "platform/ui/text.h"

namespace deflect {

class PlayerPositionForDebug final : public Component {
    DEFLECT_COMPONENT(PlayerPositionForDebug)
public:
    ComponentRef<Text> text;

    void VisitFields(FieldVisitor& visitor) override;
    void OnFixedStep() override;
};

}  // namespace deflect
