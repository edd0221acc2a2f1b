#pragma once
// The widgets the emulated services' panels are made of, placed in pixels of the reference
// surface (origin bottom-left).

#include <functional>
#include <string>

#include "platform/engine/math.h"

namespace deflect {

class Engine;
class GameObject;

// A coloured rectangle that blocks presses to everything below it. Without a parent it is the
// root of a panel, listed among the dump's panels.
GameObject& AddOverlayPanel(Engine& engine, GameObject* parent, std::string name, Vec2 center,
                            Vec2 size, Color color);
GameObject& AddOverlayLabel(Engine& engine, GameObject& parent, std::string name, std::string text,
                            Vec2 center, Vec2 size, float fontSize);
GameObject& AddOverlayButton(Engine& engine, GameObject& parent, std::string name,
                             std::string caption, Vec2 center, Vec2 size,
                             std::function<void()> onClick);

}  // namespace deflect
