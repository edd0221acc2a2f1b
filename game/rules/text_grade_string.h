#pragma once
// A debug text that mirrors the stored level progress record.

#include "platform/engine/component.h"

namespace deflect {

class TextGradeString final : public Component {
    DEFLECT_COMPONENT(TextGradeString)
public:
    void OnFrame() override;
};

}  // namespace deflect
