/*
 * Hands the text's content and style to a visitor, all as settings rather than state.
 */
#include "platform/ui/text.h"

namespace deflect {

void Text::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("text", text);
    visitor.Setting("fontSize", fontSize);
    visitor.Setting("color", color);
    visitor.Setting("align", align);
    visitor.Setting("bold", bold);
}

}  // namespace deflect
