/*
 * Sends the server requests it must refuse or answer with care, and checks both the answer and
 * what is left in the database. Each row of the first table is a test of its own: it sets up one
 * player with a score and a saved game, takes the database as text, sends the bad request, and
 * then compares status, error and that text. The second table runs inside a single test, against
 * two servers on one database, one that lists a page origin and one that lists none. New cases are
 * mostly new rows; the test bodies only turn a row into a request.
 */
#include <gtest/gtest.h>

#include "tests/server/server_fixture.h"

namespace deflect::testing {
namespace {

// Both strings must stay above the table: objects in one source file are initialized from top to
// bottom, and the table's rows copy these while it is built.
const std::string kScores = std::string("/v1/leaderboards/") + kLeaderboard + "/scores";
// Ends in an open parameter, so a row completes it: kPage + "0" asks for 0 rows, and kPage +
// "5&after=..." adds a further parameter.
const std::string kPage = kScores + "?span=daily&start=player&rows=";

// Rows are written as plain brace lists, so the order of the fields is the order of the table's
// columns; moving a field means rewriting the rows.
struct BadRequest {
    std::string what;
    std::string method;
    std::string path;
    std::string body;
    // How the request identifies itself, turned into a header by the test. Malformed is the one
    // kind that does not go through ApiClient.
    enum class Token { Valid, None, Unknown, Malformed, Huge } token = Token::Valid;
    int status;
    std::string error;
};

using Token = BadRequest::Token;

// GoogleTest finds this by the argument's namespace and prints a failing row by its description.
void PrintTo(const BadRequest& bad, std::ostream* out) {
    *out << bad.what;
}

const std::vector<BadRequest> kBadRequests = {
    {"no token", "POST", kScores, R"({"score": 5})", Token::None, 401, "no-token"},
    {"an unknown token", "POST", kScores, R"({"score": 5})", Token::Unknown, 401, "unknown-token"},
    {"another scheme", "GET", "/v1/saved-games", "", Token::Malformed, 401, "no-token"},
    {"a token of 4000 characters", "PUT", "/v1/saved-games/x", "y", Token::Huge, 401,
     "unknown-token"},
    {"a body of 2 MB", "POST", kScores, std::string(2 << 20, ' '), Token::Valid, 413, "too-large"},
    {"a negative score", "POST", kScores, R"({"score": -1})", Token::Valid, 400, "bad-score"},
    {"a score past the largest", "POST", kScores, R"({"score": 1000000000001})", Token::Valid, 400,
     "bad-score"},
    {"a score past 64 bits", "POST", kScores, R"({"score": 1e30})", Token::Valid, 400, "bad-score"},
    {"a score past 64 bits, written whole", "POST", kScores, R"({"score": 99999999999999999999})",
     Token::Valid, 400, "bad-score"},
    {"a fractional score", "POST", kScores, R"({"score": 1.5})", Token::Valid, 400, "bad-score"},
    {"a score as text", "POST", kScores, R"({"score": "5"})", Token::Valid, 400, "bad-score"},
    {"no score", "POST", kScores, R"({})", Token::Valid, 400, "bad-score"},
    {"a body that is not JSON", "POST", kScores, "score=5", Token::Valid, 400, "bad-body"},
    {"an unknown leaderboard", "POST", "/v1/leaderboards/CgkIkP3v4dQLEAIQZZ/scores",
     R"({"score": 5})", Token::Valid, 404, "unknown-leaderboard"},
    {"a leaderboard id with quotes", "GET", "/v1/leaderboards/x'%20OR%20'1'='1/scores?span=daily",
     "", Token::Valid, 404, "unknown-leaderboard"},
    {"a page of 0 rows", "GET", kPage + "0", "", Token::Valid, 400, "bad-rows"},
    {"a page of 10000 rows", "GET", kPage + "10000", "", Token::Valid, 400, "bad-rows"},
    {"a page of no number", "GET", kPage + "ten", "", Token::Valid, 400, "bad-rows"},
    {"an unknown span", "GET", kScores + "?span=yearly", "", Token::Valid, 400, "bad-span"},
    {"an unknown start", "GET", kScores + "?start=middle", "", Token::Valid, 400, "bad-start"},
    {"a read position with SQL", "GET", kPage + "5&after=0/1;DROP%20TABLE%20players", "",
     Token::Valid, 400, "bad-after"},
    {"a name with quotes", "POST", "/v1/players", R"({"name": "Mi\"na'); --"})", Token::None, 400,
     "bad-name"},
    {"a name with a control character", "POST", "/v1/players", R"({"name": "Mi\u0007na"})",
     Token::None, 400, "bad-name"},
    {"a name across two lines", "POST", "/v1/players", R"({"name": "Mi\nna"})", Token::None, 400,
     "bad-name"},
    {"a name of 33 bytes", "POST", "/v1/players", R"({"name": ")" + std::string(33, 'm') + "\"}",
     Token::None, 400, "bad-name"},
    {"an empty name", "POST", "/v1/players", R"({"name": ""})", Token::None, 400, "bad-name"},
    {"a name that is a number", "POST", "/v1/players", R"({"name": 7})", Token::None, 400,
     "bad-name"},
    {"a name of zero-width spaces", "POST", "/v1/players", R"({"name": "\u200b\u200b\u200b"})",
     Token::None, 400, "bad-name"},
    {"a name with a right-to-left override", "POST", "/v1/players", R"({"name": "\u202enimda"})",
     Token::None, 400, "bad-name"},
    {"a saved game named with quotes", "PUT", "/v1/saved-games/a'b", "x", Token::Valid, 400,
     "bad-name"},
    {"a saved game named with a control character", "PUT", "/v1/saved-games/a%01b", "x",
     Token::Valid, 400, "bad-name"},
    {"a saved game named like a folder", "GET", "/v1/saved-games/..", "", Token::Valid, 400,
     "bad-name"},
    {"a saved-game name of 65 characters", "PUT", "/v1/saved-games/" + std::string(65, 'n'), "x",
     Token::Valid, 400, "bad-name"},
    {"no steps", "POST", std::string("/v1/achievements/") + kAchievement + "/increment",
     R"({"steps": 0})", Token::Valid, 400, "bad-steps"},
    {"too many steps", "POST", std::string("/v1/achievements/") + kAchievement + "/increment",
     R"({"steps": 10001})", Token::Valid, 400, "bad-steps"},
    {"an unknown achievement", "POST", "/v1/achievements/CgkIkP3v4dQLEAIQZZ/unlock", "{}",
     Token::Valid, 404, "unknown-achievement"},
    {"an unknown route", "GET", "/v1/players/all", "", Token::Valid, 404, "no-such-route"},
};

class BadRequestsTest : public ServerTest, public ::testing::WithParamInterface<BadRequest> {
protected:
    // Every row of every table, in one text.
    std::string Everything() const {
        // Casting a whole row to text takes in all its columns, including ones added later. The
        // sort is needed because PostgreSQL promises no row order without it, and coalesce turns
        // the NULL that string_agg gives for an empty table into ''.
        std::string all;
        for (const char* table :
             {"players", "best_scores", "score_counts", "achievements", "saved_games"})
            all += Query<std::string>(
                       std::string(
                           "SELECT coalesce(string_agg(t::text, '|' ORDER BY t::text), '') FROM ") +
                       table + " t") +
                   "\n";
        return all;
    }
};

TEST_P(BadRequestsTest, GetsAClearErrorAndChangesNothing) {
    const BadRequest& bad = GetParam();
    const Account account = client().Register("Mina");
    AgeAccounts();
    ASSERT_EQ(client().Submit(account, 300).status, 200);
    ASSERT_EQ(client().Send("PUT", "/v1/saved-games/x", account.token, "saved").status, 200);
    // Taken after the setup, whose own writes are wanted, and before the request. The score and
    // the saved game are there so that a request wrongly carried out has something to overwrite.
    const std::string before = Everything();

    std::string token;
    switch (bad.token) {
        case Token::Valid:
            token = account.token;
            break;
        case Token::None:
            break;
        case Token::Unknown:
            token = std::string(43, 'A');
            break;
        case Token::Huge:
            token = std::string(4000, 'A');
            break;
        // The token stays empty as for None, but is not used: the branch below builds its own
        // header.
        case Token::Malformed:
            break;
    }
    ApiAnswer answer;
    // ApiClient sends bearer tokens, so another scheme needs a plain client. The token itself is
    // the account's valid one, which leaves the scheme as the only reason for a 401. This branch
    // sends a GET without a body whatever the row says, so Malformed rows have to be GET rows.
    if (bad.token == Token::Malformed) {
        httplib::Client raw("127.0.0.1", server_->Port());
        const auto result = raw.Get(bad.path, {{"Authorization", "Basic " + account.token}});
        // Without an answer the result holds no response, and reading it on the next line would be
        // undefined.
        ASSERT_TRUE(result);
        answer = {result->status, result->body};
    } else {
        answer = client().Send(bad.method, bad.path, token, bad.body);
    }
    EXPECT_EQ(answer.status, bad.status) << answer.body;
    // A key missing from the answer's object reads as null, so this and the next check then fail
    // as ordinary comparisons.
    EXPECT_EQ(answer.Json()["error"], bad.error) << answer.body;
    EXPECT_TRUE(answer.Json()["message"].is_string()) << answer.body;
    EXPECT_EQ(Everything(), before);
}

// GoogleTest wants unique names of letters, digits and underscores. "a body of 2 MB" becomes
// "abodyof2MB", so two descriptions that differ only in spaces or punctuation would clash.
INSTANTIATE_TEST_SUITE_P(Table, BadRequestsTest, ::testing::ValuesIn(kBadRequests),
                         [](const ::testing::TestParamInfo<BadRequest>& info) {
                             std::string name;
                             for (const char c : info.param.what)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

// Pages served from another origin than the server's: only a listed origin is named in the
// answers and has its preflight answered; any other origin, or none, gets no CORS headers (the
// browser then keeps the answer from the page), and the token checks stand either way.
constexpr const char* kPageOrigin = "http://127.0.0.1:8000";

struct CrossOriginCase {
    std::string what;
    bool listed;  // the server's page_origins holds kPageOrigin
    std::string method;
    std::string origin;  // empty: no Origin header
    // Whether the account's bearer token is sent. The preflight rows have none, as browsers send
    // preflights without credentials.
    bool token;
    int status;
    bool named;  // answered with Access-Control-Allow-Origin: the request's origin
};

// The port is part of an origin, so 8001 is another origin than 8000. The 401 row still expects
// the origin named, since otherwise the page could not read the error. A preflight that is not
// answered as one ends as a 404.
const std::vector<CrossOriginCase> kCrossOrigin = {
    {"the listed origin", true, "GET", kPageOrigin, true, 200, true},
    {"the listed origin without a token", true, "GET", kPageOrigin, false, 401, true},
    {"another origin", true, "GET", "http://127.0.0.1:8001", true, 200, false},
    {"no origin", true, "GET", "", true, 200, false},
    {"the listed origin's preflight", true, "OPTIONS", kPageOrigin, false, 204, true},
    {"another origin's preflight", true, "OPTIONS", "https://example.org", false, 404, false},
    {"an origin, none listed", false, "GET", kPageOrigin, true, 200, false},
    {"a preflight, none listed", false, "OPTIONS", kPageOrigin, false, 404, false},
};

class CrossOriginTest : public ServerTest {
protected:
    std::string ExtraConfig() const override {
        return std::string("page_origins = [\"") + kPageOrigin + "\"]";
    }
};

TEST_F(CrossOriginTest, OnlyAListedPageOriginIsNamedAndHasItsPreflightAnswered) {
    const Account account = client().Register("Mina");
    // Shares the database and the key file with the fixture's server, so the token from the
    // registration above is good at both; the empty fourth field leaves out page_origins.
    ServerProcess unlisted({cluster_->Connection(), {}, server_->KeyFile(), {}, 0});
    for (const CrossOriginCase& row : kCrossOrigin) {
        SCOPED_TRACE(row.what);
        httplib::Client raw("127.0.0.1", row.listed ? server_->Port() : unlisted.Port());
        httplib::Headers headers;
        if (!row.origin.empty()) headers.emplace("Origin", row.origin);
        if (row.token) headers.emplace("Authorization", "Bearer " + account.token);
        if (row.method == "OPTIONS") {
            // What a browser would ask before a PUT with a token and a content type.
            headers.emplace("Access-Control-Request-Method", "PUT");
            headers.emplace("Access-Control-Request-Headers", "authorization,content-type");
        }
        const auto answer = row.method == "OPTIONS" ? raw.Options("/v1/saved-games/x", headers)
                                                    : raw.Get("/v1/saved-games", headers);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, row.status) << answer->body;
        // A missing header reads as "", so an empty expectation means that no origin is named. A
        // named one must be the request's own origin, not a wildcard.
        EXPECT_EQ(answer->get_header_value("Access-Control-Allow-Origin"),
                  row.named ? row.origin : "");
        // A cache keeps each origin's answer apart wherever origins are listed.
        EXPECT_EQ(answer->get_header_value("Vary"), row.listed ? "Origin" : "");
        // The remaining headers belong to an answered preflight alone; a plain GET from the listed
        // origin must come without them.
        const bool preflight = row.named && row.method == "OPTIONS";
        for (const char* method : {"GET", "POST", "PUT", "DELETE"})
            EXPECT_EQ(answer->get_header_value("Access-Control-Allow-Methods").find(method) !=
                          std::string::npos,
                      preflight)
                << method;
        EXPECT_EQ(answer->get_header_value("Access-Control-Allow-Headers"),
                  preflight ? "Authorization, Content-Type" : "");
        EXPECT_EQ(answer->has_header("Access-Control-Max-Age"), preflight);
    }
}

}  // namespace
}  // namespace deflect::testing
