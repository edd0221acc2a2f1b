#include "platform/ui/image.h"

#include "platform/engine/component_registry.h"

namespace deflect {

DEFLECT_REGISTER_COMPONENT(Image);

void Image::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("shape", shape);
    visitor.Setting("image", image);
    visitor.Setting("color", color);
    visitor.Setting("fillAmount", fillAmount);
    visitor.Setting("fill", fill);
    visitor.Setting("raycastTarget", raycastTarget);
}

}  // namespace deflect
