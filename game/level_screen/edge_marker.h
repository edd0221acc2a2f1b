#pragma once
// A pointer at the screen's edge towards something the player must know of while it is off
// screen: the clear item of a level from its first frame, so the way is known before the launch;
// the wall that chases the ball in survival, with its distance. It hides while its target is on
// the screen, taken or gone, and once the ball is destroyed.

#include <optional>

#include "platform/engine/component.h"

namespace deflect {

class Player;
class Text;

class EdgeMarker final : public Component {
    DEFLECT_COMPONENT(EdgeMarker)
public:
    // Scene settings.
    ObjectRef target;
    ComponentRef<Player> player;
    ObjectRef pointer;                // shown at the edge while the target is off screen
    ObjectRef arrow;                  // below the pointer, turned towards the target
    ComponentRef<Text> distanceText;  // optional: the ball's distance to the target
    bool acrossOnly =
        false;  // left or right only, at the ball's height: a wall as tall as the course

    void VisitFields(FieldVisitor& visitor) override;
    void OnAfterFrame() override;

private:
    std::optional<Vec2> TargetPoint() const;
};

// Where a pointer towards a point off the screen stands (reference pixels): where the line from
// the screen's centre to the point meets the screen inset by the pointer's room; across only, at
// the point's height on the side it lies beyond. Nothing for a point on the screen (across only,
// for one within its width). The angle is the pointer's turn in degrees, 0 pointing up.
struct EdgePlace {
    Vec2 at;
    float angle = 0;
};
std::optional<EdgePlace> EdgePlaceOf(Vec2 point, bool acrossOnly);

}  // namespace deflect
