#pragma once
// Scene files: JSON objects with components, children and prefabs. Reading checks the JSON and
// expands prefabs; instantiating creates the objects, sets their fields and binds references.
// Every error is one line naming the file, the object, the component and the field.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace deflect {

class Engine;
class GameObject;

class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SceneData {
    std::string name;
    std::filesystem::path file;
    nlohmann::json objects;  // prefabs expanded
};

// prefabDir holds NAME.json for each "prefab": "NAME" entry.
SceneData ReadSceneFile(const std::filesystem::path& file, const std::filesystem::path& prefabDir);

// Creates the scene's objects (inactive ones included) in file order and returns the roots'
// and children's objects in that order.
std::vector<GameObject*> InstantiateScene(Engine& engine, const SceneData& data);

}  // namespace deflect
