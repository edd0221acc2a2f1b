/*
 * Registers the marker component, which adds no fields or behaviour of its own.
 */
#include "game/rules/text_grade.h"

#include "platform/engine/component_registry.h"

namespace deflect {

DEFLECT_REGISTER_COMPONENT(TextGrade);

}  // namespace deflect
