#pragma once
// An on-screen image: drawn over its object's UiRect with a colour and a fill amount. It blocks
// the pointer from what lies below it unless raycastTarget is off.

#include <string>

#include "platform/engine/component.h"

namespace deflect {

class Image final : public Component {
    DEFLECT_COMPONENT(Image)
public:
    std::string shape = "box";  // box | roundedBox | circle | ring | image
    std::string image;
    Color color;
    float fillAmount = 1;       // 0..1, for radial and horizontal fills
    std::string fill = "none";  // none | radial | horizontal
    bool raycastTarget = true;

    void VisitFields(FieldVisitor& visitor) override;
};

}  // namespace deflect
