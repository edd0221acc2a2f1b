// One frame of a busy level drawn at 1280x720 by the software renderer: every mechanism kind on
// screen as the levels draw it (walls, a row of needles, a spiked needle block, N and S magnets
// with their letters, a turning wheel, a traffic light in its housing with its red zone, the
// labelled time item and the glowing clear star, the launcher hole, the chasing wall, the ball,
// its ghost, the outline of the plate a drag would lay and both plates), the drag markers and
// their line, three particle bursts playing, and the clear panel open over it all with its bar,
// texts and buttons.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/components.h"
#include "platform/engine/engine.h"
#include "platform/graphics/particle_effect.h"
#include "platform/sdl/frame_surface.h"
#include "platform/sqlite_settings/sqlite_settings_store.h"
#include "platform/ui/text.h"

namespace deflect {
namespace {
using nlohmann::json;

// Every inner pair starts with a string, so nlohmann's json reads the braces as an object; a list
// such as {0.5, 10} starts with a number and stays an array. The callers' order runs from 0 for
// the magnets' tints to 10 for the ball.
json Sprite(const std::string& shape, json size, json color, int order = 1) {
    return {
        {"type", "Sprite"}, {"shape", shape}, {"size", size}, {"color", color}, {"order", order}};
}

// The components must arrive as a list, which is why callers put braces around even a single
// Sprite.
json Thing(const std::string& name, json position, json components, float rotation = 0) {
    return {
        {"name", name}, {"position", position}, {"rotation", rotation}, {"components", components}};
}

// Takes its components by value, so the UiRect goes into this call's own copy and the caller's
// json stays as it was.
json Ui(const std::string& name, json position, json size, json components) {
    // Inserting at a position works only on a json array; a bare component object passed without
    // its outer braces would throw here.
    components.insert(components.begin(), json{{"type", "UiRect"}, {"size", size}});
    return {{"name", name}, {"position", position}, {"components", components}};
}

json Label(const std::string& text, float size, json color) {
    return {{"type", "Text"}, {"text", text}, {"fontSize", size}, {"color", color}, {"bold", true}};
}

// Positions are in world units about the middle of the picture. The pieces fill a field 10 high
// and about 17.8 wide, what a half-height of 5 gives at 16:9: the right wall, centred on 8.6 and
// 0.5 wide, ends at 8.85.
void AddField(json& objects) {
    const json wall = {0.33, 0.37, 0.5, 1};
    objects.push_back(
        Thing("Camera", {0, 0, -10}, {{{"type", "Camera"}, {"orthographicSize", 5}}}));
    objects.push_back(Thing("WallLeft", {-8.6, 0, 0}, {Sprite("box", {0.5, 10}, wall)}));
    objects.push_back(Thing("WallRight", {8.6, 0, 0}, {Sprite("box", {0.5, 10}, wall)}));
    objects.push_back(Thing("Ceiling", {0, 4.7, 0}, {Sprite("box", {17, 0.4}, wall)}));
    // The spikes stand edge to edge: centres run from -8.25 to -8.25 + 0.5 * 33 = 8.25, so the row
    // covers -8.5 to 8.5 and tucks 0.15 under each wall, whose inner face is at 8.35. A change of
    // width needs a new step and count.
    for (int i = 0; i < 34; ++i)
        objects.push_back(Thing("Spike" + std::to_string(i), {-8.25 + 0.5 * i, -4.7, 0},
                                {Sprite("triangle", {0.5, 0.45}, {0.82, 0.83, 0.88, 1}, 2)}));
    // The polygon sprite carries no points of its own; the only outline is the one in the collider
    // beside it.
    objects.push_back(Thing("NeedleTip", {-2, 2, 0},
                            {Sprite("polygon", {0.6, 0.6}, {0.82, 0.83, 0.88, 1}, 2),
                             {{"type", "PolygonCollider"},
                              {"isTrigger", true},
                              {"points", {{-0.3, -0.3}, {0.3, -0.3}, {0, 0.4}}}}}));
    objects.push_back(Thing("NeedlePillar", {3, -2.5, 0},
                            {Sprite("spikedBox", {0.6, 4}, {0.8, 0.25, 0.3, 1}, 2)}));
    // The rows of such a list must all deduce the same tuple type, so x is written as a double in
    // each.
    for (const auto& [name, x, tint, mark] :
         {std::tuple{"MagnetN", -5.0, json{0.95, 0.62, 0.22, 0.2}, json{0.95, 0.62, 0.22, 1}},
          std::tuple{"MagnetS", 5.5, json{0.3, 0.5, 1.0, 0.25}, json{0.3, 0.5, 0.95, 1}}}) {
        objects.push_back(Thing(name, {x, 1.5, 0}, {Sprite("circle", {3.2, 3.2}, tint, 0)}));
        json centre = Sprite("circle", {0.48, 0.48}, mark, 1);
        // Dropping the six letters of "Magnet" leaves "N" or "S" as the label; update adds the two
        // keys to the sprite and keeps the rest.
        centre.update({{"label", std::string(name).substr(6)}, {"labelColor", {1, 1, 1, 1}}});
        objects.push_back(Thing(std::string(name) + "Centre", {x, 1.5, 0}, {centre}));
    }
    // The bars are turned to 10, 55, 100 and 145 degrees. Each is centred on the hub and sticks
    // out on both sides, so four bars make eight evenly spaced spokes.
    for (int arm = 0; arm < 4; ++arm)
        objects.push_back(Thing("WheelArm" + std::to_string(arm), {0.5, -1, 0},
                                {Sprite("roundedBox", {2.6, 0.22}, {0.6, 0.66, 0.8, 1}, 2)},
                                45.0f * arm + 10));
    objects.push_back(
        Thing("WheelHub", {0.5, -1, 0}, {Sprite("circle", {0.5, 0.5}, {0.75, 0.8, 0.92, 1}, 3)}));
    objects.push_back(Thing("TrafficHousing", {6.3, -0.9, 0},
                            {Sprite("roundedBox", {0.72, 0.72}, {0.12, 0.13, 0.17, 1}, 2)}));
    objects.push_back(Thing("TrafficArea", {6.3, -0.9, 0},
                            {Sprite("circle", {0.5, 0.5}, {0.56, 0.26, 0.26, 0.76}, 3)}));
    // The zone spans y from -3.4 to -1.4, just below the housing, whose lower edge is at -0.9 -
    // 0.36 = -1.26.
    objects.push_back(Thing("CollisionAreaForRed", {6.3, -2.4, 0},
                            {Sprite("box", {1.2, 2.0}, {0.9, 0.2, 0.2, 0.25}, 1)}));
    json timeItem = Sprite("circle", {0.44, 0.44}, {0.3, 0.85, 0.6, 1}, 3);
    timeItem.update({{"label", "+3"}, {"labelColor", {0.03, 0.18, 0.09, 1}}});
    objects.push_back(Thing("ItemAddThreeSeconds", {-3.5, -1.5, 0}, {timeItem}));
    objects.push_back(Thing("ItemClearStage", {7, 3.3, 0},
                            {Sprite("star", {0.8, 0.8}, {0.35, 0.8, 1, 1}, 4)}));
    // Two translucent discs under the star make a stepped glow: where both lie, ordinary blending
    // covers 1 - 0.9 * 0.82, about 0.26, of what is behind, against 0.1 in the outer rim.
    for (const auto& [name, size, alpha] :
         {std::tuple{"Glow", 1.7, 0.1}, std::tuple{"GlowInner", 1.15, 0.18}})
        objects.push_back(
            Thing(name, {7, 3.3, 0}, {Sprite("circle", {size, size}, {0.35, 0.8, 1, alpha}, 2)}));
    objects.push_back(
        Thing("StartHole", {-7, 3.3, 0}, {Sprite("circle", {0.4, 0.4}, {0.12, 0.1, 0.18, 1}, 1)}));
    objects.push_back(
        Thing("ChasingWall", {-7.8, 0, 0}, {Sprite("box", {1, 9.2}, {0.85, 0.35, 0.3, 0.6}, 4)}));
    objects.push_back(
        Thing("Player", {-1, 0.5, 0}, {Sprite("circle", {0.3, 0.3}, {0.98, 0.82, 0.28, 1}, 10)}));
    objects.push_back(Thing("Ghost", {-1.6, 0.9, 0},
                            {Sprite("ring", {0.3, 0.3}, {0.98, 0.82, 0.28, 0.75}, 9)}));
    objects.push_back(Thing("PlateOutline", {-1.2, 0.2, 0},
                            {Sprite("roundedOutline", {0.6, 0.08}, {1, 1, 1, 0.5}, 6)}, -30));
    for (const auto& [name, x, rotation] :
         {std::tuple{"PlatePerp", -1.0, 20.0f}, std::tuple{"PlatePerp2", 1.5, -35.0f}})
        objects.push_back(Thing(name, {x, 0.1, 0},
                                {Sprite("roundedBox", {0.6, 0.08}, {1, 1, 1, 0.7}, 5)}, rotation));
    // These entries only describe the bursts; BusyFrame starts them and sets their ages, which
    // stay well within the duration of 1. Writing 7 for 7.0 would make that row a different tuple
    // type and stop the list compiling.
    for (const auto& [name, x, color] :
         {std::tuple{"ParticleWhenPlayerIsKilled", -4.0, json{0.98, 0.82, 0.28, 1}},
          std::tuple{"ParticleAddThreeSeconds1", -3.5, json{0.45, 0.95, 0.6, 1}},
          std::tuple{"ParticleItemClearStage", 7.0, json{0.98, 0.78, 0.25, 1}}})
        objects.push_back(Thing(name, {x, -1.5, 0},
                                {{{"type", "ParticleEffect"},
                                  {"duration", 1},
                                  {"count", 24},
                                  {"speed", 2.5},
                                  {"size", 0.1},
                                  {"color", color}}}));
}

// Top-level positions are in pixels of the 1280x720 frame with y upwards, so 680 is near the top.
// Children of the panel are placed from its centre instead: the title at 210 is above the middle,
// the buttons at -200 below.
void AddScreen(json& objects) {
    objects.push_back(Ui("TextTimeLeft", {40, 680, 0}, {320, 60},
                         {Label("Time 0:21", 42, {0.92, 0.92, 0.94, 1})}));
    // The line's points repeat the centres of the two drag markers, so moving a marker means
    // changing its point here too.
    objects.push_back(Ui("TouchStartPointUI", {400, 300, 0}, {36, 36},
                         {{{"type", "Image"}, {"shape", "circle"}, {"color", {1, 1, 1, 1}}},
                          {{"type", "LineRenderer"},
                           {"points", {{400, 300}, {520, 240}}},
                           {"startWidth", 0.05},
                           {"endWidth", 0.05},
                           {"color", {1, 1, 1, 0.35}}}}));
    objects.push_back(Ui("TouchEndingPointUI", {520, 240, 0}, {36, 36},
                         {{{"type", "Image"}, {"shape", "ring"}, {"color", {1, 1, 1, 1}}}}));
    // The panel covers the whole frame at 0.55 opacity, so the field beneath still shows and has
    // to be drawn.
    json panel = Ui("PanelClear", {640, 360, 0}, {1280, 720},
                    {{{"type", "Image"}, {"color", {0, 0, 0, 0.55}}}, {{"type", "Panel"}}});
    // Asking for the missing key creates a null, which the first push_back turns into an array.
    json& children = panel["children"];
    children.push_back(
        Ui("Window", {0, 0, 0}, {820, 560},
           {{{"type", "Image"}, {"shape", "roundedBox"}, {"color", {0.16, 0.17, 0.22, 0.96}}}}));
    children.push_back(Ui("TextLevelInfoOnPanelClear", {0, 210, 0}, {700, 90},
                          {Label("Level 7 Clear!!", 60, {0.98, 0.84, 0.36, 1})}));
    children.push_back(
        Ui("ProgressBarBackground", {0, 120, 0}, {444, 36},
           {{{"type", "Image"}, {"shape", "roundedBox"}, {"color", {0.3, 0.31, 0.36, 1}}}}));
    // The gauge shares the background's left edge: -100 - 122 = -222 and 0 - 222 = -222. Its 244
    // of 444 pixels show a bar about 55% full; another width needs x moved by half the difference.
    children.push_back(
        Ui("ProgressBarGaugeReference", {-100, 120, 0}, {244, 36},
           {{{"type", "Image"}, {"shape", "roundedBox"}, {"color", {0.98, 0.78, 0.3, 1}}}}));
    children.push_back(Ui("TextSecondsLeftReference", {0, 50, 0}, {700, 60},
                          {Label("You left 12 seconds!", 38, {0.92, 0.92, 0.94, 1})}));
    children.push_back(Ui("TextGradeReference", {0, -60, 0}, {160, 140},
                          {Label("B", 120, {0.81, 0.81, 0.81, 0.83})}));
    // Buttons 220 wide at a spacing of 260 leave gaps of 40, and the row ends at 370, inside the
    // window's half-width of 410.
    for (const auto& [name, x, caption] : {std::tuple{"BtRetryOfPanelClear", -260, "Retry"},
                                           std::tuple{"BtLevelSelectOfPanelClear", 0, "Stages"},
                                           std::tuple{"BtGoToNextLevelOfPanelClear", 260, "Next"}})
        children.push_back(
            Ui(name, {x, -200, 0}, {220, 84},
               {{{"type", "Image"}, {"shape", "roundedBox"}, {"color", {0.96, 0.96, 0.94, 1}}},
                Label(caption, 34, {0.2, 0.2, 0.22, 1}),
                {{"type", "Button"}}}));
    // This copies the panel, so its children must all be in place by now.
    objects.push_back(panel);
}

json BusyScene() {
    json objects = json::array();
    AddField(objects);
    AddScreen(objects);
    return {{"name", "Busy"}, {"objects", objects}};
}

// Owns a scratch data folder, the engine that loads the busy scene from it and the surface it is
// drawn on. The folder's path is the same for every instance and goes with the destructor, so only
// one may live at a time.
class BusyFrame {
public:
    BusyFrame() {
        std::filesystem::create_directories(root_ / "scenes");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the engine reads it.
        std::ofstream(root_ / "scenes" / "Busy.json") << BusyScene().dump();
        settings_ = std::make_unique<SqliteSettingsStore>(root_ / "data");
        RegisterComponents();
        engine_ = std::make_unique<Engine>(Engine::Options{root_, 1, Config{}, root_ / "data"},
                                           *settings_);
        engine_->LoadScene("Busy");
        // A load takes effect in the next frame, so this one, of zero length, puts the objects in
        // place before they are walked below.
        engine_->RunFrame(0);
        for (GameObject* object : engine_->Objects())
            if (auto* effect = object->GetComponent<ParticleEffect>()) {
                effect->Play();
                // Set after Play, so the burst stands at 0.3 whatever Play does to the age. No
                // engine frame runs after this; only Advance moves it on.
                effect->age = 0.3f;
                bursts_.push_back(effect);
            }
        frame_ = std::make_unique<FrameSurface>(1280, 720, root_);
        // Gives later calls a frame to compare with. Without it the first Draw of the
        // unchanged-frame benchmark would really draw, and be reported as an error.
        frame_->Draw(*engine_);
    }
    // Members would otherwise outlive this body, so they are released by hand before their folder
    // is deleted. The engine goes before the settings because it was built on a reference to them.
    ~BusyFrame() {
        frame_.reset();
        engine_.reset();
        settings_.reset();
        std::filesystem::remove_all(root_);
    }
    // True when it drew: a frame like the last one is only noted.
    bool Draw() { return frame_->Draw(*engine_); }
    // The bursts fly on by a frame (and back to the start after a while), so the next frame
    // differs and is drawn whole.
    void Advance() {
        // Ages climb by 1/60 from 0.3 until they pass 0.6, about 18 calls, then drop back. No step
        // leaves an age where it was, so each call changes the picture.
        for (ParticleEffect* effect : bursts_)
            effect->age = effect->age > 0.6f ? 0.3f : effect->age + 1.0f / 60;
    }
    // Both lookups are dereferenced unchecked, so AddScreen must keep an object of this name with
    // a Text.
    Text& TimeText() { return *engine_->Find("TextTimeLeft")->GetComponent<Text>(); }
    void Save(const std::filesystem::path& file) const { frame_->SavePng(file); }

private:
    std::filesystem::path root_ = std::filesystem::temp_directory_path() / "deflect-bench-render";
    std::unique_ptr<SqliteSettingsStore> settings_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<FrameSurface> frame_;
    // Borrowed from the engine's objects; they stay valid because no other scene is loaded while
    // the engine lives.
    std::vector<ParticleEffect*> bursts_;
};

void BM_RenderBusyFrame(benchmark::State& state) {
    BusyFrame frame;
    for (auto _ : state) {
        frame.Advance();
        // An undrawn frame would cost only the comparison and pull the average down, so it fails
        // the run instead.
        if (!frame.Draw()) state.SkipWithError("a frame that changed was not drawn");
    }
    // DEFLECT_BENCH_PICTURE=file.png keeps the frame, to see what was measured.
    if (const char* picture = std::getenv("DEFLECT_BENCH_PICTURE")) frame.Save(picture);
}
BENCHMARK(BM_RenderBusyFrame)->Unit(benchmark::kMillisecond);

// The same frame while a text changes every frame (the clear tally's counter): one line is
// rendered anew each time.
void BM_RenderBusyFrameWithChangingText(benchmark::State& state) {
    BusyFrame frame;
    int second = 0;
    for (auto _ : state) {
        // Counts 10 to 59 and starts over, so neighbouring frames always differ and the text keeps
        // its length. Advance is not called, which leaves this line as the only change.
        frame.TimeText().text = "Time 0:" + std::to_string(10 + second++ % 50);
        frame.Draw();
    }
}
BENCHMARK(BM_RenderBusyFrameWithChangingText)->Unit(benchmark::kMillisecond);

// The same frame again, as on a paused screen: its drawing is noted and signed, and the
// surface left as it is.
void BM_RenderUnchangedBusyFrame(benchmark::State& state) {
    BusyFrame frame;
    for (auto _ : state)
        if (frame.Draw()) state.SkipWithError("an unchanged frame was drawn again");
}
BENCHMARK(BM_RenderUnchangedBusyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace deflect

BENCHMARK_MAIN();
