/*
 * Builds overlay widgets as engine objects: each is created under its parent, placed by its
 * centre, given a UiRect for its size, and then dressed with an image, text or button component.
 * The public functions share the helpers below, so position and size are set the same way for
 * panels, labels and buttons. They return the new object, which the engine owns.
 */
#include "platform/emulated/overlay_widgets.h"

#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/panel.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace deflect {
namespace {
constexpr Color kTextColor{1, 1, 1, 1};
constexpr Color kButtonColor{0.25f, 0.45f, 0.85f, 1};

// The cast relies on AddComponent returning the very component it was given.
template <class T>
T& Add(GameObject& object) {
    return static_cast<T&>(object.AddComponent(std::make_unique<T>()));
}

GameObject& Placed(Engine& engine, std::string name, GameObject* parent, Vec2 center, Vec2 size) {
    GameObject& object = engine.CreateObject(std::move(name), parent);
    object.SetPosition({center.x, center.y, 0});
    Add<UiRect>(object).size = {size.x, size.y, 0};
    return object;
}

Text& AddText(GameObject& object, std::string text, float fontSize) {
    Text& label = Add<Text>(object);
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = kTextColor;
    return label;
}
}  // namespace

GameObject& AddOverlayPanel(Engine& engine, GameObject* parent, std::string name, Vec2 center,
                            Vec2 size, Color color) {
    GameObject& panel = Placed(engine, std::move(name), parent, center, size);
    Add<Image>(panel).color = color;
    if (!parent) Add<Panel>(panel);
    return panel;
}

GameObject& AddOverlayLabel(Engine& engine, GameObject& parent, std::string name, std::string text,
                            Vec2 center, Vec2 size, float fontSize) {
    GameObject& label = Placed(engine, std::move(name), &parent, center, size);
    AddText(label, std::move(text), fontSize);
    return label;
}

GameObject& AddOverlayButton(Engine& engine, GameObject& parent, std::string name,
                             std::string caption, Vec2 center, Vec2 size,
                             std::function<void()> onClick) {
    // The name is copied here, not moved, because the button's action below still needs it:
    // "close" gives "emulated:close". Image, caption and button share this one object, so the
    // caption has no child object.
    GameObject& object = Placed(engine, name, &parent, center, size);
    Add<Image>(object).color = kButtonColor;
    AddText(object, std::move(caption), 28);
    Add<Button>(object).onClick = {"emulated:" + name, std::move(onClick)};
    return object;
}

}  // namespace deflect
