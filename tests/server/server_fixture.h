#pragma once
// One private cluster, the real server over its "postgres" database, and a client, per test.

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <pqxx/pqxx>

#include "tests/server/api_client.h"
#include "tests/support/postgres_cluster.h"
#include "tests/support/server_process.h"

namespace deflect::testing {

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        cluster_ = std::make_unique<PostgresCluster>();
        server_ = std::make_unique<ServerProcess>(
            ServerProcess::Options{cluster_->Connection(), {}, {}, ExtraConfig(), 0});
        client_ = std::make_unique<ApiClient>(server_->Port());
    }

    virtual std::string ExtraConfig() const { return {}; }

    // The first column of the first row of a query on the server's database.
    template <class T>
    T Query(const std::string& sql) const {
        pqxx::connection connection(cluster_->Connection());
        pqxx::read_transaction read(connection);
        return read.exec1(sql)[0].as<T>();
    }
    void Execute(const std::string& sql) const { cluster_->Execute("postgres", sql); }
    // Lets every account submit large scores: as if made long ago.
    void AgeAccounts() const {
        Execute("UPDATE players SET created_at = now() - interval '100 years'");
    }

    ApiClient& client() { return *client_; }

    std::unique_ptr<PostgresCluster> cluster_;
    std::unique_ptr<ServerProcess> server_;
    std::unique_ptr<ApiClient> client_;
};

}  // namespace deflect::testing
