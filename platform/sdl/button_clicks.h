#pragma once
// Notices the buttons clicked since the last look, so the audio can answer every click with the
// same tick without each scene carrying a sound for it.

#include <cstdint>
#include <unordered_map>

namespace deflect {

class Button;
class Engine;

class ButtonClicks {
public:
    // Clicks of active buttons since the previous call.
    int Count(Engine& engine);

private:
    std::unordered_map<const Button*, int32_t> seen_;
};

}  // namespace deflect
