#pragma once
// The run's configuration, read from a TOML file: platform identity, culture, and the addresses
// and knobs of the services. No address or id is written in code; each has a default here.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace deflect {

struct Config {
    std::string platform = "desktop";  // "desktop" or "android"
    std::string culture = "en-US";

    struct Telemetry {
        std::string endpoint;  // empty sends nothing
    } telemetry;

    struct Ads {
        double interstitialSeconds = 3;
        std::string rewardedOutcome = "reward";  // reward | close | fail-show | fail-load
    } ads;

    struct Services {
        std::string signin = "success";  // success | cancel | failure
        std::string leaderboardSeed;     // JSON file of other players' scores
    } services;

    struct Debug {
        bool controls = false;
    } debug;
};

// One line: the file (and line, where known), the key, and what is wrong.
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// sourceName names the text in error messages.
Config ParseConfig(std::string_view text, std::string_view sourceName);
Config LoadConfigFile(const std::filesystem::path& file);

}  // namespace deflect
