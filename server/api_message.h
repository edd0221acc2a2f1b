#pragma once
// A request as the game's interface sees it, and its answer: the HTTP layer reads the one and
// writes the other, so the handlers need nothing of the HTTP library.

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace deflect::server {

struct ApiRequest {
    std::string method;                 // "GET", "POST", ...
    std::string target;                 // as sent: "/v1/leaderboards/ID/scores?span=daily"
    std::vector<std::string> segments;  // of the path, percent-decoded: {"v1", "leaderboards", ...}
    std::vector<std::pair<std::string, std::string>> query;    // decoded, in order
    std::vector<std::pair<std::string, std::string>> headers;  // names as sent
    std::string body;
    std::string peerAddress;  // of the connection: the proxy's, behind one
    std::chrono::steady_clock::time_point received;

    // The first value of a query key or a header (any case), empty when absent.
    std::string_view Param(std::string_view name) const;
    bool HasParam(std::string_view name) const;
    std::string_view Header(std::string_view name) const;
};

struct ApiResponse {
    int status = 200;
    std::string body;
    std::string contentType;  // empty: no body
    std::vector<std::pair<std::string, std::string>> headers;
    // Which route answered ("GET /v1/health"), for the access log and the metrics; a fixed
    // text, so a count per route stays small whatever paths are asked for.
    std::string_view route = "-";
};

// An answer {"error": code, "message": message}, as every refusal is.
ApiResponse ErrorAnswer(int status, std::string_view code, std::string_view message);

// Splits a request target into its decoded path segments and query values; percent escapes
// are decoded, and '+' is a space in the query.
void ParseTarget(std::string_view target, ApiRequest& request);

}  // namespace deflect::server
