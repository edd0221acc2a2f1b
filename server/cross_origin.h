#pragma once
// Lets a page of another origin than the server's reach it. The game sends a bearer token and
// JSON, so a browser first asks with an OPTIONS request (a preflight) and then reads an answer
// only when it names the page's origin. Only the configured origins are named, each as the
// browser sent it; with none configured the server adds nothing, and a page then reaches it only
// from the server's own origin (through the reverse proxy).

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "server/api_message.h"

namespace deflect::server {

class CrossOrigin {
public:
    explicit CrossOrigin(std::set<std::string, std::less<>> pageOrigins);

    // The answer to a listed origin's preflight; nothing for any other request.
    std::optional<ApiResponse> Preflight(const ApiRequest& request) const;
    // Names the request's origin in its answer when it is listed.
    void Mark(const ApiRequest& request, ApiResponse& response) const;

private:
    bool Allowed(const ApiRequest& request) const;

    const std::set<std::string, std::less<>> pageOrigins_;
};

}  // namespace deflect::server
