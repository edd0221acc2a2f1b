/*
 * Checks that the ids GPGSIds takes from a configuration and the keys that configuration accepts
 * stay in step: All() pairs each name with a member, and two of the tests walk that list instead
 * of repeating the names.
 */
#include "game/services/gpgs_ids.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/config/config.h"

namespace deflect {
namespace {

TEST(GPGSIdsTest, DefaultsAreEighteenCharactersSharingASixteenCharacterPrefix) {
    const GPGSIds ids = GPGSIds::FromConfig(Config{});
    // The prefix comes from one of the ids themselves, so the test demands that they agree, not
    // that they hold a particular text.
    const std::string prefix = ids.achievement_breakthrough.substr(0, 16);
    std::set<std::string> distinct;
    for (const GPGSIds::Named& named : GPGSIds::All()) {
        const std::string& id = ids.*named.id;
        EXPECT_EQ(id.size(), 18u) << named.name;
        EXPECT_EQ(id.substr(0, 16), prefix) << named.name;
        distinct.insert(id);
    }
    // A set drops duplicates, so the sizes match only if no two names share an id.
    EXPECT_EQ(distinct.size(), GPGSIds::All().size());
}

TEST(GPGSIdsTest, EveryConstantHasAConfigurationKey) {
    const Config defaults;
    for (const GPGSIds::Named& named : GPGSIds::All())
        EXPECT_TRUE(defaults.services.ids.contains(named.name)) << named.name;
    // The loop finds a missing key; the equal count rules out a key that has no member.
    EXPECT_EQ(defaults.services.ids.size(), GPGSIds::All().size());
}

TEST(GPGSIdsTest, TheConfigurationSetsAnId) {
    const Config config =
        ParseConfig("[services.ids]\nachievement_time_out = \"CgkIzzzzzzzzzzzzZZ\"\n", "c.toml");
    const GPGSIds ids = GPGSIds::FromConfig(config);
    EXPECT_EQ(ids.achievement_time_out, "CgkIzzzzzzzzzzzzZZ");
    // An id the text leaves out keeps its default.
    EXPECT_EQ(ids.achievement_first_rebound, Config{}.services.ids.at("achievement_first_rebound"));
}

TEST(GPGSIdsTest, AnIdOfTheWrongLengthOrNameIsRefused) {
    EXPECT_THROW(ParseConfig("[services.ids]\nachievement_time_out = \"short\"\n", "c.toml"),
                 ConfigError);
    EXPECT_THROW(
        ParseConfig("[services.ids]\nachievement_unknown = \"CgkIzzzzzzzzzzzzZZ\"\n", "c.toml"),
        ConfigError);
}

}  // namespace
}  // namespace deflect
