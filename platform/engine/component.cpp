/*
 * Forwards component calls to the host object's engine, so object_ must be set first.
 */
#include "platform/engine/component.h"

#include "platform/engine/engine.h"

namespace deflect {

Engine& Component::engine() const { return object_->engine(); }

void Component::StartSequence(Sequence sequence) {
    engine().StartSequence(*object_, std::move(sequence));
}

}  // namespace deflect
