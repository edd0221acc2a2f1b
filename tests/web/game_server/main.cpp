// The browser tests' game server: a private PostgreSQL cluster and the real deflect-server over
// it, started as the server's own tests start them, for a page of the given origin. It prints
// "ready URL" once serving, then takes one command a line on standard input:
//   stop | start          stops the server, or starts it again on the same port
//   query SQL             prints the rows as one JSON line: [[column text or null, ...], ...]
// and answers each with one line ("stopped", "started", the rows, or "error: WHAT"). It ends,
// with its cluster and server, when standard input closes: also when the test that started it
// dies, however it dies.

#include <iostream>
#include <string>

#include <nlohmann/json.hpp>
#include <pqxx/pqxx>

#include "tests/support/postgres_cluster.h"
#include "tests/support/server_process.h"

namespace deflect::testing {
namespace {

nlohmann::json Rows(const PostgresCluster& cluster, const std::string& sql) {
    pqxx::connection connection(cluster.Connection());
    pqxx::work work(connection);
    const pqxx::result result = work.exec(sql);
    work.commit();
    nlohmann::json rows = nlohmann::json::array();
    for (const pqxx::row& row : result) {
        nlohmann::json& line = rows.emplace_back(nlohmann::json::array());
        for (const pqxx::field& field : row)
            line.push_back(field.is_null() ? nlohmann::json() : nlohmann::json(field.c_str()));
    }
    return rows;
}

std::string Answer(const std::string& command, const PostgresCluster& cluster,
                   ServerProcess& server) {
    if (command == "stop") {
        server.Stop();
        return "stopped";
    }
    if (command == "start") {
        server.Start();
        return "started";
    }
    if (command.starts_with("query ")) return Rows(cluster, command.substr(6)).dump();
    return "error: unknown command " + command;
}

int Main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: deflect_web_game_server PAGE-ORIGIN\n";
        return 2;
    }
    PostgresCluster cluster;
    ServerProcess server({cluster.Connection(), {}, {},
                          std::string("page_origins = [\"") + argv[1] + "\"]", 0});
    std::cout << "ready " << server.Url() << std::endl;
    for (std::string command; std::getline(std::cin, command);) {
        try {
            std::cout << Answer(command, cluster, server) << std::endl;
        } catch (const std::exception& error) {
            std::cout << "error: " << error.what() << std::endl;
        }
    }
    return 0;
}

}  // namespace
}  // namespace deflect::testing

int main(int argc, char** argv) {
    return deflect::testing::Main(argc, argv);
}
