#include "platform/ui/pointer_events.h"

#include "platform/engine/component_registry.h"

namespace deflect {

DEFLECT_REGISTER_COMPONENT(PointerEvents);

void PointerEvents::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("onPress", onPress);
    visitor.Setting("onMove", onMove);
    visitor.Setting("onRelease", onRelease);
}

}  // namespace deflect
