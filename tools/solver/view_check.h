#pragma once
// Whether the ball has left what the camera shows, by the game's own rule (BallInView); the
// camera and the ball are found once, when the level is in.

namespace deflect {

class Camera;
class Engine;
class GameObject;

class ViewCheck {
public:
    explicit ViewCheck(Engine& engine);
    bool OutOfView() const;

private:
    const Camera* camera_;
    const GameObject* ball_;
};

}  // namespace deflect
