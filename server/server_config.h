#pragma once
// What one deflect-server process runs with, read from a TOML file. Several processes with the
// same file serve the same players: everything they keep lives in the database.

#include <cstdint>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

namespace deflect::server {

struct ServerConfig {
    // Plain HTTP, for a reverse proxy on the same machine that terminates TLS: only loopback.
    std::string listenHost = "127.0.0.1";
    int listenPort = 8470;  // 0 takes any free port (tests)
    int threads = 16;       // requests served at once, each with its own database connection
    int ioThreads = 2;      // threads reading and writing the connections

    std::string database;  // libpq connection string of the primary
    std::string replica;   // of a streaming replica for pages and ranks; empty reads the primary
    std::filesystem::path tokenKeyFile;
    // Origins of pages served elsewhere than this server ("https://play.example.org") that may
    // call it from a browser; empty: only pages of the server's own origin can.
    std::set<std::string, std::less<>> pageOrigins;
    // Where a line for every answered request goes: "-" standard output, "" nowhere, else a file
    // appended to (opened again on a reload, for log rotation).
    std::string accessLog = "-";
    // The header a reverse proxy on this machine names the client's address in ("X-Real-IP"),
    // for the sign-up limit; empty: the connection's own address.
    std::string clientAddressHeader;
    // Every write waits for a synchronous standby to have it too (the primary must name one in
    // synchronous_standby_names), so a failover loses no answered write.
    bool synchronousReplication = false;

    struct Limits {
        int scoresPerMinute = 30;  // submissions of one player
        int64_t savedGameBytes = 262144;
        int savedGamesPerPlayer = 32;
        double survivalPointsPerSecond = 10;  // the most a survival run can earn
        int signUpsPerMinute = 10;            // new players from one address

        int64_t headerBytes = 16384;  // the request line and its headers
        int headerFields = 100;
        double headerSeconds = 10;  // from a request's first byte to its last header
        double bodySeconds = 20;    // to read a body, and to write an answer
        double idleSeconds = 75;    // between requests on a kept-alive connection
        int connections = 10000;
        int connectionsPerAddress = 1024;

        int queuedRequests = 4096;    // waiting for a database connection; more answer 503
        double queueSeconds = 2;      // the longest a request waits for one; longer answer 503
        double databaseSeconds = 10;  // the longest a request's queries on the primary may take
        double replicaSeconds = 1;    // on the replica, after which the primary answers instead
    } limits;

    // The console ids this server knows; requests for any other are refused.
    std::set<std::string, std::less<>> leaderboards;
    std::set<std::string, std::less<>> achievements;
};

class ServerConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

ServerConfig ParseServerConfig(std::string_view text, std::string_view sourceName);
ServerConfig LoadServerConfig(const std::filesystem::path& file);

}  // namespace deflect::server
