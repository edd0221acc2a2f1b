/*
 * Sends HTTP requests to a server on this machine and hands back status and body as an ApiAnswer.
 * Requests go through Send; Register yields the Account whose token Submit and Page then present,
 * so it comes first. Submit leaves the status to its caller, while Register and Page throw on an
 * unexpected one.
 */
#include "tests/server/api_client.h"

#include <stdexcept>

namespace deflect::testing {

ApiClient::ApiClient(int port) : client_("127.0.0.1", port) {
    client_.set_read_timeout(10, 0);
}

ApiAnswer ApiClient::Send(const std::string& method, const std::string& path,
                          const std::string& token, const std::string& body,
                          const std::string& contentType) {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    // A method other than GET, PUT or DELETE goes out as POST. GET drops body and contentType.
    httplib::Result result = method == "GET"      ? client_.Get(path, headers)
                             : method == "PUT"    ? client_.Put(path, headers, body, contentType)
                             : method == "DELETE" ? client_.Delete(path, headers, body, contentType)
                                                  : client_.Post(path, headers, body, contentType);
    // Without a response the status is 0, which no HTTP answer carries, and the body holds
    // httplib's error text, so a failed status check can print the reason.
    if (!result) return {0, httplib::to_string(result.error())};
    return {result->status, result->body};
}

Account ApiClient::Register(const std::string& name) {
    const ApiAnswer answer = Post("/v1/players", "", {{"name", name}});
    if (answer.status != 201) throw std::runtime_error("no new player: " + answer.body);
    const nlohmann::json account = answer.Json();
    return {account["playerId"], account["token"]};
}

ApiAnswer ApiClient::Submit(const Account& account, int64_t score) {
    return Post(std::string("/v1/leaderboards/") + kLeaderboard + "/scores", account.token,
                {{"score", score}});
}

nlohmann::json ApiClient::Page(const Account& account, const std::string& span,
                               const std::string& start, int rows, const std::string& after) {
    std::string path = std::string("/v1/leaderboards/") + kLeaderboard + "/scores?span=" + span +
                       "&start=" + start + "&rows=" + std::to_string(rows);
    if (!after.empty()) path += "&after=" + after;
    const ApiAnswer answer = Get(path, account.token);
    if (answer.status != 200) throw std::runtime_error("no page: " + answer.body);
    return answer.Json();
}

}  // namespace deflect::testing
