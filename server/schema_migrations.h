#pragma once
// The database schema, as numbered steps applied in order. A step once landed never changes: a
// change of schema is a new step. `deflect-server migrate` applies the missing steps in one
// transaction, so servers starting together never see half a schema.

#include <string>

#include <pqxx/connection>

namespace deflect::server {

// The schema version this build serves.
int LatestSchemaVersion();
// The version the database holds; 0 for an empty one.
int SchemaVersion(pqxx::connection& connection);
// Applies every missing step and the database settings the server's queries need (no JIT);
// returns how many steps ran. With grantTo non-empty, also gives that role the least rights the
// server needs to run (no schema changes, no deleting players or scores).
int Migrate(pqxx::connection& connection, const std::string& grantTo = {});

}  // namespace deflect::server
