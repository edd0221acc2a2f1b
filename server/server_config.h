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

    std::string database;  // libpq connection string of the primary
    std::string replica;   // of a streaming replica for pages and ranks; empty reads the primary
    std::filesystem::path tokenKeyFile;
    // Origins of pages served elsewhere than this server ("https://play.example.org") that may
    // call it from a browser; empty: only pages of the server's own origin can.
    std::set<std::string, std::less<>> pageOrigins;

    struct Limits {
        int scoresPerMinute = 30;  // submissions of one player
        int64_t savedGameBytes = 262144;
        int savedGamesPerPlayer = 32;
        double survivalPointsPerSecond = 10;  // the most a survival run can earn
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
