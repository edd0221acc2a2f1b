#include "server/cross_origin.h"

namespace deflect::server {
namespace {

// What the game's client sends; a browser keeps the preflight's answer this long (Chromium's
// upper bound), so a player's requests seldom wait for one.
constexpr const char* kMethods = "GET, POST, PUT, DELETE";
constexpr const char* kRequestHeaders = "Authorization, Content-Type";
constexpr const char* kPreflightSeconds = "7200";

}  // namespace

CrossOrigin::CrossOrigin(std::set<std::string, std::less<>> pageOrigins)
    : pageOrigins_(std::move(pageOrigins)) {}

bool CrossOrigin::Allowed(const ApiRequest& request) const {
    return pageOrigins_.contains(request.Header("Origin"));
}

std::optional<ApiResponse> CrossOrigin::Preflight(const ApiRequest& request) const {
    if (request.method != "OPTIONS" || !Allowed(request)) return std::nullopt;
    ApiResponse response;
    response.status = 204;
    response.route = "preflight";
    response.headers = {{"Access-Control-Allow-Methods", kMethods},
                        {"Access-Control-Allow-Headers", kRequestHeaders},
                        {"Access-Control-Max-Age", kPreflightSeconds}};
    Mark(request, response);
    return response;
}

void CrossOrigin::Mark(const ApiRequest& request, ApiResponse& response) const {
    if (pageOrigins_.empty()) return;
    // The same address answers differently for each origin: a cache must keep them apart.
    response.headers.emplace_back("Vary", "Origin");
    if (Allowed(request))
        response.headers.emplace_back("Access-Control-Allow-Origin",
                                      std::string(request.Header("Origin")));
}

}  // namespace deflect::server
