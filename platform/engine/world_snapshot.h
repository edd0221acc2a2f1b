#pragma once
// A running scene captured between two frames, to come back to: the level solver tries many
// drags from one moment instead of replaying the whole run for each. It holds every object's
// flags and transform, every component's declared values, the clocks, the random draws, the
// pointer and the contacts in progress. A timed sequence's stack cannot be copied, so a world is
// captured only while none runs; restoring ends the ones started since. References are bound by
// the first frame and never change, so they are left as they are.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/time.h"
#include "platform/physics/contact_system.h"

namespace deflect {

class Component;
class Engine;
class GameObject;

class WorldSnapshot {
public:
    // Empty while a timed sequence runs, a scene load is due, the pointer is down or input waits.
    static std::optional<WorldSnapshot> Capture(Engine& engine);
    // Needs the very scene it was captured from, with no object made since; throws
    // std::logic_error otherwise.
    void Restore(Engine& engine) const;

    // Every declared value of a component that is not a reference, in declaration order.
    struct Values {
        std::vector<float> floats;
        std::vector<int32_t> ints;
        std::vector<uint8_t> bools;
        std::vector<std::string> texts;
        std::vector<Vec3> vectors;
        std::vector<Color> colors;
        std::vector<std::vector<Vec2>> outlines;
    };

private:
    struct ObjectState {
        GameObject* object;
        bool activeSelf;
        bool destroyed;
        Vec3 localPosition;
        float localRotation;
        Vec3 localScale;
    };
    struct ComponentState {
        Component* component;
        bool created;
        bool started;
        Values values;
    };

    static void RefreshActiveQuietly(GameObject& object);
    void RestoreObjects(Engine& engine) const;
    void RestoreComponents() const;

    std::string sceneName_;
    std::vector<ObjectState> objects_;
    std::vector<ComponentState> components_;
    Time time_;
    std::mt19937_64 random_;
    Vec2 pointer_;
    std::vector<ContactSystem::TouchingPair> touching_;
};

}  // namespace deflect
