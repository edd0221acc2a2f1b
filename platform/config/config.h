#pragma once
// The run's configuration, read from a TOML file: platform identity, culture, and the addresses
// and knobs of the services. No address or id is written in code; each has a default here.

#include <filesystem>
#include <functional>
#include <map>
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
        // The ads SDK's published test units, then the game's own (empty: no such unit).
        std::string bannerTestUnit = "ca-app-pub-3940256099942544/6300978111";
        std::string interstitialTestUnit = "ca-app-pub-3940256099942544/1033173712";
        std::string rewardedTestUnit = "ca-app-pub-3940256099942544/5224354917";
        std::string bannerUnit;
        std::string interstitialUnit;
        std::string rewardedUnit;
        std::string testDeviceId = "0123456789ABCDEF";  // 16 upper-case hexadecimal digits
    } ads;

    struct Services {
        std::string backend = "emulated";  // emulated | server
        // The game-services server's address: https://..., or http:// to this machine only.
        std::string server;
        std::string signin = "success";  // success | cancel | failure (emulated)
        std::string leaderboardSeed;     // JSON file of other players' scores (emulated)
        // The console's resource id of each achievement and leaderboard, by the name the game
        // knows it by: 18 characters, all sharing one 16-character prefix. The defaults are the
        // game's content (content/service_ids.h).
        std::map<std::string, std::string, std::less<>> ids = DefaultIds();
        static std::map<std::string, std::string, std::less<>> DefaultIds();
    } services;

    struct Audio {
        double volume = 0.8;       // every sound, 0 to 1
        double musicVolume = 0.8;  // the background music, on top of volume
    } audio;

    struct Window {
        std::string presentation = "auto";  // auto | gpu | surface
    } window;

    struct Debug {
        bool controls = false;
    } debug;

    struct Store {
        std::string page;  // the game's store page, opened from the title's rating panel
    } store;
};

// One line: the file (and line, where known), the key, and what is wrong.
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// sourceName names the text in error messages.
// The keys the text sets replace those of defaults.
Config ParseConfig(std::string_view text, std::string_view sourceName, Config defaults = {});
Config LoadConfigFile(const std::filesystem::path& file, Config defaults = {});

// Why `address` cannot be the game-services server's (empty when it can): an https:// address,
// or an http:// one to this machine.
std::string ServerAddressProblem(std::string_view address);

// The host of an http(s) address: "h" of "https://h:8470/path", "::1" of "http://[::1]/".
std::string_view AddressHost(std::string_view address);

}  // namespace deflect
