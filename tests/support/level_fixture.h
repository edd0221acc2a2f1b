#pragma once
// A level of a test's own, in a data root of its own: the game's first scene, prefabs and clips,
// and one level scene made from the shipped practice room with the test's course instead of the
// room's. It is named as a shipped level, so it has that level's clock and grades; the tools
// (the solver, the checker, the human model) play it through their data root option.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/temp_folder.h"

namespace deflect::testing {

// The ball's own motion in the level, as the practice room's scene states it, and the camera's.
struct FixtureMotion {
    double gravity = 0.006;
    double rebound = 0.2;
    double launch = 0.03;       // the launcher's sideways speed
    bool cameraFollows = true;  // false: the camera stays where the level starts
};

class LevelFixture {
public:
    // course: the level's objects besides what every level holds (camera, ball, launcher,
    // plates, effects, screen); it must hold the clear item (ClearItem).
    LevelFixture(const std::string& scene, const std::vector<nlohmann::json>& course,
                 FixtureMotion motion = {});

    const std::filesystem::path& Root() const { return folder_.path(); }
    const std::string& Scene() const { return scene_; }
    // Writes scenes/solutions/SCENE.script under the root and returns its path.
    std::filesystem::path WriteSolution(const std::string& script) const;

    // Pieces of a course: a deadly box, a wall the ball rebounds from (its long side along
    // angle), the clear item, and the level's bounds (a ball in play that leaves them dies).
    static nlohmann::json Needles(const std::string& name, double x, double y, double width,
                                  double height);
    static nlohmann::json Wall(const std::string& name, double x, double y, double length,
                               double angle);
    static nlohmann::json ClearItem(double x, double y);
    static nlohmann::json Bounds(double x0, double y0, double x1, double y1);

private:
    TempFolder folder_;
    std::string scene_;
};

}  // namespace deflect::testing
