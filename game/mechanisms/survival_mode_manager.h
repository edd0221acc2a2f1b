#pragma once
// The endless survival course: a row of map fragments laid left to right, one slot per fragment.
// Each time the ball reaches a fragment's trigger another fragment from the pool, never the one
// laid last, is moved to the next free slot.

#include <vector>

#include "platform/engine/component.h"

namespace deflect {

class Player;

class SurvivalModeManager final : public Component {
    DEFLECT_COMPONENT(SurvivalModeManager)
public:
    // Scene settings.
    ObjectRef playerReference;
    ComponentRef<Player> playerScriptReference;
    float widthOfEachFragment = 100;
    std::vector<ObjectRef> mapFragments;

    // State.
    bool alreadyProcessed = false;  // cleared by the chasing wall
    int32_t mapFragmentCount = 0;   // the next slot
    int32_t currentMapFragmentNumber = -1;

    void VisitFields(FieldVisitor& visitor) override;
    void OnFirstFrame() override;

    void PullFragment();
    Vec3 CalculatePointOfNextFragment() const;
    // The pool index to place next, or -1 when the pool is empty.
    int32_t DrawNextFragment();
};

// Slot n of a course of fragments this wide.
Vec3 FragmentSlot(float widthOfEachFragment, int32_t n);

}  // namespace deflect
