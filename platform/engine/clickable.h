#pragma once
// What a pointer click (or a script's click line) can press: buttons implement it.

namespace deflect {

class Clickable {
public:
    virtual ~Clickable() = default;
    virtual bool Interactable() const = 0;
    virtual void Click() = 0;
};

}  // namespace deflect
