/*
 * Exposes the three bindings as settings; the pointer overrides call them without the position.
 */
#include "platform/ui/pointer_events.h"

namespace deflect {

void PointerEvents::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("onPress", onPress);
    visitor.Setting("onMove", onMove);
    visitor.Setting("onRelease", onRelease);
}

}  // namespace deflect
