#include "server/load_bench/load_seed.h"

#include <pqxx/pqxx>

namespace deflect::server {

void SeedScores(const std::string& database, const std::string& leaderboard, int count) {
    pqxx::connection connection(database);
    pqxx::work work(connection);
    // No token of these players is known: their hashes are made up, and old enough accounts
    // can hold any score.
    work.exec_params0(
        "INSERT INTO players (token_hash, name, created_at)"
        " SELECT decode(md5('a' || i), 'hex') || decode(md5('b' || i), 'hex'), 'Seed ' || i,"
        "        now() - interval '400 days'"
        " FROM generate_series(1, $1) AS i",
        count);
    // Exponential, mean 600, with one score in a hundred from a ten times wider spread.
    work.exec0(
        "CREATE TEMP TABLE seed AS SELECT id,"
        " floor(-ln(1 - random()) * CASE WHEN random() < 0.01 THEN 6000 ELSE 600 END)::bigint"
        "   AS score,"
        " now() - random() * interval '1 hour' AS set_at FROM players");
    work.exec_params0(
        "INSERT INTO best_scores (leaderboard, span, period, player_id, score, set_at)"
        " SELECT $1, s, span_period(s), id, score, set_at"
        " FROM seed, unnest('{0,1,2}'::smallint[]) AS s",
        leaderboard);
    work.exec_params0(
        "INSERT INTO score_counts (leaderboard, span, period, level, bucket, n)"
        " SELECT leaderboard, span, period, 0, score, count(*) FROM best_scores"
        " WHERE leaderboard = $1 GROUP BY leaderboard, span, period, score"
        " UNION ALL"
        " SELECT leaderboard, span, period, 1, score >> 8, count(*) FROM best_scores"
        " WHERE leaderboard = $1 GROUP BY leaderboard, span, period, score >> 8",
        leaderboard);
    work.commit();
    pqxx::nontransaction after(connection);
    after.exec0("VACUUM ANALYZE");
}

}  // namespace deflect::server
