/*
 * Hands the image's look and its pointer blocking to a visitor, all as settings rather than state.
 */
#include "platform/ui/image.h"

namespace deflect {

void Image::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("shape", shape);
    visitor.Setting("image", image);
    visitor.Setting("color", color);
    visitor.Setting("fillAmount", fillAmount);
    visitor.Setting("fill", fill);
    visitor.Setting("raycastTarget", raycastTarget);
}

}  // namespace deflect
