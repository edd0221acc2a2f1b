/*
 * Turns the running game into one JSON document and writes it to a file. StateDump gathers scene,
 * time, settings, objects, log and the registered sections, while ObjectState describes a single
 * object and serves the debug overlay too. Component fields arrive through FieldDump, the visitor
 * handed to each component's VisitFields. Floats go through Number so that they read as written.
 */
#include "platform/automation/state_dump.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/automation/dump_sections.h"
#include "platform/culture/float_text.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/settings/setting_text.h"
#include "platform/settings/settings_store.h"

namespace deflect {
namespace {
using nlohmann::json;

// A float as the double its shortest text reads as, so 0.1f dumps as 0.1.
double Number(float value) {
    // A plain cast would keep the float's binary value and show 0.1f as 0.10000000149011612.
    char text[32];
    const auto end = FloatToChars(text, text + sizeof text, value).ptr;
    double number = 0;
    FloatFromChars(text, end, number);
    return number;
}

// Real time adds up 1/60 steps; to the nanosecond, 180 frames read as 3 seconds.
double Seconds(double value) {
    // Rounds to whole nanoseconds and scales back: 2.9999999999 becomes 3.
    return std::round(value * 1e9) / 1e9;
}

json Vector(Vec3 v) {
    return json::array({Number(v.x), Number(v.y), Number(v.z)});
}

// The leading @ tells a reference from an ordinary string; an unset one becomes null.
json Reference(const GameObject* object) {
    return object ? json("@" + object->Path()) : json(nullptr);
}

// Gathers one component's fields by name; a name visited twice keeps the last value. The role is
// ignored, so settings and state stand side by side.
class FieldDump final : public FieldVisitor {
public:
    json fields = json::object();

    void Field(std::string_view name, float& value, FieldRole) override {
        Put(name, Number(value));
    }
    void Field(std::string_view name, int32_t& value, FieldRole) override { Put(name, value); }
    void Field(std::string_view name, bool& value, FieldRole) override { Put(name, value); }
    void Field(std::string_view name, std::string& value, FieldRole) override { Put(name, value); }
    void Field(std::string_view name, Vec3& value, FieldRole) override { Put(name, Vector(value)); }
    void Field(std::string_view name, Color& value, FieldRole) override {
        Put(name,
            json::array({Number(value.r), Number(value.g), Number(value.b), Number(value.a)}));
    }
    void Field(std::string_view name, std::vector<Vec2>& value, FieldRole) override {
        json points = json::array();
        // The pair becomes a nested array, so two points dump as [[0.0,1.5],[2.0,3.0]].
        for (const Vec2& point : value) points.push_back({Number(point.x), Number(point.y)});
        Put(name, std::move(points));
    }
    void Field(std::string_view name, ObjectRef& value, FieldRole) override {
        Put(name, Reference(value.object));
    }
    void Field(std::string_view name, ComponentRefBase& value, FieldRole) override {
        // Only the path of the object carrying the component is written, so the dump does not tell
        // which of its components is meant.
        const Component* component = value.Get();
        Put(name, Reference(component ? &component->gameObject() : nullptr));
    }
    void Field(std::string_view name, std::vector<ObjectRef>& value, FieldRole) override {
        json references = json::array();
        for (const ObjectRef& reference : value) references.push_back(Reference(reference.object));
        Put(name, std::move(references));
    }
    void Field(std::string_view name, MethodRef& value, FieldRole) override {
        Put(name, value.text.empty() ? json(nullptr) : json(value.text));
    }

private:
    void Put(std::string_view name, json value) { fields[std::string(name)] = std::move(value); }
};

// Gives the stored text the JSON type of its kind. Text that does not parse falls through to the
// raw string, so a malformed value still shows in the dump.
json SettingValue(const StoredSetting& setting) {
    switch (setting.kind) {
        case SettingKind::Int:
            if (auto value = ParseIntText(setting.text)) return *value;
            break;
        case SettingKind::Float:
            if (auto value = ParseFloatText(setting.text)) return Number(*value);
            break;
        case SettingKind::Bool:
            if (auto value = ParseBoolText(setting.text)) return *value;
            break;
        case SettingKind::String:
            break;
    }
    return setting.text;
}

json Settings(SettingsStore& store) {
    json settings = json::object();
    // Nested by key and then by kind, so a key listed under two kinds keeps both values.
    for (const StoredSetting& setting : store.List())
        settings[setting.key][std::string(SettingKindName(setting.kind))] = SettingValue(setting);
    return settings;
}

json Components(const GameObject& object) {
    json components = json::array();
    for (const auto& component : object.Components()) {
        // A new visitor for each component: a shared one would mix their fields, and its object is
        // moved out below.
        FieldDump dump;
        component->VisitFields(dump);
        components.push_back({{"type", component->TypeName()}, {"fields", std::move(dump.fields)}});
    }
    return components;
}

}  // namespace

json ObjectState(const GameObject& object) {
    return {
        {"name", object.Name()},
        {"path", object.Path()},
        {"active", object.ActiveSelf()},
        {"tag", object.Tag()},
        {"position", Vector(object.Position())},
        {"rotation", Number(object.Rotation())},
        {"scale", Vector(object.LocalScale())},
        {"components", Components(object)},
    };
}

json StateDump(Engine& engine) {
    json dump = json::object();
    dump["scene"] = engine.ActiveScene().name;
    dump["frame"] = engine.time().frameCount;
    dump["realTime"] = Seconds(engine.time().realtimeSinceStartup);
    dump["timeScale"] = Number(engine.time().timeScale);
    dump["localTime"] = LocalClock::FormatIso(engine.Now());
    dump["settings"] = Settings(engine.settings());
    json objects = json::array();
    for (const GameObject* object : engine.Objects()) objects.push_back(ObjectState(*object));
    dump["objects"] = std::move(objects);
    dump["log"] = Log::Lines();
    // Runs after the engine's own keys are set, so a registered section with one of their names
    // replaces it.
    FillDumpSections(engine, dump);
    return dump;
}

void WriteStateDump(Engine& engine, const std::filesystem::path& file) {
    // The replace handler swaps bytes that are not valid UTF-8 for a replacement character, where
    // the default would throw. The text is finished before the file is opened, so a failure while
    // building it leaves an earlier dump as it was.
    const std::string text =
        StateDump(engine).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // A file that did not open fails at the insertion. The explicit flush brings out late write
    // errors, which the stream's destructor would swallow; ScriptRunner puts the script line in
    // front of the message.
    if (!(out << text) || !out.flush())
        throw std::runtime_error(fmt::format("cannot write the dump {}", file.string()));
}

}  // namespace deflect
