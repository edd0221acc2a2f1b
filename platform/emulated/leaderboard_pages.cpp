/*
 * Turns raw score records into a ranking and cuts pages from it. RankedBest drops records outside
 * the span, keeps one per player and numbers them; PageOf expects that sorted list and picks a
 * window of rows. No clock is read: the caller passes the present moment, on the same local time
 * line as the records.
 */
#include "platform/emulated/leaderboard_pages.h"

#include <algorithm>
#include <map>

namespace deflect {
namespace {

constexpr int64_t kDay = 24 * 60 * 60;
// Day 0 of the local time line, 1970-01-01, was a Thursday: four days after a Sunday.
constexpr int64_t kDaysAfterSundayAtZero = 4;

int64_t DayOf(int64_t seconds) {
    // Rounds down, where plain division would round towards zero: second -1 gives -86400 / 86400 =
    // day -1, not day 0.
    return seconds >= 0 ? seconds / kDay : (seconds - kDay + 1) / kDay;
}

int64_t WeekOf(int64_t seconds) {
    // The shift makes weeks turn on Sunday: day 2, a Saturday, gives 6 / 7 = 0, and day 3 gives 7
    // / 7 = 1.
    const int64_t days = DayOf(seconds) + kDaysAfterSundayAtZero;
    return days >= 0 ? days / 7 : (days - 6) / 7;
}

bool Better(const ScoreRecord& a, const ScoreRecord& b) {
    if (a.score != b.score) return a.score > b.score;
    return a.atSeconds < b.atSeconds;
}

}  // namespace

bool InSpan(int64_t atSeconds, LeaderboardSpan span, int64_t nowSeconds) {
    switch (span) {
        case LeaderboardSpan::Daily:
            return DayOf(atSeconds) == DayOf(nowSeconds);
        case LeaderboardSpan::Weekly:
            return WeekOf(atSeconds) == WeekOf(nowSeconds);
        case LeaderboardSpan::AllTime:
            return true;
    }
    return true;
}

std::vector<LeaderboardEntry> RankedBest(const std::vector<ScoreRecord>& records,
                                         LeaderboardSpan span, int64_t nowSeconds) {
    std::map<std::string, ScoreRecord> best;
    for (const ScoreRecord& record : records) {
        if (!InSpan(record.atSeconds, span, nowSeconds)) continue;
        auto [at, added] = best.try_emplace(record.playerId, record);
        if (!added && Better(record, at->second)) at->second = record;
    }
    std::vector<ScoreRecord> sorted;
    for (auto& [player, record] : best) sorted.push_back(record);
    // Records equal in score and time stay in the map's order, by player id, so the ranking is
    // repeatable.
    std::stable_sort(sorted.begin(), sorted.end(), Better);

    std::vector<LeaderboardEntry> ranked;
    // The rank is the list's size before the row is added, plus one, so tied scores still get
    // different ranks.
    for (const ScoreRecord& record : sorted)
        ranked.push_back({record.playerId, record.playerName, record.score,
                          static_cast<int>(ranked.size()) + 1});
    return ranked;
}

LeaderboardPage PageOf(const std::vector<LeaderboardEntry>& ranked, const std::string& playerId,
                       LeaderboardStart start, int rowCount) {
    const int rows = std::clamp(rowCount, 1, kMaxLeaderboardRows);
    const int count = static_cast<int>(ranked.size());
    LeaderboardPage page;
    const auto player = std::find_if(ranked.begin(), ranked.end(),
                                     [&](const auto& entry) { return entry.playerId == playerId; });
    int first = 0;
    if (player != ranked.end()) {
        page.playerScore = *player;
        if (start == LeaderboardStart::PlayerCentered) {
            const int at = static_cast<int>(player - ranked.begin());
            // With 20 entries, 5 rows and the player at index 18, 18 - 2 = 16 is pulled back to
            // 15, so the last page is full. The inner max keeps the upper bound from going
            // negative when the list is shorter than a page.
            first = std::clamp(at - rows / 2, 0, std::max(0, count - rows));
        }
    }
    const int last = std::min(count, first + rows);
    page.scores.emplace(ranked.begin() + first, ranked.begin() + last);
    return page;
}

}  // namespace deflect
