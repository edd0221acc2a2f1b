/*
 * Turns the TOML text of a configuration file into a ServerConfig, or throws a ServerConfigError
 * that names the source and, where there is one, the line. Parsing starts from the defaults and
 * lets each key in the text replace one field. A table maps dotted key paths to reader functions;
 * a reader checks its node, stores the value and returns an empty string, or returns what is wrong
 * and leaves the config alone. The first problem found ends the parse. Settings without a usable
 * default are checked once all keys have been read.
 */
#include "server/server_config.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <fmt/format.h>
#include <toml++/toml.h>

#include "content/service_ids.h"
#include "platform/config/loopback_host.h"

namespace deflect::server {
namespace {

using Reader = std::function<std::string(const toml::node&, ServerConfig&)>;

// "host:port", the host bracketed when it is an IPv6 address.
std::string ReadListen(const toml::node& node, ServerConfig& config) {
    const std::optional<std::string> text = node.value<std::string>();
    if (!text) return "expected a string";
    // The last colon splits host from port, since an IPv6 host has colons of its own: "[::1]:8470"
    // gives "[::1]" and 8470.
    const size_t colon = text->rfind(':');
    if (colon == std::string::npos) return fmt::format("'{}' is not host:port", *text);
    const std::string host = text->substr(0, colon);
    int port = -1;
    const char* end = text->data() + text->size();
    // The parse must reach the end of the text: "8470x" stops at the x and is refused.
    if (std::from_chars(text->data() + colon + 1, end, port).ptr != end || port < 0 || port > 65535)
        return fmt::format("'{}' has no port from 0 to 65535", *text);
    if (!IsLoopbackHost(host))
        return fmt::format(
            "'{}' is not a loopback address: plain HTTP is served only to a "
            "reverse proxy on this machine",
            host);
    // The brackets only belong to the host:port notation, so "[::1]" is stored as "::1". Both
    // fields are set after the last check, so a refused value changes neither.
    config.listenHost = host.starts_with('[') ? host.substr(1, host.size() - 2) : host;
    config.listenPort = port;
    return {};
}

// Makes a reader for one string field, chosen by member pointer. An empty string is accepted,
// since it has a meaning for fields such as replica and accessLog; an empty database is caught at
// the end of ParseServerConfig.
Reader Text(std::string ServerConfig::*field) {
    return [field](const toml::node& node, ServerConfig& config) -> std::string {
        const std::optional<std::string> text = node.value<std::string>();
        if (!text) return "expected a string";
        config.*field = *text;
        return {};
    };
}

// T follows from the field, so one template serves the int, int64_t and double limits. Zero is
// refused like a negative number, so it cannot be used to switch a limit off.
template <class T>
Reader Positive(T ServerConfig::Limits::*field) {
    return [field](const toml::node& node, ServerConfig& config) -> std::string {
        const std::optional<T> value = node.value<T>();
        if (!value || *value <= 0) return "expected a number above 0";
        config.limits.*field = *value;
        return {};
    };
}

// Both ends of the range are allowed, for request threads and I/O threads alike.
Reader Threads(int ServerConfig::*field) {
    return [field](const toml::node& node, ServerConfig& config) -> std::string {
        const std::optional<int> threads = node.value<int>();
        if (!threads || *threads < 1 || *threads > 1024) return "expected 1 to 1024";
        config.*field = *threads;
        return {};
    };
}

// The list replaces the default ids instead of adding to them, so a file that names one
// leaderboard leaves only that one known. Duplicates collapse in the set, and an empty list leaves
// no ids at all.
Reader Ids(std::set<std::string, std::less<>> ServerConfig::*field) {
    return [field](const toml::node& node, ServerConfig& config) -> std::string {
        const toml::array* list = node.as_array();
        if (!list) return "expected a list of ids";
        // Filled aside and moved into the config once every item has passed, so a bad item leaves
        // the old set whole.
        std::set<std::string, std::less<>> ids;
        for (const toml::node& item : *list) {
            const std::optional<std::string> id = item.value<std::string>();
            if (!id || id->empty()) return "expected a list of ids";
            ids.insert(*id);
        }
        config.*field = std::move(ids);
        return {};
    };
}

// An origin as a browser sends it in its Origin header: scheme, host and port, in lower case,
// with no path. Never "*": every page of the web could then call the server.
bool IsPageOrigin(std::string_view origin) {
    // The index where the host begins, which is the length of the scheme: 8 for https, 7 for http,
    // and 0 when the text starts with neither.
    const size_t host = origin.starts_with("https://") ? 8 : origin.starts_with("http://") ? 7 : 0;
    if (host == 0 || host == origin.size()) return false;
    return std::all_of(origin.begin() + host, origin.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
               c == ':' || c == '[' || c == ']';
    });
}

std::string ReadPageOrigins(const toml::node& node, ServerConfig& config) {
    const toml::array* list = node.as_array();
    if (!list) return "expected a list of origins";
    std::set<std::string, std::less<>> origins;
    for (const toml::node& item : *list) {
        const std::optional<std::string> origin = item.value<std::string>();
        // An item that is not a string has no text to show, so the message prints "?" in its
        // place.
        if (!origin || !IsPageOrigin(*origin))
            return fmt::format(
                "'{}' is not an origin like https://play.example.org (lower case, "
                "no path)",
                origin.value_or("?"));
        origins.insert(*origin);
    }
    config.pageOrigins = std::move(origins);
    return {};
}

// Paths are written as ParseServerConfig builds them: the bare name for a top-level key,
// "group.name" for one inside a table. A new setting needs an entry here as well as its field, or
// a file that uses it is refused for an unknown key.
const std::map<std::string, Reader, std::less<>>& Keys() {
    static const std::map<std::string, Reader, std::less<>> keys = {
        {"listen", ReadListen},
        {"threads", Threads(&ServerConfig::threads)},
        {"io_threads", Threads(&ServerConfig::ioThreads)},
        {"database", Text(&ServerConfig::database)},
        {"replica", Text(&ServerConfig::replica)},
        {"page_origins", ReadPageOrigins},
        {"access_log", Text(&ServerConfig::accessLog)},
        {"client_address_header", Text(&ServerConfig::clientAddressHeader)},
        {"synchronous_replication",
         [](const toml::node& node, ServerConfig& config) -> std::string {
             const std::optional<bool> on = node.value<bool>();
             if (!on) return "expected true or false";
             config.synchronousReplication = *on;
             return {};
         }},
        {"token_key_file",
         [](const toml::node& node, ServerConfig& config) -> std::string {
             // An empty name is refused here, where the error can point at its line; a missing key
             // is caught at the end of ParseServerConfig.
             const std::optional<std::string> file = node.value<std::string>();
             if (!file || file->empty()) return "expected a file name";
             config.tokenKeyFile = *file;
             return {};
         }},
        {"limits.scores_per_minute", Positive(&ServerConfig::Limits::scoresPerMinute)},
        {"limits.saved_game_bytes", Positive(&ServerConfig::Limits::savedGameBytes)},
        {"limits.saved_games_per_player", Positive(&ServerConfig::Limits::savedGamesPerPlayer)},
        {"limits.survival_points_per_second",
         Positive(&ServerConfig::Limits::survivalPointsPerSecond)},
        {"limits.sign_ups_per_minute", Positive(&ServerConfig::Limits::signUpsPerMinute)},
        {"limits.header_bytes", Positive(&ServerConfig::Limits::headerBytes)},
        {"limits.header_fields", Positive(&ServerConfig::Limits::headerFields)},
        {"limits.header_seconds", Positive(&ServerConfig::Limits::headerSeconds)},
        {"limits.body_seconds", Positive(&ServerConfig::Limits::bodySeconds)},
        {"limits.idle_seconds", Positive(&ServerConfig::Limits::idleSeconds)},
        {"limits.connections", Positive(&ServerConfig::Limits::connections)},
        {"limits.connections_per_address", Positive(&ServerConfig::Limits::connectionsPerAddress)},
        {"limits.queued_requests", Positive(&ServerConfig::Limits::queuedRequests)},
        {"limits.queue_seconds", Positive(&ServerConfig::Limits::queueSeconds)},
        {"limits.database_seconds", Positive(&ServerConfig::Limits::databaseSeconds)},
        {"limits.replica_seconds", Positive(&ServerConfig::Limits::replicaSeconds)},
        {"game.leaderboards", Ids(&ServerConfig::leaderboards)},
        {"game.achievements", Ids(&ServerConfig::achievements)},
    };
    return keys;
}

// The game's own default ids, so a server and a game left at their defaults agree.
ServerConfig Defaults() {
    ServerConfig config;
    // Every id whose name lacks the "leaderboard_" prefix counts as an achievement, so a third
    // kind of id would land there too.
    for (const content::ServiceId& id : content::ServiceIds())
        (id.name.starts_with("leaderboard_") ? config.leaderboards : config.achievements)
            .insert(std::string(id.defaultId));
    return config;
}

// Points at the line of the offending value, as in "server.toml:3: threads: expected 1 to 1024".
[[noreturn]] void Fail(std::string_view source, const toml::node& node, std::string_view what) {
    throw ServerConfigError(fmt::format("{}:{}: {}", source, node.source().begin.line, what));
}

}  // namespace

ServerConfig ParseServerConfig(std::string_view text, std::string_view sourceName) {
    toml::table table;
    try {
        // Syntax errors are rethrown as ServerConfigError, so callers get bad syntax and bad
        // values as one type.
        table = toml::parse(text, sourceName);
    } catch (const toml::parse_error& error) {
        throw ServerConfigError(
            fmt::format("{}:{}: {}", sourceName, error.source().begin.line, error.description()));
    }
    ServerConfig config = Defaults();
    for (const auto& [name, node] : table) {
        const toml::table* group = node.as_table();
        // The pointers refer to nodes owned by the parsed table, which outlives this loop.
        std::vector<std::pair<std::string, const toml::node*>> values;
        // Only one level of tables is opened: connections = 500 under [limits] becomes
        // "limits.connections". A table nested deeper is handed on as a value, and is refused as
        // an unknown key or by its reader.
        if (group) {
            for (const auto& [inner, value] : *group)
                values.emplace_back(std::string(name.str()) + "." + std::string(inner.str()),
                                    &value);
        } else {
            values.emplace_back(std::string(name.str()), &node);
        }
        for (const auto& [path, value] : values) {
            const auto key = Keys().find(path);
            // Refusing unknown keys keeps a misspelt setting from being ignored while its default
            // stays in force.
            if (key == Keys().end()) Fail(sourceName, *value, "unknown key '" + path + "'");
            if (std::string wrong = key->second(*value, config); !wrong.empty())
                Fail(sourceName, *value, path + ": " + wrong);
        }
    }
    // No reader runs for a key that is absent, so required settings are checked after the loop.
    // There is no node to point at, hence no line in the message.
    if (config.database.empty())
        throw ServerConfigError(fmt::format("{}: 'database' is not set", sourceName));
    if (config.tokenKeyFile.empty())
        throw ServerConfigError(fmt::format("{}: 'token_key_file' is not set", sourceName));
    return config;
}

ServerConfig LoadServerConfig(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw ServerConfigError(
            fmt::format("{}: cannot read the configuration file", file.string()));
    std::ostringstream text;
    // An empty file leaves the text empty, which parses as a table without keys and then fails
    // because 'database' is not set.
    text << in.rdbuf();
    return ParseServerConfig(text.str(), file.string());
}

}  // namespace deflect::server
