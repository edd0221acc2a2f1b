#pragma once
// Leaderboards: each player's best score of the current day, week and all time (UTC, on the
// database's clock), pages of them from the top or around a player, and ranks. Equal scores
// share a rank; among them the one set first is listed first.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <pqxx/connection>
#include <pqxx/transaction_base>

#include "server/prepared_statement.h"

namespace deflect::server {

enum class Span : int16_t { Daily = 0, Weekly = 1, AllTime = 2 };
inline constexpr Span kSpans[] = {Span::Daily, Span::Weekly, Span::AllTime};

struct ScoreRow {
    std::string playerId;
    std::string name;
    int64_t score = 0;
    int64_t rank = 0;
};

struct ScorePage {
    std::optional<ScoreRow> player;  // the asking player's own row, when they have a score
    std::vector<ScoreRow> rows;
};

// Ranks a run of rows that follow one another in the order, from the known rank of one of them
// (the anchor) and the count of best scores of each value: a row's rank moves past a value by
// its count, since equal scores share a rank.
void RankRows(std::vector<ScoreRow>& rows, size_t anchor, int64_t anchorRank,
              const std::vector<std::pair<int64_t, int64_t>>& countOfScore);

class ScoreBoard {
public:
    static const std::vector<PreparedStatement>& Statements();
    static void Prepare(pqxx::connection& connection);

    // Keeps the score as the player's best of every span it beats. Returns how many spans it beat.
    static int Record(pqxx::transaction_base& work, const std::string& leaderboard,
                      const std::string& playerId, int64_t score);
    // Up to `rows` rows from the top, or with the player in the middle (from the top when the
    // player has no score in the span).
    static ScorePage Page(pqxx::transaction_base& read, const std::string& leaderboard, Span span,
                          const std::string& playerId, bool aroundPlayer, int rows);
};

}  // namespace deflect::server
