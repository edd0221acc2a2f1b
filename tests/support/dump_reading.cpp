/*
 * Looks things up in parsed state dumps and reads trace and text files for test assertions. The
 * dump lookups scan arrays in order and return references into the caller's dump, so the dump must
 * outlive them; a temporary won't do.
 */
#include "tests/support/dump_reading.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace deflect::testing {
using nlohmann::json;

const json& DumpedObject(const json& dump, const std::string& nameOrPath) {
    for (const json& entry : dump["objects"])
        if (entry["name"] == nameOrPath || entry["path"] == nameOrPath) return entry;
    throw std::runtime_error("no object " + nameOrPath + " in the dump");
}

// An unknown object throws from DumpedObject, a missing component from here, so the message tells
// which of the two was absent.
const json& DumpedFields(const json& dump, const std::string& nameOrPath, const std::string& type) {
    for (const json& component : DumpedObject(dump, nameOrPath)["components"])
        if (component["type"] == type) return component["fields"];
    throw std::runtime_error("no " + type + " on " + nameOrPath + " in the dump");
}

bool PanelShown(const json& dump, const std::string& panel) {
    const json& panels = dump["panels"];
    return std::find(panels.begin(), panels.end(), panel) != panels.end();
}

std::vector<json> TraceEvents(const std::filesystem::path& file, const std::string& type) {
    std::ifstream in(file);
    std::vector<json> events;
    // A last line without its newline is still being written; the next read will have it.
    for (std::string line; std::getline(in, line) && !in.eof();) {
        // getline sets eof when it meets the end before a newline, so a file of one full line and
        // half of another gives one event. A complete line that isn't JSON makes parse throw.
        json event = json::parse(line);
        if (event["event"] == type) events.push_back(std::move(event));
    }
    return events;
}

// A file that can't be opened gives an empty string, not an error.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace deflect::testing
