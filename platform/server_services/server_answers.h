#pragma once
// How the game-services server's HTTP answers read as the client's statuses and pages, and the
// addresses the client asks. Pure, so they are tested on their own.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/game_services.h"
#include "platform/services/http_client.h"

namespace deflect {

// 2xx is success; 401 an unknown token; 404 a name the server does not keep; no answer, or a
// server that cannot reach its database, a network error; any other refusal an internal error.
ServiceStatus StatusOfAnswer(const HttpResult& result);

// The page of a 200 answer to a scores query; nothing when the body is not one.
std::optional<LeaderboardPage> PageOfAnswer(const std::string& body);

// "/v1/leaderboards/ID/scores?span=daily&start=player&rows=1", plus "&after=..." when the
// player's last write must show. Row counts are clamped to the 1 to 25 a page holds.
std::string ScoresPath(const std::string& leaderboardId, const LeaderboardQuery& query,
                       const std::string& readAfter);

// A path segment: every byte but letters, digits and "-._*" percent-encoded.
std::string PathSegment(const std::string& text);

}  // namespace deflect
