/*
 * Fills a database with numbered players whose ids and token hashes follow from their number, then
 * gives some of them real tokens. SeedScores drops the indexes and constraints that would slow the
 * inserts, loads players, best scores and counts in parallel slices, and rebuilds what it dropped
 * from definitions read beforehand. Its stages must run in that order, and a stage's parallel work
 * is joined before the next begins. GiveTokens comes after the seeding, since it updates rows the
 * seeding made.
 */
#include "server/load_bench/load_seed.h"

#include <pqxx/pqxx>

#include <chrono>
#include <functional>
#include <thread>

#include <fmt/format.h>
#include <pqxx/binarystring>

namespace deflect::server {
namespace {

// Each seeding connection sorts its index in memory as far as this goes.
constexpr const char* kSortMemory = "512MB";

// For kinds 'p', 'u' and 'i' the definition is a whole CREATE INDEX statement; for 'f' it is the
// constraint clause alone, to follow ADD CONSTRAINT. The two are therefore replayed at different
// stages.
struct Rebuilt {
    std::string table, name, definition;
    char kind;  // 'p' primary key, 'u' unique, 'f' foreign key, 'i' a plain index
};

// The indexes and constraints the load replaces, read from the catalog so they come back as the
// migrations made them.
std::vector<Rebuilt> Indexes(pqxx::transaction_base& work) {
    std::vector<Rebuilt> rebuilt;
    // The second half of the union skips indexes that back a constraint, as the first half already
    // lists them and dropping the constraint drops its index. The primary key of players is not
    // selected, so it stays in place while the rows go in.
    const pqxx::result rows = work.exec(
        "SELECT conrelid::regclass::text, conname::text,"
        "  CASE WHEN contype = 'f' THEN pg_get_constraintdef(oid)"
        "       ELSE pg_get_indexdef(conindid) END, contype"
        " FROM pg_constraint WHERE (conrelid = 'best_scores'::regclass AND contype IN ('p', 'f'))"
        "   OR (conrelid = 'players'::regclass AND contype = 'u')"
        " UNION ALL"
        " SELECT indrelid::regclass::text, indexrelid::regclass::text,"
        "  pg_get_indexdef(indexrelid), 'i' FROM pg_index i"
        " WHERE indrelid = 'best_scores'::regclass"
        "   AND NOT EXISTS (SELECT 1 FROM pg_constraint c WHERE c.conindid = i.indexrelid)");
    for (const pqxx::row& row : rows)
        rebuilt.push_back({row[0].as<std::string>(), row[1].as<std::string>(),
                           row[2].as<std::string>(), row[3].as<std::string>()[0]});
    return rebuilt;
}

// Runs one piece of work per connection, all at once.
void OnConnections(const std::string& database, int count,
                   const std::function<void(int, pqxx::connection&)>& work) {
    // An exception leaving a thread would end the process, so each thread stores its own in
    // failures[i]. The slots exist before any thread starts and no two threads share one, so they
    // need no lock. After the joins the failure with the lowest index is rethrown and the others
    // are dropped.
    std::vector<std::thread> threads;
    std::vector<std::exception_ptr> failures(count);
    for (int i = 0; i < count; ++i)
        threads.emplace_back([&, i] {
            try {
                pqxx::connection connection(database);
                {
                    // A connection can have one open transaction object at a time, so this scope
                    // closes before work opens its own. SET outside a transaction block lasts for
                    // the session and so still holds inside work.
                    pqxx::nontransaction settings(connection);
                    settings.exec0("SET synchronous_commit = off");
                    settings.exec0(std::string("SET maintenance_work_mem = '") + kSortMemory + "'");
                }
                work(i, connection);
            } catch (...) {
                failures[i] = std::current_exception();
            }
        });
    for (std::thread& thread : threads) thread.join();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

}  // namespace

std::string SeedPlayerId(long i) {
    // Must give the same id as lpad(to_hex(i), 32, '0')::uuid in the seeding SQL: 255 becomes
    // thirty zeros and then ff, which PostgreSQL reads as a uuid without hyphens.
    return fmt::format("{:032x}", i);
}

std::string SeedTokenHashSql(const std::string& i) {
    // Two md5 digests of 16 bytes make a hash of 32 bytes; for 7 they are taken of 'a7' and 'b7'.
    // The argument is pasted in as SQL text, so it is an expression such as a column name or a
    // pgbench variable.
    return "decode(md5('a' || " + i + "), 'hex') || decode(md5('b' || " + i + "), 'hex')";
}

SeedTimes SeedScores(const std::string& database, const std::string& leaderboard, long count,
                     int connections) {
    SeedTimes times;
    auto since = std::chrono::steady_clock::now();
    // Stores the time since the previous lap and starts the next one, so the four figures do not
    // overlap. The first also covers reading and dropping the indexes.
    const auto lap = [&since](double& seconds) {
        const auto now = std::chrono::steady_clock::now();
        seconds = std::chrono::duration<double>(now - since).count();
        since = now;
    };
    std::vector<Rebuilt> indexes;
    {
        pqxx::connection connection(database);
        pqxx::work work(connection);
        indexes = Indexes(work);
        for (const Rebuilt& index : indexes)
            work.exec0(index.kind == 'i' ? "DROP INDEX " + index.name
                                         : fmt::format("ALTER TABLE {} DROP CONSTRAINT {}",
                                                       index.table, index.name));
        // The drops hold exclusive locks on the tables until this commit; the slices insert over
        // other connections and would wait for them.
        work.commit();
    }
    // Players in slices, one a connection, their ids in order (so the primary key only grows at
    // its end); each slice's best scores and their counts with them. Exponential scores, mean
    // 600, with one in a hundred from a ten times wider spread.
    OnConnections(database, connections, [&](int slice, pqxx::connection& connection) {
        // Multiplying before dividing spreads the remainder and leaves no gap or overlap: 10
        // players on 4 connections give 1-2, 3-5, 6-7 and 8-10. With fewer players than
        // connections some slices have first above last, and generate_series then yields no rows.
        const long first = 1 + count * slice / connections;
        const long last = count * (slice + 1) / connections;
        pqxx::work work(connection);
        work.exec_params0(
            "INSERT INTO players (id, token_hash, name, created_at)"
            " SELECT lpad(to_hex(i), 32, '0')::uuid, " +
                SeedTokenHashSql("i") +
                ", 'Seed ' || i, now() - interval '400 days' FROM generate_series($1::bigint, "
                "$2::bigint) AS i",
            first, last);
        // One statement inserts the scores and counts what it inserted, through RETURNING, so the
        // two agree. A player's score is drawn once in p and joined to three spans, giving three
        // rows with the same score. As random() stays below 1, ln never sees zero; a draw of 0.5
        // gives 415 at mean 600. Level 0 counts exact scores and level 1 blocks of 256, so 600
        // falls in block 2 (512 to 767). Slices share buckets, so conflicts add up, and the common
        // ORDER BY keeps their row locks from deadlocking.
        work.exec_params0(
            "WITH p AS MATERIALIZED ("
            "  SELECT lpad(to_hex(i), 32, '0')::uuid AS id, floor(-ln(1 - random()) *"
            "    CASE WHEN random() < 0.01 THEN 6000 ELSE 600 END)::bigint AS score,"
            "    now() - random() * interval '1 hour' AS set_at"
            "  FROM generate_series($2::bigint, $3::bigint) AS i),"
            " seeded AS ("
            "  INSERT INTO best_scores (leaderboard, span, period, player_id, score, set_at)"
            "  SELECT $1, s, span_period(s), id, score, set_at"
            "  FROM p, unnest('{0,1,2}'::smallint[]) AS s RETURNING span, period, score)"
            " INSERT INTO score_counts AS c (leaderboard, span, period, level, bucket, n)"
            " SELECT $1, span, period, level, bucket, n FROM ("
            "  SELECT span, period, 0 AS level, score AS bucket, count(*) AS n FROM seeded"
            "  GROUP BY span, period, score"
            "  UNION ALL"
            "  SELECT span, period, 1, score >> 8, count(*) FROM seeded"
            "  GROUP BY span, period, score >> 8) counted"
            " ORDER BY span, level, bucket"
            " ON CONFLICT (leaderboard, span, period, level, bucket)"
            " DO UPDATE SET n = c.n + excluded.n",
            leaderboard, first, last);
        work.commit();
    });
    lap(times.rows);
    // The unique indexes and the ranking index, built side by side; then the constraints on them.
    std::vector<const Rebuilt*> built;
    // Foreign keys have no index to build and wait for the constraint stage. The pointers stay
    // good because indexes is not changed after this.
    for (const Rebuilt& index : indexes)
        if (index.kind != 'f') built.push_back(&index);
    OnConnections(database, static_cast<int>(built.size()),
                  [&](int i, pqxx::connection& connection) {
                      pqxx::nontransaction work(connection);
                      // A plain CREATE INDEX takes a lock that blocks writers but not another
                      // CREATE INDEX, so several can be built on one table at once.
                      work.exec0(built[i]->definition);
                  });
    lap(times.indexes);
    {
        pqxx::connection connection(database);
        pqxx::work work(connection);
        for (const Rebuilt& index : indexes) {
            // USING INDEX adopts the index just built, where a bare ADD CONSTRAINT would build a
            // second one. The index has the constraint's name, as its definition was read from the
            // constraint's own index.
            if (index.kind == 'p' || index.kind == 'u')
                work.exec0(fmt::format("ALTER TABLE {} ADD CONSTRAINT {} {} USING INDEX {}",
                                       index.table, index.name,
                                       index.kind == 'p' ? "PRIMARY KEY" : "UNIQUE", index.name));
            // Adding the foreign key checks the loaded rows in one pass, instead of one lookup per
            // inserted row.
            if (index.kind == 'f')
                work.exec0(fmt::format("ALTER TABLE {} ADD CONSTRAINT {} {}", index.table,
                                       index.name, index.definition));
        }
        work.commit();
    }
    lap(times.constraints);
    // Visibility maps and statistics, then the dirty pages written out, before any load.
    const std::vector<std::string> tables = {"best_scores", "players", "score_counts"};
    OnConnections(database, static_cast<int>(tables.size()),
                  [&](int i, pqxx::connection& connection) {
                      // VACUUM refuses to run inside a transaction block, hence nontransaction.
                      pqxx::nontransaction work(connection);
                      work.exec0("VACUUM ANALYZE " + tables[i]);
                  });
    pqxx::connection connection(database);
    pqxx::nontransaction work(connection);
    work.exec0("CHECKPOINT");
    lap(times.vacuum);
    return times;
}

std::vector<std::string> GiveTokens(const std::string& database, const TokenKey& key, long first,
                                    long count) {
    pqxx::connection connection(database);
    connection.prepare("give_token", "UPDATE players SET token_hash = $2 WHERE id = $1::uuid");
    pqxx::work work(connection);
    std::vector<std::string> tokens;
    // The database gets the hash and the caller the token, so tokens[0] belongs to player first.
    // The new hash replaces the seeded one, and SeedTokenHashSql no longer finds these players. An
    // id that was not seeded updates no row and raises no error, so the range must lie within the
    // seeded players.
    for (long i = first; i < first + count; ++i) {
        tokens.push_back(TokenKey::NewToken());
        work.exec_prepared0("give_token", SeedPlayerId(i),
                            pqxx::binarystring(key.Hash(tokens.back())));
    }
    // All the updates are one transaction: if one throws, none is kept and no tokens are returned.
    work.commit();
    return tokens;
}

}  // namespace deflect::server
