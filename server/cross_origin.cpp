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

bool CrossOrigin::Allowed(const httplib::Request& request) const {
    return pageOrigins_.contains(request.get_header_value("Origin"));
}

void CrossOrigin::Install(httplib::Server& server) const {
    if (pageOrigins_.empty()) return;
    using Req = const httplib::Request&;
    using Res = httplib::Response&;
    server.set_pre_routing_handler([this](Req request, Res response) {
        if (request.method != "OPTIONS" || !Allowed(request))
            return httplib::Server::HandlerResponse::Unhandled;
        response.status = 204;
        response.set_header("Access-Control-Allow-Methods", kMethods);
        response.set_header("Access-Control-Allow-Headers", kRequestHeaders);
        response.set_header("Access-Control-Max-Age", kPreflightSeconds);
        return httplib::Server::HandlerResponse::Handled;
    });
    server.set_post_routing_handler([this](Req request, Res response) {
        // The same address answers differently for each origin: a cache must keep them apart.
        response.set_header("Vary", "Origin");
        if (Allowed(request))
            response.set_header("Access-Control-Allow-Origin", request.get_header_value("Origin"));
    });
}

}  // namespace deflect::server
