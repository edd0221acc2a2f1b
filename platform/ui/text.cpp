#include "platform/ui/text.h"

#include "platform/engine/component_registry.h"

namespace deflect {

DEFLECT_REGISTER_COMPONENT(Text);

void Text::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("text", text);
    visitor.Setting("fontSize", fontSize);
    visitor.Setting("color", color);
    visitor.Setting("align", align);
    visitor.Setting("bold", bold);
}

}  // namespace deflect
