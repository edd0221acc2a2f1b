#pragma once
// A test's HTTP client of deflect-server: JSON in and out, a bearer token when given.

#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace deflect::testing {

struct ApiAnswer {
    int status = 0;
    std::string body;
    nlohmann::json Json() const { return nlohmann::json::parse(body, nullptr, false); }
};

struct Account {
    std::string id;
    std::string token;
};

class ApiClient {
public:
    explicit ApiClient(int port);

    ApiAnswer Send(const std::string& method, const std::string& path, const std::string& token,
                   const std::string& body = {},
                   const std::string& contentType = "application/json");
    ApiAnswer Get(const std::string& path, const std::string& token) {
        return Send("GET", path, token);
    }
    ApiAnswer Post(const std::string& path, const std::string& token, const nlohmann::json& body) {
        return Send("POST", path, token, body.dump());
    }

    // A new player; throws when the server does not make one.
    Account Register(const std::string& name = "Player");
    ApiAnswer Submit(const Account& account, int64_t score);
    // A page of the survival leaderboard.
    nlohmann::json Page(const Account& account, const std::string& span, const std::string& start,
                        int rows, const std::string& after = {});

private:
    httplib::Client client_;
};

// The leaderboard and one achievement the server knows by default.
inline constexpr const char* kLeaderboard = "CgkIkP3v4dQLEAIQBw";
inline constexpr const char* kAchievement = "CgkIkP3v4dQLEAIQBQ";

}  // namespace deflect::testing
