#pragma once
// The crowd a load run plays against: many players with a best score each on one leaderboard, in
// every span, written straight into the database (as many years of play would have left them).

#include <string>
#include <vector>

#include "server/token_key.h"

namespace deflect::server {

// Seed player i (from 1) has the id SeedPlayerId(i) and, until given a token, the token hash
// SeedTokenHashSql(i): an expression pgbench can compute too.
std::string SeedPlayerId(long i);
std::string SeedTokenHashSql(const std::string& i);

// How long each part of the seeding took, in seconds.
struct SeedTimes {
    double rows = 0, indexes = 0, constraints = 0, vacuum = 0;  // vacuum: and the checkpoint
};

// `count` players, each with one score (most of a few hundred points, a long tail up to a few
// hundred thousand) as today's, this week's and their all-time best, and the counts ranks read.
// The indexes and constraints of the tables filled are built once, after the rows, on
// `connections` connections at once.
SeedTimes SeedScores(const std::string& database, const std::string& leaderboard, long count,
                     int connections);

// Gives seed players first..first+count-1 tokens the server knows; returns them in that order.
std::vector<std::string> GiveTokens(const std::string& database, const TokenKey& key, long first,
                                    long count);

}  // namespace deflect::server
