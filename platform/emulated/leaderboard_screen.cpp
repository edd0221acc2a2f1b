#include "platform/emulated/leaderboard_screen.h"

#include <fmt/format.h>

#include "platform/emulated/overlay_widgets.h"
#include "platform/engine/engine.h"
#include "platform/ui/text.h"

namespace deflect {
namespace {
constexpr Color kDim{0, 0, 0, 0.6f};
constexpr Color kCard{0.12f, 0.14f, 0.2f, 1};
constexpr Color kPlayerRow{0.55f, 0.42f, 0.12f, 1};
constexpr float kRowHeight = 38;
constexpr float kFirstRowY = 500;
constexpr float kColumnWidth = 470;

void Align(GameObject& label, const char* align) {
    if (auto* text = label.GetComponent<Text>()) text->align = align;
}

void AddRow(Engine& engine, GameObject& card, const std::string& name, const LeaderboardEntry& row,
            bool player, float x, float y) {
    // Four pixels less than the row pitch, which leaves a thin gap between neighbouring rows.
    GameObject& line = AddOverlayPanel(engine, &card, name, {x, y}, {kColumnWidth, kRowHeight - 4},
                                       player ? kPlayerRow : Color{1, 1, 1, 0.04f});
    // The three labels share the row without touching: rank covers x - 225 to x - 155, name x -
    // 145 to x + 105, and score x + 115 to x + 225, inside a half width of 235.
    Align(AddOverlayLabel(engine, line, name + "Rank", fmt::format("{}", row.rank), {x - 190, y},
                          {70, kRowHeight}, 24),
          "right");
    Align(AddOverlayLabel(engine, line, name + "Name",
                          player ? row.playerName + " (you)" : row.playerName, {x - 20, y},
                          {250, kRowHeight}, 24),
          "left");
    Align(AddOverlayLabel(engine, line, name + "Score", fmt::format("{}", row.score), {x + 170, y},
                          {110, kRowHeight}, 24),
          "right");
}

void AddColumn(Engine& engine, GameObject& card, const std::string& name, const char* heading,
               const std::vector<LeaderboardEntry>& rows, const std::string& playerId, float x) {
    AddOverlayLabel(engine, card, name + "Heading", heading, {x, 555}, {kColumnWidth, 44}, 30);
    if (rows.empty()) {
        AddOverlayLabel(engine, card, name + "Empty", "No scores yet", {x, kFirstRowY},
                        {kColumnWidth, kRowHeight}, 24);
        return;
    }
    float y = kFirstRowY;
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool player = rows[i].playerId == playerId;
        // The loop runs to the end of the ranking instead of stopping after the tenth row, since
        // the player may be anywhere below. A player within the first ten is just marked in place.
        if (i >= kLeaderboardScreenRows && !player) continue;
        if (i >= kLeaderboardScreenRows) y -= kRowHeight / 2;  // a gap before the player's own
        // Object names carry the rank, such as "TodayRow1", so a row's name depends on the ranks
        // in the data being distinct.
        AddRow(engine, card, fmt::format("{}Row{}", name, rows[i].rank), rows[i], player, x, y);
        y -= kRowHeight;
    }
}
}  // namespace

GameObject& BuildLeaderboardScreen(Engine& engine, const LeaderboardScreenData& data,
                                   std::function<void()> close) {
    GameObject& screen =
        AddOverlayPanel(engine, nullptr, "LeaderboardScreen", {640, 360}, {1280, 720}, kDim);
    GameObject& card =
        AddOverlayPanel(engine, &screen, "LeaderboardCard", {640, 360}, {1120, 660}, kCard);
    AddOverlayLabel(engine, card, "LeaderboardTitle", data.title, {640, 625}, {1000, 60}, 42);
    // Columns 470 wide centred on 385 and 895 span 150 to 620 and 660 to 1130, 40 pixels apart.
    AddColumn(engine, card, "Today", "Today", data.today, data.playerId, 385);
    AddColumn(engine, card, "AllTime", "All time", data.allTime, data.playerId, 895);
    // The button only runs the caller's function; taking the screen down is up to that function.
    AddOverlayButton(engine, card, "BtCloseServiceScreen", "Close", {640, 72}, {220, 60},
                     std::move(close));
    return screen;
}

}  // namespace deflect
