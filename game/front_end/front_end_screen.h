#pragma once
// One front-end screen's own part behind the front-end controller: what it shows before its
// first frame and what its back key does. The controller picks the part by the active scene.

namespace deflect {

class FrontEndScreen {
public:
    virtual ~FrontEndScreen() = default;
    virtual void OnFirstFrame() {}
    // In every frame the back key is held, so the action repeats while it stays down.
    virtual void OnBackKey() {}
};

}  // namespace deflect
