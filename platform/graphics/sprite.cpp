#include "platform/graphics/sprite.h"

#include "platform/component_registry.h"

namespace deflect {

DEFLECT_REGISTER_COMPONENT(Sprite);

void Sprite::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("shape", shape);
    visitor.Setting("image", image);
    visitor.Setting("size", size);
    visitor.Setting("color", color);
    visitor.Setting("order", order);
}

}  // namespace deflect
