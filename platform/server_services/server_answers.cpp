/*
 * Turns raw HTTP results into the client's statuses and leaderboard pages, and builds the paths
 * the client asks. A body is parsed without exceptions and each field is checked before it is
 * read, so malformed JSON ends as nullopt. The functions share no state, and a page is all or
 * nothing: one bad row rejects the whole answer.
 */
#include "platform/server_services/server_answers.h"

#include <algorithm>
#include <limits>

#include "platform/services/form_encoding.h"

namespace deflect {
namespace {

using nlohmann::json;

constexpr int kMaxRows = 25;

std::optional<LeaderboardEntry> EntryOf(const json& row) {
    if (!row.is_object()) return std::nullopt;
    const auto id = row.find("playerId"), name = row.find("name"), score = row.find("score"),
               rank = row.find("rank");
    if (id == row.end() || !id->is_string() || name == row.end() || !name->is_string() ||
        score == row.end() || !score->is_number_integer() || rank == row.end() ||
        !rank->is_number_integer())
        return std::nullopt;
    // A rank past 32 bits is shown as the largest one.
    const auto wide = rank->get<int64_t>();
    const int narrow = static_cast<int>(std::min<int64_t>(wide, std::numeric_limits<int>::max()));
    return LeaderboardEntry{*id, *name, score->get<int64_t>(), narrow};
}

}  // namespace

ServiceStatus StatusOfAnswer(const HttpResult& result) {
    // Comes first because the status code only counts once the exchange has completed. A 503 gives
    // NetworkError, while a 302 or a 400 falls through to InternalError.
    if (!result.completed || result.status >= 500) return ServiceStatus::NetworkError;
    if (result.status >= 200 && result.status < 300) return ServiceStatus::Success;
    if (result.status == 401) return ServiceStatus::AuthenticationError;
    if (result.status == 404) return ServiceStatus::NotFound;
    return ServiceStatus::InternalError;
}

std::optional<LeaderboardPage> PageOfAnswer(const std::string& body) {
    const json answer = json::parse(body, nullptr, false);
    if (!answer.is_object() || !answer.contains("rows") || !answer["rows"].is_array() ||
        !answer.contains("player"))
        return std::nullopt;
    LeaderboardPage page;
    page.status = ServiceStatus::Success;
    // A null player is a valid answer and leaves playerScore empty; a player that is present but
    // malformed rejects the page.
    if (!answer["player"].is_null()) {
        page.playerScore = EntryOf(answer["player"]);
        if (!page.playerScore) return std::nullopt;
    }
    // Makes the list exist even for zero rows, so an empty leaderboard differs from a page whose
    // scores were never set.
    page.scores.emplace();
    for (const json& row : answer["rows"]) {
        std::optional<LeaderboardEntry> entry = EntryOf(row);
        if (!entry) return std::nullopt;
        page.scores->push_back(std::move(*entry));
    }
    return page;
}

std::string ScoresPath(const std::string& leaderboardId, const LeaderboardQuery& query,
                       const std::string& readAfter) {
    const char* start = query.start == LeaderboardStart::PlayerCentered ? "player" : "top";
    // A rowCount of 0 asks for 1 row, and 100 asks for 25.
    std::string path = "/v1/leaderboards/" + PathSegment(leaderboardId) +
                       "/scores?span=" + LeaderboardSpanName(query.span) + "&start=" + start +
                       "&rows=" + std::to_string(std::clamp(query.rowCount, 1, kMaxRows));
    if (!readAfter.empty()) path += "&after=" + FormEncode(readAfter);
    return path;
}

std::string PathSegment(const std::string& text) {
    // The pluses replaced below can only be encoded spaces, since FormEncode turns a literal plus
    // into %2B: "a b+c" becomes "a+b%2Bc", then "a%20b%2Bc".
    std::string segment = FormEncode(text);
    // A space is '+' in a form but a plain plus in a path.
    for (size_t at = segment.find('+'); at != std::string::npos; at = segment.find('+', at))
        segment.replace(at, 1, "%20");
    return segment;
}

}  // namespace deflect
