#pragma once
// What the solver reads of a run after each frame: the ball, the countdown, which time items
// and bumpers are gone.

#include <cstdint>
#include <vector>

#include "platform/engine/math.h"

namespace deflect {

class GameObject;
class LevelRun;

struct RunState {
    bool alive = true;
    bool inPlay = false;
    bool cleared = false;
    Vec2 position;
    Vec2 velocity;  // per fixed step
    float timeLeft = 0;
    uint32_t itemsTaken = 0;   // bit i: time item i of the map, of the first 32
    uint32_t bumpersUsed = 0;  // bit i: bumper i in scene order, of the first 32
    int32_t rebounds = 0;
};

class RunReader {
public:
    // Items as the map lists them; bumpers are found in the scene.
    RunReader(LevelRun& run, std::vector<GameObject*> items, GameObject* goal);
    RunState Read() const;

private:
    LevelRun& run_;
    std::vector<GameObject*> items_;
    std::vector<GameObject*> bumpers_;
    GameObject* goal_;
};

}  // namespace deflect
