/*
 * Brings a PostgreSQL database up to the schema this build needs, by running numbered SQL steps
 * held in one list. A step's place in that list is its version, and the schema_migrations table
 * records which versions a database has had. Migrate does all its work in one transaction under a
 * lock: it reads the highest recorded version, runs and records the steps after it, gives out
 * rights, changes a database setting and commits. SchemaVersion only reads, so a caller can
 * compare its answer with LatestSchemaVersion without changing the database.
 */
#include "server/schema_migrations.h"

#include <pqxx/pqxx>

#include <vector>

#include <pqxx/transaction>

namespace deflect::server {
namespace {

// Any number will do, as long as no other program on the database takes the same lock.
constexpr long long kMigrationLock = 0x6465666c656374;  // "deflect"

// The step at index i is version i + 1, so a new step goes at the end. Inserting or reordering
// would shift the numbers that databases have already recorded, and Migrate would then skip or
// repeat the wrong step.
const std::vector<std::string>& Steps() {
    static const std::vector<std::string> steps = {
        // 1: players, best scores per span and period, achievements, saved games.
        R"(
CREATE TABLE players (
    id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
    token_hash bytea NOT NULL UNIQUE,
    name text NOT NULL,
    created_at timestamptz NOT NULL DEFAULT now(),
    -- the submissions of the current minute, for the rate limit
    window_start timestamptz NOT NULL DEFAULT now(),
    window_scores integer NOT NULL DEFAULT 0
);
-- One row per player and span period: span 0 daily, 1 weekly, 2 all-time; period is the UTC
-- day, the Monday of the UTC week, or 1970-01-01.
CREATE TABLE best_scores (
    leaderboard text NOT NULL,
    span smallint NOT NULL CHECK (span BETWEEN 0 AND 2),
    period date NOT NULL,
    player_id uuid NOT NULL REFERENCES players (id) ON DELETE CASCADE,
    score bigint NOT NULL CHECK (score >= 0),
    set_at timestamptz NOT NULL,
    PRIMARY KEY (leaderboard, span, period, player_id)
);
CREATE INDEX best_scores_ranking ON best_scores (leaderboard, span, period, score DESC, set_at,
                                                 player_id);
-- The current period of a span, on the database's clock, so servers side by side agree.
CREATE FUNCTION span_period(span smallint) RETURNS date STABLE LANGUAGE sql AS $$
    SELECT CASE span
        WHEN 0 THEN (now() AT TIME ZONE 'UTC')::date
        WHEN 1 THEN date_trunc('week', now() AT TIME ZONE 'UTC')::date
        ELSE date '1970-01-01' END
$$;
-- How many best scores each value (level 0) and each block of 256 values (level 1) holds, so a
-- rank costs a few hundred index rows however many players there are.
CREATE TABLE score_counts (
    leaderboard text NOT NULL,
    span smallint NOT NULL,
    period date NOT NULL,
    level smallint NOT NULL CHECK (level BETWEEN 0 AND 1),
    bucket bigint NOT NULL,
    n integer NOT NULL,
    PRIMARY KEY (leaderboard, span, period, level, bucket)
);
-- The number of best scores above v: the values above it in its block, the blocks above it in
-- its group of 65536, and the few scores beyond that group counted one by one.
CREATE FUNCTION scores_above(lb text, sp smallint, pe date, v bigint) RETURNS bigint STABLE
LANGUAGE sql AS $$
    SELECT coalesce((SELECT sum(n) FROM score_counts
                     WHERE leaderboard = lb AND span = sp AND period = pe AND level = 0
                       AND bucket > v AND bucket < ((v >> 8) + 1) << 8), 0)
         + coalesce((SELECT sum(n) FROM score_counts
                     WHERE leaderboard = lb AND span = sp AND period = pe AND level = 1
                       AND bucket > v >> 8 AND bucket < ((v >> 16) + 1) << 8), 0)
         + (SELECT count(*) FROM best_scores
            WHERE leaderboard = lb AND span = sp AND period = pe
              AND score >= ((v >> 16) + 1) << 16)
$$;
CREATE TABLE achievements (
    player_id uuid NOT NULL REFERENCES players (id) ON DELETE CASCADE,
    achievement text NOT NULL,
    steps integer NOT NULL DEFAULT 0 CHECK (steps >= 0),
    unlocked_at timestamptz,
    PRIMARY KEY (player_id, achievement)
);
CREATE TABLE saved_games (
    player_id uuid NOT NULL REFERENCES players (id) ON DELETE CASCADE,
    name text NOT NULL,
    data bytea NOT NULL,
    written_at timestamptz NOT NULL,
    PRIMARY KEY (player_id, name)
);
)",
        // 2: ranks are counted inside the prepared statements, whose plans are kept.
        "DROP FUNCTION scores_above(text, smallint, date, bigint)",
        // 3: a ban hides a player's scores; best scores removed by any statement (a ban, a
        // player deleted) leave the counts right; new players are counted per address.
        R"(
ALTER TABLE players ADD COLUMN banned_at timestamptz;
-- The best scores of banned players, as they were, for an unban to put back.
CREATE TABLE hidden_scores (
    leaderboard text NOT NULL,
    span smallint NOT NULL,
    period date NOT NULL,
    player_id uuid NOT NULL REFERENCES players (id) ON DELETE CASCADE,
    score bigint NOT NULL,
    set_at timestamptz NOT NULL,
    PRIMARY KEY (player_id, leaderboard, span, period)
);
CREATE FUNCTION uncount_best_scores() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    UPDATE score_counts c SET n = c.n - g.k
    FROM (SELECT leaderboard, span, period, 0 AS level, score AS bucket, count(*) AS k
          FROM gone GROUP BY leaderboard, span, period, score
          UNION ALL
          SELECT leaderboard, span, period, 1, score >> 8, count(*)
          FROM gone GROUP BY leaderboard, span, period, score >> 8) g
    WHERE c.leaderboard = g.leaderboard AND c.span = g.span AND c.period = g.period
      AND c.level = g.level AND c.bucket = g.bucket;
    RETURN NULL;
END $$;
CREATE TRIGGER best_scores_uncounted AFTER DELETE ON best_scores
    REFERENCING OLD TABLE AS gone FOR EACH STATEMENT EXECUTE FUNCTION uncount_best_scores();
-- Counts left wrong by players deleted before this step.
DELETE FROM score_counts;
INSERT INTO score_counts (leaderboard, span, period, level, bucket, n)
    SELECT leaderboard, span, period, 0, score, count(*) FROM best_scores
    GROUP BY leaderboard, span, period, score
    UNION ALL
    SELECT leaderboard, span, period, 1, score >> 8, count(*) FROM best_scores
    GROUP BY leaderboard, span, period, score >> 8;
-- The sign-ups of the current minute from each address, for their limit.
CREATE TABLE sign_ups (
    address text PRIMARY KEY,
    window_start timestamptz NOT NULL,
    n integer NOT NULL
);
)",
    };
    return steps;
}

// Runs inside Migrate's transaction, after the steps, because a GRANT on a table that does not
// exist fails. Tables are named one by one, so a table added by a later step gives this role
// nothing until it is listed here.
void Grant(pqxx::work& work, const std::string& role) {
    // GRANT takes no query parameters, so the name is quoted into the text: a role called
    // game-server becomes "game-server", which would not parse bare.
    const std::string who = work.quote_name(role);
    // Without USAGE on the schema, the rights on its tables could not be used.
    work.exec0("GRANT USAGE ON SCHEMA public TO " + who);
    // Lets the role call SchemaVersion; writing versions stays with the role that migrates.
    work.exec0("GRANT SELECT ON schema_migrations TO " + who);
    // The upserts of record_score need all three rights on best_scores and score_counts: INSERT
    // for a new row, UPDATE for the conflict, SELECT for the old values.
    work.exec0(
        "GRANT SELECT, INSERT, UPDATE ON players, best_scores, score_counts, achievements, "
        "sign_ups TO " +
        who);
    work.exec0("GRANT SELECT, INSERT, UPDATE, DELETE ON saved_games TO " + who);
}

}  // namespace

// Versions run from 1 without gaps, so the number of steps is also the last version: three steps,
// version 3.
int LatestSchemaVersion() {
    return static_cast<int>(Steps().size());
}

int SchemaVersion(pqxx::connection& connection) {
    pqxx::read_transaction read(connection);
    // to_regclass gives null for a table that does not exist, where naming it in a query would
    // raise an error.
    const pqxx::row exists = read.exec1("SELECT to_regclass('schema_migrations') IS NOT NULL");
    if (!exists[0].as<bool>()) return 0;
    // max over an empty table is null, which as<int> cannot convert, hence the coalesce to 0.
    return read.exec1("SELECT coalesce(max(version), 0) FROM schema_migrations")[0].as<int>();
}

// An exception anywhere before the commit rolls back everything, the version table included, and
// the database stays as it was. The connection's role must be allowed to create objects and to
// alter the database.
int Migrate(pqxx::connection& connection, const std::string& grantTo) {
    pqxx::work work(connection);
    // Held until the transaction ends. A second migrator waits here, then reads the versions the
    // first one committed and finds no steps left. It comes before the CREATE TABLE because IF NOT
    // EXISTS can still fail when two sessions create the same table at once.
    work.exec_params("SELECT pg_advisory_xact_lock($1)", kMigrationLock);
    work.exec0(
        "CREATE TABLE IF NOT EXISTS schema_migrations ("
        " version integer PRIMARY KEY, applied_at timestamptz NOT NULL DEFAULT now())");
    const int have =
        work.exec1("SELECT coalesce(max(version), 0) FROM schema_migrations")[0].as<int>();
    int applied = 0;
    // A database at version 1 runs Steps()[1] and Steps()[2] as versions 2 and 3, and 2 is
    // returned. One already at or beyond the latest version skips the loop and returns 0, but
    // still gets the grants and the setting below.
    for (int version = have + 1; version <= LatestSchemaVersion(); ++version, ++applied) {
        // A step may hold many statements because it is sent without parameters; a parameterized
        // query may hold only one. exec0 throws when rows come back, so a step must not end in a
        // SELECT.
        work.exec0(Steps()[version - 1]);
        work.exec_params0("INSERT INTO schema_migrations (version) VALUES ($1)", version);
    }
    if (!grantTo.empty()) Grant(work, grantTo);
    // At millions of scores the planner's cost of a rank query passes the JIT's threshold,
    // and compiling it takes far longer than running it. Set on every migrate, so a database
    // restored from a dump (which leaves it out) gets it back.
    const std::string database = work.exec1("SELECT current_database()")[0].as<std::string>();
    // The setting applies to sessions opened after the commit; connections already open keep the
    // value they have.
    work.exec0("ALTER DATABASE " + work.quote_name(database) + " SET jit = off");
    work.commit();
    return applied;
}

}  // namespace deflect::server
