#pragma once
// Whether the ball has left what the camera shows.

namespace deflect {

class Engine;

bool OutOfView(Engine& engine);

}  // namespace deflect
