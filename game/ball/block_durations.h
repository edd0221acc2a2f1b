#pragma once
// A drag plate's fade: once laid it loses its alpha over 0.4 s of scaled time, then parks itself
// until the next drag lays it again.

#include "platform/engine/component.h"
#include "platform/graphics/sprite.h"

namespace deflect {

inline constexpr Vec3 kParkingPlace{1000, 1000, 0};

class BlockDurations final : public Component {
    DEFLECT_COMPONENT(BlockDurations)
public:
    ComponentRef<Sprite> spriteOfThisBlock;
    float fadeOutCount = -2.5f;  // alpha per second
    bool isOn = false;

    void VisitFields(FieldVisitor& visitor) override;
    void OnCreate() override;
    void OnFixedStep() override;
};

}  // namespace deflect
