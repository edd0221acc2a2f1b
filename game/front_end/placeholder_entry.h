#pragma once
// A stand-in front-end screen's one way on: its button loads the scene it names, so the game can
// be played from the first scene until the real screens take over.

#include <string>

#include "platform/component.h"

namespace deflect {

class PlaceholderEntry final : public Component {
    DEFLECT_COMPONENT(PlaceholderEntry)
public:
    std::string sceneToEnter = "Level_1";

    void BtEnterLevel();

    void VisitFields(FieldVisitor& visitor) override;
    void DeclareMethods(MethodList& methods) override;
};

}  // namespace deflect
