/*
 * Turns a scene file into live objects in two stages. ReadSceneFile parses the JSON and replaces
 * each use of a prefab by its merged content, without touching an engine; InstantiateScene then
 * creates the objects, fills their components through VisitFields and finally binds the references
 * between them. Between the stages only SceneData is passed on. Broken input ends the load with a
 * SceneError that names the file and, where known, the object, component and field.
 */
#include "platform/engine/scene_loader.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"

namespace deflect {
namespace {
using nlohmann::json;

// Depth counts prefabs inside prefabs, starting at 0 for one used directly by the scene, so depths
// 0 to 8 pass and 9 fails. This limit is also what ends a prefab that contains itself.
constexpr int kMaxPrefabDepth = 8;

// Where an error happened, for the one-line message.
struct Where {
    // Parts left empty are skipped in the text; with all four set it reads like "a.json: object
    // 'Ball', component 'Mover', field 'speed'".
    std::string file, object = {}, component = {}, field = {};
    std::string Text() const {
        std::string text = file;
        if (!object.empty()) text += fmt::format(": object '{}'", object);
        if (!component.empty()) text += fmt::format(", component '{}'", component);
        if (!field.empty()) text += fmt::format(", field '{}'", field);
        return text;
    }
};

[[noreturn]] void Fail(const Where& where, std::string_view what) {
    throw SceneError(fmt::format("{}: {}", where.Text(), what));
}

json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SceneError(fmt::format("{}: cannot read the file", file.string()));
    // Parsing from memory is several times faster than from the stream.
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
        return json::parse(text);
    } catch (const json::exception& error) {  // a number too large is out_of_range, not parse_error
        // Turned into a SceneError so that ExpandPrefab can catch it and add where the prefab was
        // used.
        throw SceneError(fmt::format("{}: broken JSON: {}", file.string(), error.what()));
    }
}

// --- prefabs ---------------------------------------------------------------------------------

void MergeComponents(json& into, const json& overrides, const Where& where) {
    // Components are matched by type and merged key by key: {"type": "Mover", "speed": 2, "range":
    // 5} overridden with speed 3 keeps range 5. A value that is itself a list is replaced whole.
    if (!overrides.is_array()) Fail(where, "'components' must be a list");
    for (const json& component : overrides) {
        if (!component.is_object() || !component.contains("type"))
            Fail(where, "each component needs a \"type\"");
        auto same = std::find_if(into.begin(), into.end(), [&](const json& existing) {
            return existing.value("type", "") == component["type"];
        });
        // For a prefab without components `into` is null here: its range is empty, and push_back
        // turns it into a list.
        if (same == into.end())
            into.push_back(component);
        else
            same->update(component);
    }
}

// Each prefab is read and expanded once per scene file, however often the scene uses it.
struct Prefabs {
    std::filesystem::path dir;
    std::map<std::string, json, std::less<>> expanded;
};

// Expands in place: an object without prefabs is moved through, not copied.
void ExpandObject(json& entry, const std::filesystem::path& file, Prefabs& prefabs, int depth);

const json& ExpandedPrefab(const std::string& name, Prefabs& prefabs, int depth) {
    if (const auto found = prefabs.expanded.find(name); found != prefabs.expanded.end())
        return found->second;
    const std::filesystem::path prefabFile = prefabs.dir / (name + ".json");
    json expanded = ReadJson(prefabFile);
    // The depth rises only here, on entering a prefab's own file.
    ExpandObject(expanded, prefabFile, prefabs, depth + 1);
    // Stored only when complete, so a prefab that contains itself does not find itself in the map
    // and runs into the depth limit instead.
    return prefabs.expanded.emplace(name, std::move(expanded)).first->second;
}

// Starts from a copy of the expanded prefab and lays the entry's keys over it: components merge by
// type, children are added after the prefab's own, and other keys replace the prefab's value.
json ExpandPrefab(const json& entry, const std::filesystem::path& file, Prefabs& prefabs,
                  int depth) {
    const auto name = entry.find("name");
    const Where where{file.string(),
                      name != entry.end() && name->is_string() ? name->get<std::string>() : "",
                      "", ""};
    if (!entry["prefab"].is_string()) Fail(where, "'prefab' must be a prefab name");
    if (depth > kMaxPrefabDepth) Fail(where, "prefabs nested too deeply");
    const std::string prefabName = entry["prefab"];
    // The name becomes a file name directly under the prefab directory, so separators and parent
    // steps are refused.
    if (prefabName.find('/') != std::string::npos || prefabName.find("..") != std::string::npos)
        Fail(where, fmt::format("bad prefab name '{}'", prefabName));
    json result;
    try {
        // A copy, so that this entry's overrides do not reach the stored prefab and its next use.
        result = ExpandedPrefab(prefabName, prefabs, depth);
    } catch (const SceneError& error) {
        // The place of use goes in front of the inner message, so nested failures read from the
        // scene inwards: "a.json: object 'Gate': prefab 'Door': " and then what went wrong in
        // Door.json.
        Fail(where, fmt::format("prefab '{}': {}", prefabName, error.what()));
    }
    for (const auto& [key, value] : entry.items()) {
        // Must not reach the result: Create refuses keys it does not know, and "prefab" is not
        // among them.
        if (key == "prefab") continue;
        if (key == "components") {
            MergeComponents(result["components"], value, where);
        } else if (key == "children") {
            for (const json& child : value) {
                result["children"].push_back(child);
                // Expanded at the same depth, because this child is written in the entry's file
                // and not in the prefab's. The prefab's own children were expanded before they
                // were stored.
                ExpandObject(result["children"].back(), file, prefabs, depth);
            }
        } else {
            result[key] = value;
        }
    }
    return result;
}

void ExpandObject(json& entry, const std::filesystem::path& file, Prefabs& prefabs, int depth) {
    if (!entry.is_object()) Fail({file.string()}, "each object must be a JSON object");
    if (entry.contains("prefab")) {
        // The result comes back with its children already expanded, hence the return without
        // walking them.
        entry = ExpandPrefab(entry, file, prefabs, depth);
        return;
    }
    if (const auto children = entry.find("children"); children != entry.end())
        for (json& child : *children) ExpandObject(child, file, prefabs, depth);
}

// --- fields ----------------------------------------------------------------------------------

struct PendingReference {
    // A reference read from JSON but not yet looked up. One of the three pointers is set and leads
    // to the field to fill, so that field must stay at its address until Bind has run.
    Where where;
    std::string text;
    ObjectRef* object = nullptr;
    ComponentRefBase* component = nullptr;
    MethodRef* method = nullptr;
};

// Fills a component's settings from its JSON object while VisitFields names them. A setting
// missing from the JSON keeps the value the component gave it, and a value of the wrong kind ends
// the load. Plain values are written at once; references are queued in the shared pending list,
// since their targets may not exist yet.
class LoadVisitor final : public FieldVisitor {
public:
    LoadVisitor(const json& fields, Where where, std::vector<PendingReference>& pending)
        : fields_(fields), where_(std::move(where)), pending_(pending) {}

    void Field(std::string_view name, float& value, FieldRole role) override {
        if (const json* v = Take(name, role)) value = Number(*v, name);
    }
    void Field(std::string_view name, int32_t& value, FieldRole role) override {
        const json* v = Take(name, role);
        if (!v) return;
        // Compared as 64 bits, so 3000000000 is seen to exceed 2147483647 instead of being cut to
        // 32 bits. 5.0 is refused as well, because the parser holds it as a floating-point number.
        if (!v->is_number_integer() || v->get<int64_t>() < std::numeric_limits<int32_t>::min() ||
            v->get<int64_t>() > std::numeric_limits<int32_t>::max())
            FailAt(name, "expected a whole number");
        value = v->get<int32_t>();
    }
    void Field(std::string_view name, bool& value, FieldRole role) override {
        const json* v = Take(name, role);
        if (!v) return;
        if (!v->is_boolean()) FailAt(name, "expected true or false");
        value = v->get<bool>();
    }
    void Field(std::string_view name, std::string& value, FieldRole role) override {
        const json* v = Take(name, role);
        if (!v) return;
        if (!v->is_string()) FailAt(name, "expected a text");
        value = v->get<std::string>();
    }
    void Field(std::string_view name, Vec3& value, FieldRole role) override {
        const json* v = Take(name, role);
        if (!v) return;
        if (!v->is_array() || v->size() < 2 || v->size() > 3)
            FailAt(name, "expected [x, y] or [x, y, z]");
        // A left-out z becomes 0, whatever the component had as its default.
        value = {Number((*v)[0], name), Number((*v)[1], name),
                 v->size() == 3 ? Number((*v)[2], name) : 0.0f};
    }
    void Field(std::string_view name, Color& value, FieldRole role) override {
        const json* v = Take(name, role);
        if (!v) return;
        if (!v->is_array() || v->size() < 3 || v->size() > 4)
            FailAt(name, "expected [r, g, b] or [r, g, b, a]");
        // Without a fourth number the colour is opaque.
        value = {Number((*v)[0], name), Number((*v)[1], name), Number((*v)[2], name),
                 v->size() == 4 ? Number((*v)[3], name) : 1.0f};
    }
    void Field(std::string_view name, std::vector<Vec2>& value, FieldRole role) override {
        const json* v = Take(name, role);
        if (!v) return;
        if (!v->is_array()) FailAt(name, "expected a list of [x, y] points");
        // An authored list replaces the component's default points rather than extending them.
        value.clear();
        for (const json& point : *v) {
            if (!point.is_array() || point.size() != 2)
                FailAt(name, "expected a list of [x, y] points");
            value.push_back({Number(point[0], name), Number(point[1], name)});
        }
    }
    void Field(std::string_view name, ObjectRef& value, FieldRole role) override {
        if (const json* v = Take(name, role)) Defer(name, *v, &value, nullptr);
    }
    void Field(std::string_view name, ComponentRefBase& value, FieldRole role) override {
        if (const json* v = Take(name, role)) Defer(name, *v, nullptr, &value);
    }
    void Field(std::string_view name, std::vector<ObjectRef>& value, FieldRole role) override {
        const json* v = Take(name, role);
        if (!v) return;
        if (!v->is_array()) FailAt(name, "expected a list of \"@Object\" references");
        // Sized in one go before any element's address is taken; growing the list later could move
        // the elements the pending references point to. A null entry stays as an empty reference.
        value.assign(v->size(), ObjectRef{});
        for (size_t i = 0; i < v->size(); ++i) Defer(name, (*v)[i], &value[i], nullptr);
    }
    void Field(std::string_view name, MethodRef& value, FieldRole role) override {
        const json* v = Take(name, role);
        if (!v || v->is_null()) return;
        const std::string text = v->is_string() ? v->get<std::string>() : "";
        const auto dot = text.rfind('.');
        // The shortest binding is "@A.B". The last dot divides it, so an object name may itself
        // contain dots, and both sides must be non-empty.
        if (text.size() < 4 || text[0] != '@' || dot == std::string::npos || dot < 2 ||
            dot + 1 == text.size())
            FailAt(name, "expected a binding \"@Object.Method\" or null");
        value.text = text;
        Where where = where_;
        where.field = name;
        // Drops the "@" and stops before the dot: in "@Door.Open" the dot is at 5, so four
        // characters from 1 give "Door". BindMethod takes the operation's name from the full text.
        PendingReference pending{where, text.substr(1, dot - 1)};
        pending.method = &value;
        pending_.push_back(std::move(pending));
    }

    // Every authored field must have been declared by the component.
    void CheckAllUsed() const {
        // Catches misspelt names, which would otherwise leave a default in place unnoticed. "type"
        // is exempt, as it chose the component and is no field of it.
        for (const auto& [key, value] : fields_.items())
            if (key != "type" && !used_.contains(key)) FailAt(key, "no such field");
    }

private:
    // Looks a field up and marks it as used for CheckAllUsed. Null means the scene does not author
    // it, which callers take as leave the value alone; authoring a state field is an error.
    const json* Take(std::string_view name, FieldRole role) {
        const auto found = fields_.find(name);
        if (found == fields_.end()) return nullptr;
        if (role != FieldRole::Setting) FailAt(name, "set by the game, not by scenes");
        used_.insert(std::string(name));
        return &*found;
    }
    float Number(const json& v, std::string_view name) const {
        if (!v.is_number()) FailAt(name, "expected a number");
        return v.get<float>();
    }
    void Defer(std::string_view name, const json& v, ObjectRef* object,
               ComponentRefBase* component) {
        // Null leaves the reference as the component set it, and nothing is queued.
        if (v.is_null()) return;
        if (!v.is_string() || v.get<std::string>().size() < 2 || v.get<std::string>()[0] != '@')
            FailAt(name, "expected a reference \"@Object\" or null");
        Where where = where_;
        where.field = name;
        pending_.push_back({where, v.get<std::string>().substr(1), object, component});
    }
    [[noreturn]] void FailAt(std::string_view name, std::string_view what) const {
        Where where = where_;
        where.field = name;
        Fail(where, what);
    }

    const json& fields_;
    Where where_;
    std::vector<PendingReference>& pending_;
    std::set<std::string, std::less<>> used_;
};

// --- objects ---------------------------------------------------------------------------------

const std::set<std::string, std::less<>> kObjectKeys = {
    "name", "tag", "active", "position", "rotation", "scale", "components", "children"};

// The caller chooses the z for a two-number value: 0 for a position but 1 for a scale, so that a
// scale of [2, 3] becomes (2, 3, 1) and does not flatten the object.
Vec3 ReadVec3(const json& v, const Where& where, std::string_view key, float z) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3 || !v[0].is_number() || !v[1].is_number() ||
        (v.size() == 3 && !v[2].is_number()))
        Fail(where, fmt::format("'{}' must be [x, y] or [x, y, z]", key));
    return {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : z};
}

// Creates the whole tree first and binds references afterwards, so a component may refer to an
// object that stands later in the file. Parents come before their children in created_, which is
// also the order in which Resolve searches.
class Instantiator {
public:
    Instantiator(Engine& engine, const SceneData& data) : engine_(engine), data_(data) {}

    std::vector<GameObject*> Run() {
        if (!data_.objects.is_array()) Fail({data_.file.string()}, "'objects' must be a list");
        for (const json& entry : data_.objects) Create(entry, nullptr);
        for (const PendingReference& reference : pending_) Bind(reference);
        return created_;
    }

private:
    void Create(const json& entry, GameObject* parent) {
        Where where{data_.file.string(), entry.value("name", ""), "", ""};
        if (!entry.contains("name") || !entry["name"].is_string() ||
            entry["name"].get<std::string>().empty())
            Fail(where, "every object needs a \"name\"");
        // Unknown keys are refused before the object is created, so a typing error is reported
        // rather than ignored.
        for (const auto& [key, value] : entry.items())
            if (!kObjectKeys.contains(key)) Fail(where, fmt::format("unknown key '{}'", key));

        GameObject& object = engine_.CreateObject(entry["name"], parent);
        created_.push_back(&object);
        if (entry.contains("tag")) {
            if (!entry["tag"].is_string()) Fail(where, "'tag' must be a text");
            object.SetTag(entry["tag"]);
        }
        if (entry.contains("position"))
            object.SetLocalPosition(ReadVec3(entry["position"], where, "position", 0));
        if (entry.contains("rotation")) {
            if (!entry["rotation"].is_number()) Fail(where, "'rotation' must be degrees");
            object.SetLocalRotation(entry["rotation"].get<float>());
        }
        if (entry.contains("scale"))
            object.SetLocalScale(ReadVec3(entry["scale"], where, "scale", 1));
        if (entry.contains("active")) {
            if (!entry["active"].is_boolean()) Fail(where, "'active' must be true or false");
            // Applied before components and children are added, so an object authored as inactive
            // is already so when they arrive.
            object.SetActive(entry["active"].get<bool>());
        }
        if (entry.contains("components")) AddComponents(object, entry["components"], where);
        if (entry.contains("children")) {
            if (!entry["children"].is_array()) Fail(where, "'children' must be a list");
            for (const json& child : entry["children"]) Create(child, &object);
        }
    }

    // The place is taken by value, so the component name set in the loop does not leak into the
    // caller's messages.
    void AddComponents(GameObject& object, const json& components, Where where) {
        if (!components.is_array()) Fail(where, "'components' must be a list");
        for (const json& fields : components) {
            if (!fields.is_object() || !fields.contains("type") || !fields["type"].is_string())
                Fail(where, "each component needs a \"type\"");
            where.component = fields["type"];
            std::unique_ptr<Component> component = ComponentRegistry::Create(where.component);
            if (!component) Fail(where, "unknown component");
            LoadVisitor visitor(fields, where, pending_);
            component->VisitFields(visitor);
            visitor.CheckAllUsed();
            // Handed over only when its plain settings are filled and checked, because
            // AddComponent reports it to the engine at once. References are still unbound then.
            // Moving the pointer leaves the component where it is, so the field addresses in
            // pending_ stay valid.
            object.AddComponent(std::move(component));
        }
    }

    // Finds the first part of the path among this scene's objects, then walks down by child name.
    // A name without a slash matches at any level, the first in file order winning; the first part
    // of a longer path must be an object without a parent. Inactive objects are found as well.
    GameObject* Resolve(const std::string& path) const {
        const auto slash = path.find('/');
        const std::string root = path.substr(0, slash);
        GameObject* found = nullptr;
        for (GameObject* object : created_)
            if (!object->Destroyed() && object->Name() == root &&
                (slash != std::string::npos ? object->Parent() == nullptr : true)) {
                found = object;
                break;
            }
        if (!found) found = engine_.Find(root);  // objects kept from earlier scenes
        for (size_t at = slash; found && at != std::string::npos;) {
            const size_t next = path.find('/', at + 1);
            // For "A/B/C" the rounds look up "B" and then "C". In the last one `next` is npos, and
            // substr cuts the oversized length at the end of the text.
            found = found->FindChild(path.substr(at + 1, next - at - 1));
            at = next;
        }
        return found;
    }

    void Bind(const PendingReference& reference) const {
        GameObject* target = Resolve(reference.text);
        if (!target) Fail(reference.where, fmt::format("no object named '{}'", reference.text));
        // A binding also needs its operation's name, so it takes its own way; the other two kinds
        // need only the target.
        if (reference.method) return BindMethod(*reference.method, *target, reference.where);
        if (reference.object) reference.object->object = target;
        // An object that exists but lacks the component fails the load here, rather than leaving a
        // null reference for the game to meet.
        if (reference.component && !reference.component->Bind(target))
            Fail(reference.where, fmt::format("object '{}' has no {}", reference.text,
                                              reference.component->TypeName()));
    }

    // The first component of the object that offers the operation.
    static void BindMethod(MethodRef& method, GameObject& target, const Where& where) {
        const std::string name = method.text.substr(method.text.rfind('.') + 1);
        for (const auto& component : target.Components()) {
            MethodList methods;
            component->DeclareMethods(methods);
            if (const std::function<void()>* call = methods.Find(name)) {
                // Copied out, since the list holding the function ends with this round of the
                // loop.
                method.call = *call;
                return;
            }
        }
        Fail(where, fmt::format("object '{}' offers no operation '{}'", target.Name(), name));
    }

    Engine& engine_;
    const SceneData& data_;
    std::vector<GameObject*> created_;
    std::vector<PendingReference> pending_;
};

}  // namespace

SceneData ReadSceneFile(const std::filesystem::path& file, const std::filesystem::path& prefabDir) {
    json document = ReadJson(file);
    const Where where{file.string()};
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array())
        Fail(where, "a scene is a JSON object with an \"objects\" list");
    SceneData data;
    data.file = file;
    // A missing or non-text name falls back to the file's: "level1.json" gives "level1".
    data.name = document.contains("name") && document["name"].is_string()
                    ? document["name"].get<std::string>()
                    : file.stem().string();
    data.objects = std::move(document["objects"]);
    // Lives for this one read, so a changed prefab file is picked up by the next.
    Prefabs prefabs{prefabDir, {}};
    for (json& entry : data.objects) ExpandObject(entry, file, prefabs, 0);
    return data;
}

// Returns the created objects, parents before children; the engine owns them. Throws SceneError
// when the data cannot be built or a reference finds no target.
std::vector<GameObject*> InstantiateScene(Engine& engine, const SceneData& data) {
    return Instantiator(engine, data).Run();
}

}  // namespace deflect
