#pragma once
// Reading what a run left behind: state dumps, trace files, text files.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace deflect::testing {

// The object with that name or path in a dump; throws when there is none.
const nlohmann::json& DumpedObject(const nlohmann::json& dump, const std::string& nameOrPath);
// The declared fields of the object's first component of that type; throws when there is none.
const nlohmann::json& DumpedFields(const nlohmann::json& dump, const std::string& nameOrPath,
                                   const std::string& type);
bool PanelShown(const nlohmann::json& dump, const std::string& panel);

// Every event of that type in a trace file, in order; safe to call while the game still writes it.
std::vector<nlohmann::json> TraceEvents(const std::filesystem::path& file, const std::string& type);
std::string ReadText(const std::filesystem::path& file);

}  // namespace deflect::testing
