/*
 * Runs the HTTP client against a small local server to check what is sent, how answers come back
 * and what shutdown does with requests in flight. The client puts its answers in a FrameQueue, and
 * a callback runs only when the test calls Deliver, on the test's own thread. That is why the
 * callbacks can set plain local variables without locking.
 */
#include "platform/http/curl_http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "platform/services/form_encoding.h"
#include "platform/services/frame_queue.h"
#include "tests/support/http_test_server.h"

namespace deflect {
namespace {

using namespace std::chrono_literals;
using testing::HttpTestServer;
using Clock = std::chrono::steady_clock;

// Keeps the test of a server that never answers quick.
constexpr auto kShortTimeout = 300ms;
// Far more than any of these requests needs; a bound, not a speed goal.
constexpr auto kGenerous = kShortTimeout + 2s;

HttpRequest FormPost(std::string url, const FormFields& fields) {
    return {"POST", std::move(url), kFormContentType, FormBody(fields), {}};
}

// Delivers answers as frames would until the result arrives or the bound passes.
std::optional<HttpResult> AwaitResult(FrameQueue& answers,
                                      const std::optional<HttpResult>& result) {
    // `result` refers to the caller's variable, which the callback fills in during Deliver, so the
    // loop sees it change. If the bound passes first, the returned optional is empty and the
    // caller's assertion fails.
    const auto end = Clock::now() + kGenerous;
    while (!result && Clock::now() < end) {
        answers.Deliver();
        std::this_thread::sleep_for(2ms);
    }
    return result;
}

TEST(CurlHttpClientTest, PostsTheFormAsGivenAndAnswersOnTheFrameThread) {
    HttpTestServer server;
    FrameQueue answers;
    CurlHttpClient client(answers, kShortTimeout);
    std::optional<HttpResult> result;
    std::thread::id answeredOn;
    client.Send(FormPost(server.Url("/exec"), {{"comColumn", "2"}, {"comRow", "a b&c=d/é"}}),
                [&](const HttpResult& given) {
                    result = given;
                    answeredOn = std::this_thread::get_id();
                });
    ASSERT_TRUE(AwaitResult(answers, result));
    EXPECT_TRUE(result->completed);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
    EXPECT_EQ(client.InFlight(), 0);

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/exec");
    EXPECT_EQ(requests[0].headers.at("content-type"), "application/x-www-form-urlencoded");
    // A space becomes "+", the characters with a meaning in forms are percent-encoded, and "é"
    // becomes the two bytes of its UTF-8 form, %C3%A9.
    EXPECT_EQ(requests[0].body, "comColumn=2&comRow=a+b%26c%3Dd%2F%C3%A9");
}

TEST(CurlHttpClientTest, OtherMethodsCarryTheirBodyAndHeadersAndKeepTheAnswer) {
    HttpTestServer server;
    FrameQueue answers;
    CurlHttpClient client(answers, kShortTimeout);
    for (const std::string method : {"PUT", "GET", "DELETE"}) {
        std::optional<HttpResult> result;
        HttpRequest request{method, server.Url("/saved/a"), "application/octet-stream",
                            method == "PUT" ? "\x01bytes" : "", {{"Authorization", "Bearer t"}}};
        client.Send(std::move(request), [&](const HttpResult& given) { result = given; });
        ASSERT_TRUE(AwaitResult(answers, result)) << method;
        EXPECT_EQ(result->body, "OK") << method;
        // The server keeps the requests of all three rounds, so the last one belongs to this
        // round.
        const testing::RecordedRequest sent = server.Requests().back();
        EXPECT_EQ(sent.method, method);
        EXPECT_EQ(sent.headers.at("authorization"), "Bearer t");
        EXPECT_EQ(sent.body, method == "PUT" ? "\x01bytes" : "") << method;
    }
}

TEST(CurlHttpClientTest, RequestsInFlightTogetherEachAnswerOnce) {
    HttpTestServer server;
    FrameQueue answers;
    CurlHttpClient client(answers, kShortTimeout);
    int answered = 0;
    for (int i = 0; i < 3; ++i)
        client.Send(FormPost(server.Url(), {{"n", std::to_string(i)}}),
                    [&](const HttpResult&) { ++answered; });
    ASSERT_TRUE(server.WaitForRequests(3, kGenerous));
    // Waits for the transfers to end without delivering anything, so that all three answers are
    // queued before the first Deliver.
    const auto end = Clock::now() + kGenerous;
    while (client.InFlight() > 0 && Clock::now() < end) std::this_thread::sleep_for(2ms);
    answers.Deliver();
    // A second delivery would push the count past 3 if an answer had been left in the queue to run
    // again.
    answers.Deliver();
    EXPECT_EQ(answered, 3);
}

TEST(CurlHttpClientTest, NothingListeningEndsAsAFailure) {
    FrameQueue answers;
    CurlHttpClient client(answers, kShortTimeout);
    std::optional<HttpResult> result;
    // Nothing listens on this port, so the connection itself fails: there is no status to look at,
    // only `completed` being false and an error text.
    client.Send(FormPost("http://127.0.0.1:" + std::to_string(testing::UnusedPort()) + "/", {}),
                [&](const HttpResult& given) { result = given; });
    ASSERT_TRUE(AwaitResult(answers, result));
    EXPECT_FALSE(result->completed);
    EXPECT_FALSE(result->error.empty());
}

TEST(CurlHttpClientTest, AServerThatNeverAnswersTimesOut) {
    HttpTestServer server(HttpTestServer::Mode::NeverAnswer);
    FrameQueue answers;
    CurlHttpClient client(answers, kShortTimeout);
    std::optional<HttpResult> result;
    client.Send(FormPost(server.Url(), {{"comColumn", "7"}}),
                [&](const HttpResult& given) { result = given; });
    ASSERT_TRUE(AwaitResult(answers, result));
    EXPECT_FALSE(result->completed);
    // The request did arrive, and only once: a timeout is not followed by another try.
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(CurlHttpClientTest, ShutdownLetsARequestInFlightFinish) {
    HttpTestServer server;
    FrameQueue answers;
    CurlHttpClient client(answers, kShortTimeout);
    bool answered = false;
    client.Send(FormPost(server.Url(), {{"comColumn", "5"}}),
                [&](const HttpResult& result) { answered = result.completed; });
    // The return value counts the requests that were given up, so 0 means this one finished within
    // the default grace.
    EXPECT_EQ(client.Shutdown(), 0);
    EXPECT_EQ(server.Requests().size(), 1u);
    // The answer was queued during shutdown and still reaches its callback afterwards.
    answers.Deliver();
    EXPECT_TRUE(answered);
}

TEST(CurlHttpClientTest, ShutdownDropsWhatStillHangsWhenItsGraceIsOver) {
    HttpTestServer server(HttpTestServer::Mode::NeverAnswer);
    FrameQueue answers;
    // The request's own timeout is far longer than the grace below, so only the shutdown can end
    // it within the time allowed.
    CurlHttpClient client(answers, 10s);
    bool answered = false;
    client.Send(FormPost(server.Url(), {}), [&](const HttpResult&) { answered = true; });
    // Makes sure that the request has reached the server; otherwise the shutdown might find
    // nothing hanging.
    ASSERT_TRUE(server.WaitForRequests(1, kGenerous));
    const auto started = Clock::now();
    EXPECT_EQ(client.Shutdown(100ms), 1);
    EXPECT_LT(Clock::now() - started, 100ms + 2s);
    answers.Deliver();
    // A dropped request gets no callback at all, not even one reporting failure.
    EXPECT_FALSE(answered);
    EXPECT_EQ(client.InFlight(), 0);
}

TEST(CurlHttpClientTest, AfterShutdownNothingIsSent) {
    HttpTestServer server;
    FrameQueue answers;
    CurlHttpClient client(answers, kShortTimeout);
    client.Shutdown();
    client.Send(FormPost(server.Url(), {}), {});
    // Has to wait out its 200 ms, as the absence of a request can only be shown by giving it time
    // to arrive.
    EXPECT_FALSE(server.WaitForRequests(1, 200ms));
    EXPECT_EQ(client.InFlight(), 0);
}

}  // namespace
}  // namespace deflect
