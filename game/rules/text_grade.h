#pragma once
// Marks the clear panel's grade letter.

#include "platform/engine/component.h"

namespace deflect {

class TextGrade final : public Component {
    DEFLECT_COMPONENT(TextGrade)
};

}  // namespace deflect
