/*
 * Checks the text form of a ghost record: a header line, the time left, a step count, then one
 * line with two coordinates per step. Good text must give back an equal record, and damaged text
 * must give no record but a message with the line at fault.
 */
#include "game/rules/ghost_record.h"

#include <gtest/gtest.h>

namespace deflect {
namespace {

TEST(GhostRecord, TextReadsBackAsTheSameRecordToTheLastBit) {
    // These floats have no exact short decimal form, so equality after reading holds only if the
    // writer puts down enough digits for each.
    const GhostRecord record{39.98341f, {{-4.96f, -2.806f}, {0.1f, 1e-7f}, {-1234.5678f, 3}}};
    const std::string text = GhostText(record);
    EXPECT_TRUE(text.starts_with("deflect ghost 1\ntime-left 39.98341\nsteps 3\n-4.96 -2.806\n"));
    const GhostReading reading = ReadGhostText(text);
    ASSERT_TRUE(reading.record) << reading.problem;
    EXPECT_EQ(*reading.record, record);
    // Zero steps is a valid record and must not be taken for a text that was cut short.
    EXPECT_EQ(ReadGhostText(GhostText({})).record, GhostRecord{}) << "a clear without a step";
}

struct DamageCase {
    const char* name;
    std::string text;
    const char* problem;
};

class GhostDamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(GhostDamageTest, SaysWhatIsWrongAndGivesNoRecord) {
    const GhostReading reading = ReadGhostText(GetParam().text);
    EXPECT_FALSE(reading.record);
    EXPECT_EQ(reading.problem, GetParam().problem);
}

const std::string kHead = "deflect ghost 1\ntime-left 12.5\n";

INSTANTIATE_TEST_SUITE_P(
    Texts, GhostDamageTest,
    ::testing::Values(
        DamageCase{"empty", "", "line 1: not a ghost of this game"},
        DamageCase{"foreign", "PNG\x89\n", "line 1: not a ghost of this game"},
        DamageCase{"newer_format", "deflect ghost 2\n", "line 1: not a ghost of this game"},
        DamageCase{"no_time", "deflect ghost 1\nsteps 0\n", "line 2: no time left"},
        DamageCase{"time_not_a_number", "deflect ghost 1\ntime-left nan\n", "line 2: no time left"},
        DamageCase{"count_negative", kHead + "steps -1\n", "line 3: no step count"},
        DamageCase{"count_too_big", kHead + "steps 99999999999999999999\n",
                   "line 3: no step count"},
        DamageCase{"count_past_any_level", kHead + "steps 60001\n", "line 3: no step count"},
        DamageCase{"cut_short", kHead + "steps 3\n1 2\n3 4\n", "line 6: 2 of 3 steps"},
        DamageCase{"half_a_place", kHead + "steps 1\n1\n", "line 4: not a place"},
        DamageCase{"infinite_place", kHead + "steps 1\n1 inf\n", "line 4: not a place"},
        DamageCase{"trailing_text", kHead + "steps 1\n1 2 3\n", "line 4: not a place"},
        DamageCase{"more_than_counted", kHead + "steps 1\n1 2\n3 4\n",
                   "line 5: more than its steps"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace deflect
