#pragma once
// The player's rank of the day on the survival card, from two leaderboard pages: one row centred
// on the player gives the rank, the day's top 25 tell whether the player shares first place.
// Each step says what changes on the card and what goes to the log.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/game_services.h"

namespace deflect {

struct RankStep {
    std::optional<std::string> rankText;  // unset: the rank text keeps what it shows
    std::optional<std::string> suffix;    // unset: the suffix keeps the scene's text
    std::optional<std::string> testText;
    std::vector<std::string> log;
    bool askTopScores = false;  // the second page is wanted
    int64_t valueToBeSetAsRankText = 0;
};

// "*" without score data; nothing more for an empty page; else the rank of its first row.
RankStep AfterPlayerCenteredPage(const LeaderboardPage& page);

// "1" and "st" for a holder of the day's top score; "-" when the first page said 1 and this one
// disagrees; else the first page's rank, with "nd" or "rd" for 2 and 3. An empty page changes
// nothing.
RankStep AfterTopScoresPage(const LeaderboardPage& page, std::string_view localPlayerId,
                            int64_t valueToBeSetAsRankText);

}  // namespace deflect
