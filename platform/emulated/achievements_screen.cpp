/*
 * Builds one full-screen panel that lists achievements as coloured tiles and returns its root
 * object. The dimming panel holds a card, and the card holds the title, the tiles and the Close
 * button. Positions are given in one shared 1280 by 720 space, for nested objects too. The tile
 * list is read once, so a later unlock needs the screen built again.
 */
#include "platform/emulated/achievements_screen.h"

#include <fmt/format.h>

#include "platform/emulated/overlay_widgets.h"
#include "platform/engine/engine.h"
#include "platform/ui/text.h"

namespace deflect {
namespace {
constexpr Color kDim{0, 0, 0, 0.6f};
constexpr Color kCard{0.12f, 0.14f, 0.2f, 1};
constexpr Color kUnlocked{0.62f, 0.47f, 0.12f, 1};
constexpr Color kLocked{0.24f, 0.26f, 0.32f, 1};
constexpr Color kLockedText{0.65f, 0.67f, 0.74f, 1};
constexpr int kColumns = 4;
constexpr Vec2 kTile{255, 98};
// The step between tile centres, not the space between tiles: 265 - 255 and 108 - 98 leave 10
// units each way.
constexpr Vec2 kGap{265, 108};

void Tint(GameObject& label, Color color) {
    if (auto* text = label.GetComponent<Text>()) text->color = color;
}
}  // namespace

GameObject& BuildAchievementsScreen(Engine& engine, const std::vector<AchievementTile>& tiles,
                                    std::function<void()> close) {
    GameObject& screen =
        AddOverlayPanel(engine, nullptr, "AchievementsScreen", {640, 360}, {1280, 720}, kDim);
    GameObject& card =
        AddOverlayPanel(engine, &screen, "AchievementsCard", {640, 360}, {1140, 680}, kCard);
    int unlocked = 0;
    for (const AchievementTile& tile : tiles) unlocked += tile.unlocked;
    AddOverlayLabel(engine, card, "AchievementsTitle",
                    fmt::format("Achievements: {} of {}", unlocked, tiles.size()), {640, 655},
                    {1000, 56}, 38);
    for (size_t i = 0; i < tiles.size(); ++i) {
        const auto column = static_cast<float>(i % kColumns);
        const auto row = static_cast<float>(i / kColumns);
        // 1.5 is half the last column index, so it has to change along with kColumns. Index 5
        // falls in column 1, row 1: x = 640 - 0.5 * 265 = 507.5 and y = 540 - 108 = 432.
        const Vec2 at{640 + (column - 1.5f) * kGap.x, 540 - row * kGap.y};
        const std::string name = fmt::format("Achievement{}", i + 1);
        GameObject& box = AddOverlayPanel(engine, &card, name, at, kTile,
                                          tiles[i].unlocked ? kUnlocked : kLocked);
        GameObject& title = AddOverlayLabel(engine, box, name + "Title", tiles[i].title,
                                            {at.x, at.y + 16}, {kTile.x - 16, 40}, 24);
        GameObject& state =
            AddOverlayLabel(engine, box, name + "State", tiles[i].unlocked ? "Unlocked" : "Locked",
                            {at.x, at.y - 24}, {kTile.x - 16, 30}, 20);
        if (!tiles[i].unlocked) {
            Tint(title, kLockedText);
            Tint(state, kLockedText);
        }
    }
    AddOverlayButton(engine, card, "BtCloseServiceScreen", "Close", {640, 58}, {220, 56},
                     std::move(close));
    return screen;
}

}  // namespace deflect
