/*
 * Checks how the text of a settings file becomes a Config: the defaults, the keys that are read,
 * and the exact message for each kind of mistake. Most tests hand ParseConfig a string together
 * with a file name that serves only to label errors, so no file is needed. Rejected input always
 * surfaces as a ConfigError.
 */
#include "platform/config/config.h"

#include <gtest/gtest.h>

#include <string>

namespace deflect {
namespace {

TEST(ConfigTest, EmptyFileGivesTheDefaults) {
    const Config config = ParseConfig("", "c.toml");
    EXPECT_EQ(config.platform, "desktop");
    EXPECT_EQ(config.culture, "en-US");
    EXPECT_EQ(config.telemetry.endpoint, "");
    EXPECT_EQ(config.ads.interstitialSeconds, 3);
    EXPECT_EQ(config.ads.rewardedOutcome, "reward");
    EXPECT_EQ(config.services.signin, "success");
    EXPECT_EQ(config.services.leaderboardSeed, "");
    EXPECT_EQ(config.window.presentation, "auto");
    EXPECT_FALSE(config.debug.controls);
}

TEST(ConfigTest, EveryKeyIsRead) {
    // Every value here differs from its default, so a key that was silently ignored would show up
    // as the default in the checks below.
    const Config config = ParseConfig(R"(
        platform = "android"
        culture = "de-DE"
        [telemetry]
        endpoint = "http://127.0.0.1:8080/post"
        [ads]
        interstitial_seconds = 0.5
        rewarded_outcome = "fail-show"
        [services]
        signin = "cancel"
        leaderboard_seed = "seed.json"
        [window]
        presentation = "surface"
        [debug]
        controls = true
    )",
                                      "c.toml");
    EXPECT_EQ(config.platform, "android");
    EXPECT_EQ(config.culture, "de-DE");
    EXPECT_EQ(config.telemetry.endpoint, "http://127.0.0.1:8080/post");
    // A fraction is kept as it is, so the seconds are not held as a whole number.
    EXPECT_EQ(config.ads.interstitialSeconds, 0.5);
    EXPECT_EQ(config.ads.rewardedOutcome, "fail-show");
    EXPECT_EQ(config.services.signin, "cancel");
    EXPECT_EQ(config.services.leaderboardSeed, "seed.json");
    EXPECT_EQ(config.window.presentation, "surface");
    EXPECT_TRUE(config.debug.controls);
}

TEST(ConfigTest, DottedKeysAndIntegerSecondsAreAccepted) {
    // The dotted form reaches the same setting as a key under an [ads] heading, and a TOML integer
    // is accepted where a fraction is allowed.
    const Config config = ParseConfig("ads.interstitial_seconds = 5\n", "c.toml");
    EXPECT_EQ(config.ads.interstitialSeconds, 5);
}

struct BadConfig {
    std::string text;
    std::string message;
};

class BadConfigTest : public ::testing::TestWithParam<BadConfig> {};

TEST_P(BadConfigTest, NamesFileLineAndKey) {
    // FAIL returns from the test instead of throwing, so it is not caught below. An exception of
    // another type is not caught here either and fails the test.
    try {
        ParseConfig(GetParam().text, "c.toml");
        FAIL() << "accepted: " << GetParam().text;
    } catch (const ConfigError& error) {
        // The whole message is compared, so a change of wording in the parser has to be repeated
        // in the table below.
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadConfigTest,
    ::testing::Values(
        BadConfig{"colour = 1", "c.toml:1: unknown key 'colour'"},
        BadConfig{"[ads]\nskip = true", "c.toml:2: unknown key 'ads.skip'"},
        BadConfig{"[sound]\nvolume = 1", "c.toml:1: unknown key 'sound'"},
        BadConfig{"platform = \"ios\"",
                  "c.toml:1: platform: 'ios' is not one of: desktop, android"},
        BadConfig{"platform = 3", "c.toml:1: platform: expected a string"},
        BadConfig{"\n[ads]\ninterstitial_seconds = \"3\"",
                  "c.toml:3: ads.interstitial_seconds: expected a number"},
        BadConfig{"[ads]\nrewarded_outcome = \"maybe\"",
                  "c.toml:2: ads.rewarded_outcome: 'maybe' is not one of: reward, close, "
                  "fail-show, fail-load"},
        BadConfig{"[services]\nsignin = \"later\"",
                  "c.toml:2: services.signin: 'later' is not one of: success, cancel, failure"},
        BadConfig{"[debug]\ncontrols = \"yes\"",
                  "c.toml:2: debug.controls: expected true or false"},
        BadConfig{"telemetry = \"x\"", "c.toml:1: telemetry: expected a table"},
        BadConfig{"[platform]\nname = \"android\"", "c.toml:1: platform: expected a string"},
        BadConfig{"[services]\nbackend = \"cloud\"",
                  "c.toml:2: services.backend: 'cloud' is not one of: emulated, server"},
        BadConfig{"[services]\nbackend = \"server\"",
                  "c.toml: services.backend is 'server' but services.server names no address"},
        BadConfig{"[services]\nserver = \"ftp://127.0.0.1\"",
                  "c.toml:2: services.server: 'ftp://127.0.0.1' is not an http:// or https:// "
                  "address"},
        BadConfig{"[services]\nserver = \"https://\"",
                  "c.toml:2: services.server: 'https://' names no host"}));

// Plain http carries the player's token in the clear: only to this machine.
TEST(ConfigTest, APlainHttpServerMustBeOnThisMachine) {
    // Plain http is accepted for localhost, the IPv6 loopback and the whole 127 range, with or
    // without port and path. Https may go anywhere, and an empty address counts as not set.
    for (const char* address :
         {"http://127.0.0.1:8470", "http://localhost/", "http://[::1]:8470/v", "http://127.9.9.9",
          "https://scores.example.org", "https://10.0.0.7:443", ""})
        EXPECT_EQ(ParseConfig(std::string("services.server = \"") + address + "\"", "c.toml")
                      .services.server,
                  address);
    // Most of these contain a loopback name without having it as their host: it is a prefix of a
    // longer name, the user part before "@", or sits in the fragment after "#". The check must
    // therefore compare the parsed host, not search the text.
    for (const char* address :
         {"http://10.0.0.7:8470", "http://scores.example.org", "http://localhost.example.org",
          "http://127.0.0.1.example.org/", "http://127.0.0.1@example.org/",
          "http://example.org#@127.0.0.1", "http://[::2]/"})
        EXPECT_THROW(ParseConfig(std::string("services.server = \"") + address + "\"", "c.toml"),
                     ConfigError)
            << address;
}

TEST(ConfigTest, SyntaxErrorNamesFileAndLine) {
    try {
        ParseConfig("culture = \"en-US\"\nplatform = ", "c.toml");
        FAIL();
    } catch (const ConfigError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("c.toml:2: ", 0), 0u) << error.what();
    }
}

TEST(ConfigTest, UnreadableFileIsAnError) {
    EXPECT_THROW(LoadConfigFile("/nonexistent/deflect.toml"), ConfigError);
}

}  // namespace
}  // namespace deflect
