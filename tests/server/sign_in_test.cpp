#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/server/server_fixture.h"

namespace deflect::testing {
namespace {

using ::testing::HasSubstr;

TEST_F(ServerTest, AFirstSignInGivesAnIdAndATokenThatSignsInAgainAndIsNotStored) {
    const ApiAnswer made = client().Post("/v1/players", "", {{"name", "Mina"}});
    ASSERT_EQ(made.status, 201) << made.body;
    // The id and token are taken from the raw answer rather than from Register(), so the 201
    // status and the chosen name can be checked too.
    const Account account{made.Json()["playerId"], made.Json()["token"]};
    EXPECT_EQ(account.token.size(), 43u);

    const ApiAnswer again = client().Post("/v1/sign-in", account.token, nlohmann::json::object());
    ASSERT_EQ(again.status, 200) << again.body;
    EXPECT_EQ(again.Json()["playerId"], account.id);
    EXPECT_EQ(again.Json()["name"], "Mina");

    // Only a 32-byte keyed hash is kept: neither the token nor its plain hash is in the row.
    EXPECT_EQ(Query<int>("SELECT octet_length(token_hash) FROM players"), 32);
    // convert_to turns the token into bytes so that it can be compared with the binary token_hash
    // column. The count covers rows that contain the token anywhere or equal its unkeyed SHA-256.
    EXPECT_EQ(
        Query<int>("SELECT count(*) FROM players WHERE position(convert_to('" + account.token +
                   "', 'UTF8') IN token_hash) > 0 OR token_hash = "
                   "sha256(convert_to('" +
                   account.token + "', 'UTF8'))"),
        0);
}

TEST_F(ServerTest, EachFirstSignInIsANewPlayer) {
    const Account first = client().Register();
    const Account second = client().Register();
    EXPECT_NE(first.id, second.id);
    EXPECT_NE(first.token, second.token);
}

TEST_F(ServerTest, AnotherServerKeyDoesNotKnowTheTokens) {
    const Account account = client().Register();
    // Both servers share one database, so the player's row is there for each and only the key
    // differs. The third option is the key file: left empty here, the first server's own for the
    // twin below.
    ServerProcess other({cluster_->Connection(), {}, {}, {}, 0});
    ApiClient otherClient(other.Port());
    const ApiAnswer answer = otherClient.Post("/v1/sign-in", account.token, {});
    EXPECT_EQ(answer.status, 401);
    // With the same key file, a second server signs the player in.
    ServerProcess twin({cluster_->Connection(), {}, server_->KeyFile(), {}, 0});
    EXPECT_EQ(ApiClient(twin.Port()).Post("/v1/sign-in", account.token, {}).status, 200);
}

class SignUpLimitTest : public ServerTest {
    std::string ExtraConfig() const override {
        return "client_address_header = \"X-Real-IP\"\n[limits]\nsign_ups_per_minute = 3\n";
    }
};

TEST_F(SignUpLimitTest, OneAddressMakesNoMoreNewPlayersAMinuteThanItsLimit) {
    httplib::Client raw("127.0.0.1", server_->Port());
    const auto signUp = [&raw](const std::string& address) {
        httplib::Headers headers;
        if (!address.empty()) headers.emplace("X-Real-IP", address);
        const auto answer = raw.Post("/v1/players", headers, "{}", "application/json");
        return answer ? answer->status : 0;
    };
    for (int i = 0; i < 3; ++i) EXPECT_EQ(signUp("203.0.113.7"), 201);
    EXPECT_EQ(signUp("203.0.113.7"), 429);
    // Another address, as the proxy names it, has its own count; so has the proxy itself.
    EXPECT_EQ(signUp("198.51.100.2"), 201);
    EXPECT_EQ(signUp(""), 201);
    EXPECT_EQ(Query<int>("SELECT count(*) FROM players"), 5);
    // A new minute starts the count again.
    Execute("UPDATE sign_ups SET window_start = now() - interval '61 seconds'");
    EXPECT_EQ(signUp("203.0.113.7"), 201);
}

}  // namespace
}  // namespace deflect::testing
