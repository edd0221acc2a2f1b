/*
 * Builds a data folder in which one test level can be played. The constructor copies the shipped
 * files, splices the course into the practice room's object list, sets the motion values and
 * writes the scene. The static builders make JSON objects for that course, and WriteSolution puts
 * a script beside the finished scene under the same name.
 */
#include "tests/support/level_fixture.h"

#include <fstream>
#include <stdexcept>

namespace deflect::testing {
namespace {
using nlohmann::json;

constexpr const char* kTemplate = "Prototype1";
// In the practice room's scene the course lies between the drag plates and the item effects.
constexpr const char* kLastBeforeCourse = "PlatePerp2";
constexpr const char* kFirstAfterCourse = "ParticleAddThreeSeconds1";

json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return json::parse(in);
}

// Changes every object of that name and every matching component in it, adding the field where it
// is absent. When nothing matches, the scene is left as it was without an error.
void Set(json& objects, const std::string& object, const std::string& component,
         const std::string& field, const json& value) {
    for (json& entry : objects)
        if (entry.value("name", "") == object)
            for (json& part : entry["components"])
                if (part["type"] == component) part[field] = value;
}

}  // namespace

LevelFixture::LevelFixture(const std::string& scene, const std::vector<json>& course,
                           FixtureMotion motion)
    : folder_("deflect-level-fixture"), scene_(scene) {
    const std::filesystem::path shipped = DEFLECT_SOURCE_DIR;
    const std::filesystem::path root = Root();
    const auto recursive = std::filesystem::copy_options::recursive;
    // The solutions folder is made now because WriteSolution opens its file through a stream,
    // which creates no folders.
    std::filesystem::create_directories(root / "scenes" / "solutions");
    std::filesystem::copy(shipped / "scenes" / "InitialScene.json", root / "scenes");
    std::filesystem::copy(shipped / "scenes" / "prefabs", root / "scenes" / "prefabs", recursive);
    std::filesystem::create_directories(root / "assets");
    std::filesystem::copy(shipped / "assets" / "clips", root / "assets" / "clips", recursive);

    const json room = ReadJson(shipped / "scenes" / (std::string(kTemplate) + ".json"));
    json objects = json::array();
    bool inCourse = false;
    for (const json& entry : room["objects"]) {
        const std::string name = entry.value("name", "");
        // The end marker is tested before the copy and the start marker after it, so both markers
        // stay: PlatePerp2, X, ParticleAddThreeSeconds1 becomes PlatePerp2, the course,
        // ParticleAddThreeSeconds1.
        if (name == kFirstAfterCourse) inCourse = false;
        if (!inCourse && name != "TextCaption") objects.push_back(entry);
        if (name == kLastBeforeCourse) {
            inCourse = true;
            for (const json& piece : course) objects.push_back(piece);
        }
    }
    // The course is already merged in, so these settings also reach a course object that bears one
    // of these names.
    Set(objects, "Player", "Player", "gravity", motion.gravity);
    Set(objects, "Player", "Player", "regularReflectVelocityY", motion.rebound);
    Set(objects, "StartHole", "StartHole", "lrStartSpeed", motion.launch);
    if (!motion.cameraFollows)
        for (json& entry : objects)
            if (entry.value("name", "") == "Main Camera") {
                // The kept components go into a new array, since erasing from the one being walked
                // would upset the loop.
                json kept = json::array();
                for (const json& part : entry["components"])
                    if (part["type"] != "CameraMoving") kept.push_back(part);
                entry["components"] = kept;
            }
    // The temporary stream closes at the end of the statement, so the scene is on disk when the
    // constructor returns.
    std::ofstream(root / "scenes" / (scene + ".json"))
        << json{{"name", scene}, {"objects", objects}}.dump(1);
}

std::filesystem::path LevelFixture::WriteSolution(const std::string& script) const {
    const std::filesystem::path file = Root() / "scenes" / "solutions" / (scene_ + ".script");
    std::ofstream(file) << script;
    return file;
}

json LevelFixture::Needles(const std::string& name, double x, double y, double width,
                           double height) {
    // The JSON library turns a brace list of pairs that each start with a string into an object
    // and other lists into arrays; the extra braces make the components a list of one.
    return {{"name", name},
            {"tag", "NeedleDestroyingBall"},
            {"position", {x, y, 0}},
            {"components",
             {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {width, height}}}}}};
}

json LevelFixture::Wall(const std::string& name, double x, double y, double length, double angle) {
    // The box is 0.3 thick and, unlike Needles, sets no isTrigger.
    return {{"name", name},
            {"tag", "PlatePerp"},
            {"position", {x, y, 0}},
            {"rotation", angle},
            {"components", {{{"type", "BoxCollider"}, {"size", {length, 0.3}}}}}};
}

json LevelFixture::Bounds(double x0, double y0, double x1, double y1) {
    return {{"name", "LevelBounds"},
            {"components",
             {{{"type", "LevelBounds"}, {"lowerLeft", {x0, y0}}, {"upperRight", {x1, y1}}}}}};
}

json LevelFixture::ClearItem(double x, double y) {
    // Tag and components are not given here; the entry names a prefab instead.
    return {{"prefab", "ItemClearStage"}, {"name", "ItemClearStage"}, {"position", {x, y, 0}}};
}

}  // namespace deflect::testing
