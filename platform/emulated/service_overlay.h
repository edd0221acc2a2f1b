#pragma once
// A panel that an emulated phone service draws over the game: an ad, the review screen. The UI
// draws and takes presses in object order, so the panel is kept across scene loads and rebuilt
// whenever a UI object comes after it, which keeps it on top until it closes. A full-screen
// panel suspends the game while it is open, as the phone's own screens do. Must not outlive the
// engine.

#include <functional>

#include "platform/engine/sequence.h"

namespace deflect {

class Engine;
class GameObject;

class ServiceOverlay {
public:
    // Makes the panel's root object and its children; called again for every rebuild.
    using Build = std::function<GameObject&(Engine&)>;
    // Runs once a frame while the panel is open; it may close the panel.
    using Tick = std::function<void()>;

    enum class Covers { Part, WholeScreen };

    ServiceOverlay(Engine& engine, Covers covers) : engine_(engine), covers_(covers) {}
    ~ServiceOverlay() { Close(); }
    ServiceOverlay(const ServiceOverlay&) = delete;
    ServiceOverlay& operator=(const ServiceOverlay&) = delete;

    // Replaces whatever panel is open.
    void Open(Build build, Tick tick = {});
    void Close();
    bool IsOpen() const { return root_ != nullptr; }
    GameObject* Root() const { return root_; }

private:
    void Place();
    Sequence Watch(GameObject* root);
    bool OnTop(const GameObject& root) const;

    void Take(GameObject* root);

    Engine& engine_;
    Covers covers_;
    Build build_;
    Tick tick_;
    GameObject* root_ = nullptr;
};

}  // namespace deflect
