#include "platform/graphics/sprite.h"

#include <algorithm>

#include "platform/engine/object.h"

namespace deflect {

void Sprite::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("shape", shape);
    visitor.Setting("image", image);
    visitor.Setting("size", size);
    visitor.Setting("color", color);
    visitor.Setting("order", order);
    visitor.Setting("fadesChildren", fadesChildren);
    visitor.Setting("label", label);
    visitor.Setting("labelColor", labelColor);
}

Color Sprite::DrawnColor() const {
    Color drawn = color;
    // The walk starts at the parent, so a sprite's own fadesChildren does not fade it twice. An
    // alpha of 0.8 below two fading sprites of 0.5 is drawn at 0.2.
    for (const GameObject* above = gameObject().Parent(); above; above = above->Parent()) {
        const auto* sprite = above->GetComponent<Sprite>();
        // A fade may take an alpha below 0; it hides, it does not turn the sign.
        if (sprite && sprite->fadesChildren) drawn.a *= std::clamp(sprite->color.a, 0.0f, 1.0f);
    }
    return drawn;
}

}  // namespace deflect
