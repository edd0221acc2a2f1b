/*
 * Turns TOML text into a Config by walking its tables against one list of permitted keys, where
 * each key pairs a dotted path with a function that checks a value and stores it. LoadConfigFile
 * reads the bytes and passes them to ParseConfig, which parses them, lets Reading overlay the
 * values on the caller's defaults, then checks the rule that spans two keys. Readers report a
 * problem as text, with an empty string for success; Reading adds the source and line and throws,
 * so the first problem ends the load.
 */
#include "platform/config/config.h"

#include "content/service_ids.h"
#include "platform/config/loopback_host.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include <fmt/format.h>
#include <toml++/toml.h>

namespace deflect {

// emplace keeps the first id when a name is listed twice. The names returned here also decide
// which services.ids keys a file may set, since Keys() adds one key per entry.
std::map<std::string, std::string, std::less<>> Config::Services::DefaultIds() {
    std::map<std::string, std::string, std::less<>> ids;
    for (const content::ServiceId& id : content::ServiceIds()) ids.emplace(id.name, id.defaultId);
    return ids;
}
namespace {

using Choices = std::vector<std::string_view>;
// Reads one value into the config; returns what is wrong with it, or nothing.
using Reader = std::function<std::string(const toml::node&, Config&)>;

struct ConfigKey {
    std::string path;  // "table.key", or "key" at the top
    Reader read;
};

// An empty choices list accepts any string. out is written only after the checks pass, so a
// refused value leaves the config as it was.
std::string ReadValue(const toml::node& node, std::string& out, const Choices& choices) {
    if (!node.is_string()) return "expected a string";
    std::string value = node.as_string()->get();
    if (!choices.empty() && std::find(choices.begin(), choices.end(), value) == choices.end())
        return fmt::format("'{}' is not one of: {}", value, fmt::join(choices, ", "));
    out = std::move(value);
    return {};
}

// The choices are ignored; the parameter lets the Key templates call every overload the same way.
std::string ReadValue(const toml::node& node, bool& out, const Choices&) {
    if (!node.is_boolean()) return "expected true or false";
    out = node.as_boolean()->get();
    return {};
}

// is_number covers integers as well as floats, so 3 and 3.0 are both accepted.
std::string ReadValue(const toml::node& node, double& out, const Choices&) {
    if (!node.is_number()) return "expected a number";
    out = *node.value<double>();
    return {};
}

// A console resource id, one key per name the defaults know.
ConfigKey IdKey(const std::string& name) {
    // name is captured by value because the reader stays in the static key list long after this
    // call. Only this one entry of the map is replaced; ids the file does not mention keep their
    // defaults.
    return {"services.ids." + name, [name](const toml::node& node, Config& config) {
                std::string id;
                if (std::string wrong = ReadValue(node, id, {}); !wrong.empty()) return wrong;
                if (id.size() != 18) return fmt::format("'{}' is not 18 characters long", id);
                config.services.ids[name] = std::move(id);
                return std::string();
            }};
}

ConfigKey ServerAddressKey() {
    return {"services.server", [](const toml::node& node, Config& config) {
                std::string address;
                if (std::string wrong = ReadValue(node, address, {}); !wrong.empty()) return wrong;
                // An empty address passes here because it means that no server is set; ParseConfig
                // refuses it later if the backend is 'server'.
                if (std::string wrong = address.empty() ? "" : ServerAddressProblem(address);
                    !wrong.empty())
                    return wrong;
                config.services.server = std::move(address);
                return std::string();
            }};
}

// The pointer to member lets one static key fill whichever Config is being read, and T selects the
// ReadValue overload. choices holds views that are kept until exit, so pass string literals.
template <class T>
ConfigKey Key(std::string_view path, T Config::*field, Choices choices = {}) {
    return {std::string(path), [field, choices](const toml::node& node, Config& config) {
                return ReadValue(node, config.*field, choices);
            }};
}

// The same for a member one level down: group picks the nested struct and field the member inside
// it.
template <class Group, class T>
ConfigKey Key(std::string_view path, Group Config::*group, T Group::*field, Choices choices = {}) {
    return {std::string(path), [group, field, choices](const toml::node& node, Config& config) {
                return ReadValue(node, config.*group.*field, choices);
            }};
}

// Every key the file may hold. A new key is one line here and a member in Config.
const std::vector<ConfigKey>& Keys() {
    using C = Config;
    static const std::vector<ConfigKey> keys = [] {
        std::vector<ConfigKey> keys = {
            Key("platform", &C::platform, {"desktop", "android"}),
            Key("culture", &C::culture),
            Key("telemetry.endpoint", &C::telemetry, &C::Telemetry::endpoint),
            Key("ads.interstitial_seconds", &C::ads, &C::Ads::interstitialSeconds),
            Key("ads.rewarded_outcome", &C::ads, &C::Ads::rewardedOutcome,
                {"reward", "close", "fail-show", "fail-load"}),
            Key("ads.banner_test_unit", &C::ads, &C::Ads::bannerTestUnit),
            Key("ads.interstitial_test_unit", &C::ads, &C::Ads::interstitialTestUnit),
            Key("ads.rewarded_test_unit", &C::ads, &C::Ads::rewardedTestUnit),
            Key("ads.banner_unit", &C::ads, &C::Ads::bannerUnit),
            Key("ads.interstitial_unit", &C::ads, &C::Ads::interstitialUnit),
            Key("ads.rewarded_unit", &C::ads, &C::Ads::rewardedUnit),
            Key("ads.test_device_id", &C::ads, &C::Ads::testDeviceId),
            Key("services.backend", &C::services, &C::Services::backend, {"emulated", "server"}),
            ServerAddressKey(),
            Key("services.signin", &C::services, &C::Services::signin,
                {"success", "cancel", "failure"}),
            Key("services.leaderboard_seed", &C::services, &C::Services::leaderboardSeed),
            Key("audio.volume", &C::audio, &C::Audio::volume),
            Key("audio.music_volume", &C::audio, &C::Audio::musicVolume),
            Key("window.presentation", &C::window, &C::Window::presentation,
                {"auto", "gpu", "surface"}),
            Key("debug.controls", &C::debug, &C::Debug::controls),
            Key("store.page", &C::store, &C::Store::page),
        };
        // The default Config serves only to list the id names, and binding the loop to its member
        // keeps the temporary alive. The list is fixed on first use, so an id name outside the
        // built-in defaults is an unknown key.
        for (const auto& [name, id] : Config().services.ids) keys.push_back(IdKey(name));
        return keys;
    }();
    return keys;
}

// The pointer stays valid because the static list never changes once built; null means no such
// key.
const ConfigKey* FindKey(std::string_view path) {
    for (const ConfigKey& key : Keys())
        if (key.path == path) return &key;
    return nullptr;
}

// True when a key continues after path with a dot: 'services' and 'services.ids' are tables, while
// 'serv' is not, as the next character is 'i'. The size test comes first so that the index stays
// inside the key.
bool IsTableName(std::string_view path) {
    for (const ConfigKey& key : Keys())
        if (key.path.size() > path.size() && key.path.starts_with(path) &&
            key.path[path.size()] == '.')
            return true;
    return false;
}

class Reading {
public:
    explicit Reading(std::string_view sourceName) : sourceName_(sourceName) {}

    // prefix carries the dotted path down the recursion: an entry x inside [services.ids] is
    // looked up as 'services.ids.x'. toml::table iterates in key order, so of several mistakes the
    // one reported need not be the first in the file.
    void Table(const toml::table& table, const std::string& prefix, Config& config) const {
        for (const auto& [name, node] : table) {
            const std::string path =
                prefix.empty() ? std::string(name.str()) : prefix + "." + std::string(name.str());
            // Only known table names are entered. A table under any other name goes on to the key
            // lookup and is refused as a whole.
            if (const toml::table* inner = node.as_table(); inner && IsTableName(path)) {
                Table(*inner, path, config);
                continue;
            }
            const ConfigKey* key = FindKey(path);
            // Fail does not return, so key is non-null below. A table name given a plain value,
            // such as services = 3, gets its own message instead of 'unknown key'.
            if (!key)
                Fail(node, IsTableName(path) ? path + ": expected a table"
                                             : "unknown key '" + path + "'");
            if (std::string wrong = key->read(node, config); !wrong.empty())
                Fail(node, path + ": " + wrong);
        }
    }

private:
    [[noreturn]] void Fail(const toml::node& node, const std::string& what) const {
        throw ConfigError(fmt::format("{}:{}: {}", sourceName_, node.source().begin.line, what));
    }

    // A view is enough because ParseConfig uses a Reading within a single statement, while the
    // caller's name is still alive.
    std::string_view sourceName_;
};

}  // namespace

// Plain HTTP carries the player's token readable to anyone on the way, so it may only go to this
// machine (a local proxy, or a test server).
std::string ServerAddressProblem(std::string_view address) {
    const bool https = address.starts_with("https://");
    const bool http = address.starts_with("http://");
    if (!https && !http) return fmt::format("'{}' is not an http:// or https:// address", address);
    if (AddressHost(address).empty()) return fmt::format("'{}' names no host", address);
    if (http && !IsLoopbackHost(AddressHost(address)))
        return fmt::format("'{}': plain http is only allowed to this machine; use https://",
                           address);
    return {};
}

// Each step narrows a view into address, so the result must not outlive the caller's string.
std::string_view AddressHost(std::string_view address) {
    const size_t scheme = address.find("://");
    if (scheme == std::string_view::npos) return {};
    std::string_view rest = address.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    rest = rest.substr(rest.find('@') == std::string_view::npos ? 0 : rest.find('@') + 1);
    // Brackets are handled before the port is cut off, because the colons of an IPv6 host would
    // end it too early: '[::1]:80' gives '::1'.
    if (rest.starts_with('[')) return rest.substr(1, rest.find(']') - 1);
    return rest.substr(0, rest.find(':'));
}

Config ParseConfig(std::string_view text, std::string_view sourceName, Config defaults) {
    toml::table table;
    try {
        table = toml::parse(text, sourceName);
    } catch (const toml::parse_error& error) {
        // Syntax errors take the same type and source:line form as bad keys, so a caller has one
        // exception to catch.
        throw ConfigError(
            fmt::format("{}:{}: {}", sourceName, error.source().begin.line, error.description()));
    }
    Config config = std::move(defaults);
    Reading(sourceName).Table(table, "", config);
    // This waits until every key is read, because either value may come from the defaults and the
    // table's order says nothing about which is set first.
    if (config.services.backend == "server" && config.services.server.empty())
        throw ConfigError(fmt::format(
            "{}: services.backend is 'server' but services.server names no address", sourceName));
    return config;
}

Config LoadConfigFile(const std::filesystem::path& file, Config defaults) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw ConfigError(fmt::format("{}: cannot read the configuration file", file.string()));
    std::ostringstream text;
    // An empty file gives empty text, which parses to an empty table and so changes none of the
    // defaults.
    text << in.rdbuf();
    return ParseConfig(text.str(), file.string(), std::move(defaults));
}

}  // namespace deflect
