/*
 * Turns the JSON text of a seed file into a map from leaderboard name to its list of scores.
 * Loading reads the whole file into memory and hands it to the parser, which walks the top-level
 * object and has every list entry checked and converted in turn. The first fault throws
 * ConfigError, so a caller gets a complete seed or none.
 */
#include "platform/emulated/leaderboard_seed.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/config/config.h"

namespace deflect {
namespace {
using nlohmann::json;

SeedScore ReadScore(const json& entry, const std::string& where) {
    if (!entry.is_object()) throw ConfigError(where + ": expected an object");
    if (!entry.contains("name") || !entry["name"].is_string())
        throw ConfigError(where + ": \"name\" must be a text");
    if (!entry.contains("score") || !entry["score"].is_number_integer())
        throw ConfigError(where + ": \"score\" must be a whole number");
    SeedScore score;
    score.playerName = entry["name"].get<std::string>();
    // The id is derived from the name, "Ada" giving "seed:Ada", so entries with the same name
    // share one id.
    score.playerId = "seed:" + score.playerName;
    score.score = entry["score"].get<int64_t>();
    if (entry.contains("daysAgo")) {
        if (!entry["daysAgo"].is_number() || entry["daysAgo"].get<double>() < 0)
            throw ConfigError(where + ": \"daysAgo\" must be a number of at least 0");
        score.daysAgo = entry["daysAgo"].get<double>();
    }
    if (entry.contains("topPagesOnly")) {
        if (!entry["topPagesOnly"].is_boolean())
            throw ConfigError(where + ": \"topPagesOnly\" must be true or false");
        score.topPagesOnly = entry["topPagesOnly"].get<bool>();
    }
    // A misspelt optional key such as "daysago" is reported here instead of silently leaving its
    // field at the default.
    for (const auto& [key, value] : entry.items())
        if (key != "name" && key != "score" && key != "daysAgo" && key != "topPagesOnly")
            throw ConfigError(fmt::format("{}: unknown key \"{}\"", where, key));
    return score;
}

}  // namespace

LeaderboardSeed ParseLeaderboardSeed(std::string_view text, std::string_view sourceName) {
    // With exceptions turned off by the last argument, malformed text comes back as a discarded
    // value, tested next.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) throw ConfigError(fmt::format("{}: not valid JSON", sourceName));
    if (!root.is_object())
        throw ConfigError(fmt::format("{}: expected an object of leaderboards", sourceName));
    LeaderboardSeed seed;
    for (const auto& [leaderboard, entries] : root.items()) {
        const std::string where = fmt::format("{}: {}", sourceName, leaderboard);
        if (!entries.is_array()) throw ConfigError(where + ": expected a list of scores");
        // Indexing creates the entry before the loop, so an empty list still leaves its
        // leaderboard in the seed, with no scores.
        std::vector<SeedScore>& scores = seed[leaderboard];
        for (size_t i = 0; i < entries.size(); ++i)
            scores.push_back(ReadScore(entries[i], fmt::format("{}[{}]", where, i)));
    }
    return seed;
}

LeaderboardSeed LoadLeaderboardSeed(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw ConfigError(fmt::format("{}: cannot read the leaderboard seed file", file.string()));
    std::ostringstream text;
    text << in.rdbuf();
    return ParseLeaderboardSeed(text.str(), file.string());
}

}  // namespace deflect
