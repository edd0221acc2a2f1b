// The server's own defences, with no proxy in front: connections that hold nothing while idle,
// and limits on slow, huge and endless requests and on the connections one address may open.

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/server/raw_connection.h"
#include "tests/support/postgres_cluster.h"
#include "tests/support/server_process.h"

namespace deflect::testing {
namespace {

using namespace std::chrono_literals;

// Fewer threads than the connections the tests open, as in the stalls these tests guard against.
constexpr int kThreads = 2;

class ConnectionLimitsTest : public ::testing::Test {
protected:
    void Serve(const std::string& extraConfig) {
        server_ = std::make_unique<ServerProcess>(
            ServerProcess::Options{cluster_.Connection(), {}, {}, extraConfig, 0, true, kThreads});
    }
    int Port() const { return server_->Port(); }
    // A health request on a fresh connection.
    int Health() {
        RawConnection connection(Port());
        connection.Send(kHealthRequest);
        return connection.Read().status;
    }
    // Connections that were each answered once and are kept alive.
    std::vector<RawConnection> Answered(int count) {
        std::vector<RawConnection> connections;
        for (int i = 0; i < count; ++i) {
            connections.emplace_back(Port());
            connections.back().Send(kHealthRequest);
            EXPECT_EQ(connections.back().Read().status, 200);
        }
        return connections;
    }

    PostgresCluster cluster_;
    std::unique_ptr<ServerProcess> server_;
};

TEST_F(ConnectionLimitsTest, IdleKeptAliveConnectionsKeepNoOtherClientWaiting) {
    Serve("");
    std::vector<RawConnection> idle = Answered(4 * kThreads);
    EXPECT_EQ(Health(), 200);
    // Answered while every idle connection is still open, and each is still served.
    for (RawConnection& connection : idle) {
        EXPECT_FALSE(connection.Closed());
        connection.Send(kHealthRequest);
        EXPECT_EQ(connection.Read().status, 200);
    }
}

TEST_F(ConnectionLimitsTest, HeadersSentSlowlyAreCutAtTheirTimeLimitAndStopNobodyMeanwhile) {
    Serve("[limits]\nheader_seconds = 1\n");
    std::vector<RawConnection> slow;
    for (int i = 0; i < 8 * kThreads; ++i) {
        slow.emplace_back(Port());
        slow.back().Send("GET /v1/health HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ");
    }
    // One more byte of the header on each, over and over, until the server closes them.
    std::atomic<int> closed = 0;
    std::thread trickle([&] {
        std::vector<bool> done(slow.size());
        const auto end = std::chrono::steady_clock::now() + 30s;
        while (closed < static_cast<int>(slow.size()) && std::chrono::steady_clock::now() < end) {
            for (size_t i = 0; i < slow.size(); ++i)
                if (!done[i] && (slow[i].Closed() || !slow[i].Send("a"))) {
                    done[i] = true;
                    ++closed;
                }
            std::this_thread::sleep_for(50ms);
        }
    });
    EXPECT_EQ(Health(), 200);
    trickle.join();
    EXPECT_EQ(closed, static_cast<int>(slow.size()));
}

TEST_F(ConnectionLimitsTest, AHugeAnnouncedBodyIsRefusedBeforeItIsSent) {
    // A server waiting for the body would wait far longer than the reads below.
    Serve("[limits]\nbody_seconds = 300\n");
    std::vector<RawConnection> huge;
    for (int i = 0; i < 8 * kThreads; ++i) {
        huge.emplace_back(Port());
        huge.back().Send(
            "POST /v1/players HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
            "Content-Length: 1000000000\r\n\r\n");
    }
    for (RawConnection& connection : huge) {
        const RawAnswer answer = connection.Read();
        ASSERT_EQ(answer.status, 413);
        EXPECT_NE(answer.body.find("\"too-large\""), std::string::npos) << answer.body;
        EXPECT_TRUE(connection.WaitClosed());
    }
    EXPECT_EQ(Health(), 200);
}

struct Flood {
    std::string what;
    std::string line;  // one header line, sent `count` times
    int count;
    int connections;
};

void PrintTo(const Flood& flood, std::ostream* out) {
    *out << flood.what;
}

class HeaderFloodTest : public ConnectionLimitsTest, public ::testing::WithParamInterface<Flood> {};

TEST_P(HeaderFloodTest, IsRefusedAsTooLargeAndTheServerServesOn) {
    Serve("");
    const Flood& flood = GetParam();
    std::vector<RawConnection> flooding;
    std::vector<std::thread> senders;
    for (int i = 0; i < flood.connections; ++i) flooding.emplace_back(Port());
    for (RawConnection& connection : flooding)
        senders.emplace_back([&connection, &flood] {
            if (!connection.Send("GET /v1/health HTTP/1.1\r\nHost: 127.0.0.1\r\n")) return;
            std::string chunk;
            for (int sent = 0; sent < flood.count; ++sent) {
                chunk += flood.line;
                if (chunk.size() >= 65536 || sent + 1 == flood.count) {
                    if (!connection.Send(chunk)) return;
                    chunk.clear();
                }
            }
            connection.Send("\r\n");
        });
    for (RawConnection& connection : flooding) {
        const RawAnswer answer = connection.Read();
        EXPECT_EQ(answer.status, 431);
        EXPECT_NE(answer.body.find("\"headers-too-large\""), std::string::npos) << answer.body;
    }
    for (std::thread& sender : senders) sender.join();
    EXPECT_EQ(Health(), 200);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeaderFloodTest,
    ::testing::Values(Flood{"OneHeaderOf100KB", "X-Big: " + std::string(100000, 'a') + "\r\n", 1,
                            1},
                      Flood{"TenThousandHeaders", "X-Filler: 0123456789\r\n", 10000, 1},
                      // Short enough for the size limit; one too many for the count.
                      Flood{"HundredShortHeaders", "X-N: 1\r\n", 100, 1},
                      Flood{"EightTimesAMillionHeaders", "X-Filler: 0123456789abcdef0123456789\r\n",
                            1'000'000, 8}),
    [](const ::testing::TestParamInfo<Flood>& info) { return info.param.what; });

TEST_F(ConnectionLimitsTest, OneAddressOpensNoMoreThanItsConnections) {
    Serve("[limits]\nconnections_per_address = 4\n");
    std::vector<RawConnection> open = Answered(4);
    RawConnection refused(Port());
    EXPECT_TRUE(refused.WaitClosed());
    // One closed, there is room again: as soon as the server has counted it out.
    open.pop_back();
    int status = 0;
    for (const auto end = std::chrono::steady_clock::now() + 30s;
         status != 200 && std::chrono::steady_clock::now() < end;)
        status = Health();
    EXPECT_EQ(status, 200);
}

TEST_F(ConnectionLimitsTest, AnIdleConnectionIsClosedAtItsTimeLimit) {
    Serve("[limits]\nidle_seconds = 1\n");
    std::vector<RawConnection> idle = Answered(1);
    EXPECT_TRUE(idle.front().WaitClosed());
}

}  // namespace
}  // namespace deflect::testing
