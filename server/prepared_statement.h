#pragma once
// A statement the server prepares on every database connection, by name. The texts are kept
// apart from the connections so the load benchmark can run the very same SQL through pgbench.

#include <string>
#include <vector>

#include <pqxx/connection>

namespace deflect::server {

struct PreparedStatement {
    std::string name;
    std::string text;
};

inline void PrepareAll(pqxx::connection& connection,
                       const std::vector<PreparedStatement>& statements) {
    for (const PreparedStatement& statement : statements)
        connection.prepare(statement.name, statement.text);
}

}  // namespace deflect::server
