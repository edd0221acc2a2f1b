// What an operator runs the server with: a reload by SIGHUP, the access log, the metrics, the
// version, and an error log that a long outage does not flood.

#include <functional>
#include <regex>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/server/raw_connection.h"
#include "tests/server/server_fixture.h"
#include "tests/support/dump_reading.h"
#include "tests/support/run_deflect.h"

namespace deflect::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The same text goes into the request's Origin header and the page_origins setting, so the tests
// can expect it back exactly as written.
constexpr const char* kOrigin = "http://127.0.0.1:8000";

using namespace std::chrono_literals;

// A request's line is logged once its answer is sent: the client may see the answer first.
std::string WaitForText(const std::function<std::string()>& read, const std::string& part) {
    // Reads once before any sleep, so text that is already there returns at once. When 20 seconds
    // run out the last text read is returned without a failure; the caller's own expectation then
    // fails and shows what was there.
    std::string text = read();
    for (const auto end = std::chrono::steady_clock::now() + 20s;
         text.find(part) == std::string::npos && std::chrono::steady_clock::now() < end;
         text = read())
        std::this_thread::sleep_for(5ms);
    return text;
}

// The search moves on by one character after a match, not by the length of `part`, so overlapping
// matches count too: "aa" occurs twice in "aaa".
size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// One connection is opened before the first reload and carries all three requests. An answer on it
// after a reload therefore shows both the configuration now in force and that the reload left the
// connection open.
TEST_F(ServerTest, SighupReloadsTheConfigurationAndKeepsTheConnectionsOpen) {
    const std::string request = std::string("GET /v1/health HTTP/1.1\r\nHost: 127.0.0.1\r\n") +
                                "Origin: " + kOrigin + "\r\n\r\n";
    RawConnection kept(server_->Port());
    kept.Send(request);
    EXPECT_THAT(kept.Read().head, Not(HasSubstr("Access-Control-Allow-Origin")));

    // Starting from the running server's own settings changes extraConfig alone, so a different
    // answer can come from nothing but the new page_origins line.
    ServerProcess::Options options = server_->Settings();
    options.extraConfig = std::string("page_origins = [\"") + kOrigin + "\"]";
    ASSERT_TRUE(server_->Reload(options)) << server_->Log();
    kept.Send(request);
    EXPECT_THAT(kept.Read().head,
                HasSubstr(std::string("Access-Control-Allow-Origin: ") + kOrigin));

    // A configuration that cannot be used leaves the one in force, and says why.
    options.extraConfig = "page_origins = [\"*\"]";
    // Reload reports the refusal as false. The request after it must still get the origin allowed
    // by the previous reload, which shows that the refused file was not applied in part.
    EXPECT_FALSE(server_->Reload(options));
    EXPECT_THAT(server_->Log(), HasSubstr("page_origins: '*' is not an origin"));
    kept.Send(request);
    EXPECT_THAT(kept.Read().head,
                HasSubstr(std::string("Access-Control-Allow-Origin: ") + kOrigin));
}

// Renaming a file does not disturb a process that has it open: the server goes on writing to
// access.log.1 until the reload opens access.log by its path again. The steps must therefore run
// as rename, request, reload, request.
TEST_F(ServerTest, TheAccessLogFileIsOpenedAgainOnAReloadForItsRotation) {
    const ScratchDir folder;
    const std::filesystem::path log = folder / "access.log";
    ServerProcess::Options options = server_->Settings();
    options.extraConfig = "access_log = \"" + log.string() + "\"";
    ASSERT_TRUE(server_->Reload(options)) << server_->Log();
    // Makes a reader for WaitForText, which calls it again on each round. The path is captured by
    // value, so the reader does not depend on the temporary path passed in.
    const auto text = [](const std::filesystem::path& file) {
        return [file] { return ReadText(file); };
    };
    ASSERT_EQ(client().Get("/v1/health", "").status, 200);
    WaitForText(text(log), "route=/v1/health");
    std::filesystem::rename(log, folder / "access.log.1");
    // The empty token is enough here: a refused request is logged as well, with its status 401.
    ASSERT_EQ(client().Get("/v1/saved-games", "").status, 401);
    // This line has to be in the renamed file before the reload. If it were written afterwards it
    // would go to the new access.log, and the check of `rotated` below would miss it.
    WaitForText(text(folder / "access.log.1"), "route=/v1/saved-games");
    ASSERT_TRUE(server_->Reload(options)) << server_->Log();
    ASSERT_EQ(client().Get("/v1/achievements", "").status, 401);
    // Never the path asked for: no saved game's name.
    ASSERT_EQ(client().Get("/v1/saved-games/SecretName", "").status, 401);

    const std::string fresh = WaitForText(text(log), "route=/v1/saved-games/{name}");
    EXPECT_THAT(fresh, HasSubstr("status=401 method=GET route=/v1/achievements"));
    EXPECT_THAT(fresh, HasSubstr("status=401 method=GET route=/v1/saved-games/{name}"));
    EXPECT_THAT(fresh, Not(HasSubstr("route=/v1/health")));
    EXPECT_THAT(fresh, Not(HasSubstr("SecretName")));
    const std::string rotated = ReadText(folder / "access.log.1");
    EXPECT_THAT(rotated, HasSubstr("status=200 method=GET route=/v1/health"));
    // The space at the end closes the route, so a line for /v1/saved-games/{name} cannot match in
    // its place.
    EXPECT_THAT(rotated, HasSubstr("status=401 method=GET route=/v1/saved-games "));
}

// The test's requests all go through one client, whose kept connection is the single open one
// expected below. Reading /metrics does not disturb the expected counts, since they belong to
// other routes.
TEST_F(ServerTest, MetricsCountRequestsByRouteAndStatusAndShowTheConnections) {
    for (int i = 0; i < 3; ++i) ASSERT_EQ(client().Get("/v1/health", "").status, 200);
    ASSERT_EQ(client().Get("/v1/nothing", "").status, 404);
    // Fetches the metrics anew until the 404, the last request made, has been counted. An unknown
    // path is counted under the route "-", not under its own text.
    const std::string body =
        WaitForText([this] { return client().Get("/metrics", "").body; },
                    "deflect_requests_total{method=\"GET\",route=\"-\",status=\"404\"} 1");
    // The "+Inf" bucket of a histogram holds all observations, so it must equal the count: 3 for
    // the three health requests.
    for (const char* line : {
             "# TYPE deflect_requests_total counter",
             "deflect_requests_total{method=\"GET\",route=\"/v1/health\",status=\"200\"} 3",
             "deflect_requests_total{method=\"GET\",route=\"-\",status=\"404\"} 1",
             "# TYPE deflect_request_seconds histogram",
             "deflect_request_seconds_bucket{method=\"GET\",route=\"/v1/health\",le=\"+Inf\"} 3",
             "deflect_request_seconds_count{method=\"GET\",route=\"/v1/health\"} 3",
             "deflect_connections_open 1",
             "deflect_database_connections{pool=\"primary\",state=\"idle\"} 1",
             "deflect_workers{queue=\"reads\"} 8",
             "deflect_workers{queue=\"writes\"} 8",
         })
        EXPECT_THAT(body, HasSubstr(line));
}

// The pattern fixes the wording but leaves the digits open, so a new release or a new migration
// does not break the test.
TEST(ServerVersion, SaysTheVersionAndTheSchemaItServes) {
    const auto [status, output] = RunServerCommand({"--version"});
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(std::regex_search(
        output, std::regex(R"(^deflect-server \d+\.\d+\.\d+ \(schema version \d+\)\n$)")))
        << output;
}

// The account is registered while the database is still up, as the sign-ins need its token. The 40
// requests are all answered 503; a line for each would give 40, while the test accepts 1 to 9.
TEST_F(ServerTest, AnOutageWritesAFewTimeStampedLinesNotOneARequest) {
    const Account account = client().Register();
    cluster_->Stop();
    constexpr int kRequests = 40;
    for (int i = 0; i < kRequests; ++i)
        ASSERT_EQ(client().Post("/v1/sign-in", account.token, {}).status, 503);
    cluster_->Start();
    const std::string log = server_->Log();
    const size_t lines = Occurrences(log, "event=database-unavailable");
    EXPECT_GE(lines, 1u);
    EXPECT_LT(lines, 10u);
    // Checks the form of a line as well: UTC time with three decimals, then level, event and a
    // quoted message, in that order.
    EXPECT_TRUE(std::regex_search(
        log, std::regex(R"(time=\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z level=error )"
                        R"(event=database-unavailable msg=")")))
        << log;
}

}  // namespace
}  // namespace deflect::testing
