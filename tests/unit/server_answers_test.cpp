/*
 * Pins down how answers from the score server are turned into the game's own terms, without any
 * network: the tests hand over literal results and JSON text. They cover the status chosen for an
 * HTTP result, the page read from a body, and the path built for a request.
 */
#include "platform/server_services/server_answers.h"

#include <gtest/gtest.h>

namespace deflect {
namespace {

TEST(ServerAnswers, StatusesOfAnswers) {
    struct Case {
        HttpResult result;
        ServiceStatus status;
    };
    // Of the 4xx answers here only 401 and 404 have a status of their own, the rest are internal
    // errors. A 503 counts as a network error, just like a request that got no answer and so has
    // status 0.
    const std::vector<Case> cases = {
        {{true, 200, "", ""}, ServiceStatus::Success},
        {{true, 201, "", ""}, ServiceStatus::Success},
        {{true, 204, "", ""}, ServiceStatus::Success},
        {{true, 401, "", ""}, ServiceStatus::AuthenticationError},
        {{true, 404, "", ""}, ServiceStatus::NotFound},
        {{true, 400, "", ""}, ServiceStatus::InternalError},
        {{true, 413, "", ""}, ServiceStatus::InternalError},
        {{true, 422, "", ""}, ServiceStatus::InternalError},
        {{true, 429, "", ""}, ServiceStatus::InternalError},
        {{true, 503, "", ""}, ServiceStatus::NetworkError},
        {{false, 0, "Connection refused", ""}, ServiceStatus::NetworkError},
    };
    for (const Case& c : cases) EXPECT_EQ(StatusOfAnswer(c.result), c.status) << c.result.status;
}

TEST(ServerAnswers, APageReadsItsRowsAndThePlayersOwnRow) {
    const auto page = PageOfAnswer(R"({
        "player": {"playerId": "b", "name": "Joon", "score": 700, "rank": 2},
        "rows": [{"playerId": "a", "name": "Mina", "score": 900, "rank": 1},
                 {"playerId": "b", "name": "Joon", "score": 700, "rank": 2}]})");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, ServiceStatus::Success);
    // The player's row and the list of rows are each optional, so both are asserted before they
    // are dereferenced.
    ASSERT_TRUE(page->playerScore);
    EXPECT_EQ(page->playerScore->rank, 2);
    ASSERT_TRUE(page->scores);
    ASSERT_EQ(page->scores->size(), 2u);
    EXPECT_EQ((*page->scores)[0].playerName, "Mina");
    EXPECT_EQ((*page->scores)[0].score, 900);

    // A null player is a valid answer for someone without a score: the page exists and its list is
    // present but empty.
    const auto empty = PageOfAnswer(R"({"player": null, "rows": []})");
    ASSERT_TRUE(empty && empty->scores);
    EXPECT_FALSE(empty->playerScore);
    EXPECT_TRUE(empty->scores->empty());
    // A rank past 32 bits shows as the largest one.
    const auto far = PageOfAnswer(
        R"({"player": null, "rows": [{"playerId": "a", "name": "A", "score": 0, "rank": 9000000000}]})");
    ASSERT_TRUE(far);
    EXPECT_EQ((*far->scores)[0].rank, 2147483647);

    // Leaving "player" out is an error, unlike null. A row with a part missing or of the wrong
    // type spoils the whole page instead of being skipped.
    for (const char* bad : {"", "[]", R"({"rows": []})", R"({"player": null, "rows": {}})",
                            R"({"player": null, "rows": [{"playerId": 1}]})",
                            R"({"player": {"name": "x"}, "rows": []})"})
        EXPECT_FALSE(PageOfAnswer(bad)) << bad;
}

TEST(ServerAnswers, ScoresPathsClampTheRowsAndCarryTheLastWrite) {
    LeaderboardQuery query{LeaderboardStart::PlayerCentered, 1, LeaderboardSpan::Daily,
                           LeaderboardCollection::Public};
    // An empty last write leaves out the "after" parameter. The collection does not show in the
    // path, here or below.
    EXPECT_EQ(ScoresPath("CgkIkP3v4dQLEAIQBw", query, ""),
              "/v1/leaderboards/CgkIkP3v4dQLEAIQBw/scores?span=daily&start=player&rows=1");
    query = {LeaderboardStart::TopScores, 10000, LeaderboardSpan::AllTime,
             LeaderboardCollection::Social};
    // 10000 rows are cut to 25. The slash in the id becomes %2F, so the id stays a single path
    // segment.
    EXPECT_EQ(
        ScoresPath("a b/c", query, "0/16B3748"),
        "/v1/leaderboards/a%20b%2Fc/scores?span=all-time&start=top&rows=25&after=0%2F16B3748");
    // The lower bound: 0 rows are raised to 1.
    query.rowCount = 0;
    EXPECT_NE(ScoresPath("x", query, "").find("&rows=1"), std::string::npos);
}

}  // namespace
}  // namespace deflect
