/*
 * Matches a request to a route, checks its bearer token where the route asks for one, runs the
 * handler and turns the result or the exception into an ApiResponse. A caller first gets a route
 * from Find and passes it to Handle. Handlers check their input, then hand a lambda to Write,
 * WriteToReadBack, ReadOwn or Read, which open the transaction it runs in. The token check and the
 * handler share one leased primary connection, so their transactions must follow one another. A
 * submitted score is answered with a WAL position that a later page request can send back, which
 * keeps that read off a replica still behind it.
 */
#include "server/game_api.h"

#include <pqxx/pqxx>

#include <array>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <pqxx/except>
#include <pqxx/nontransaction>

#include "server/achievement_records.h"
#include "server/log_lines.h"
#include "server/refusal.h"
#include "server/request_checks.h"
#include "server/saved_game_records.h"
#include "server/score_board.h"

namespace deflect::server {

// One row of the table in Find. The signedIn flag and the handler must agree: a handler that
// dereferences its player needs the flag set, since Handle passes null without it.
struct GameApi::Route {
    std::string_view method;
    std::string_view path;  // "{...}" stands for any one segment
    bool signedIn;          // a bearer token is checked before the handler runs
    // The player pointer is good only until the handler returns, as it points into a local of
    // Handle.
    ApiResponse (GameApi::*handle)(const ApiRequest&, const Player*, PrimaryConnection&) const;
};

namespace {

using nlohmann::json;

constexpr const char* kJson = "application/json";
constexpr const char* kDefaultPlayerName = "Player";
// A replica that failed is left alone this long: its reads go to the primary meanwhile.
constexpr auto kReplicaRest = std::chrono::seconds(5);

// Walks the pattern one part at a time beside the request's segments. "/v1/health" gives "v1"
// (start 1, slash 3), then "health" (start 4, slash at the end, 10); start becomes 11 and the loop
// ends with index 2, which must equal the number of segments.
bool PathMatches(std::string_view pattern, const std::vector<std::string>& segments) {
    size_t index = 0;
    for (size_t start = 1; start <= pattern.size(); ++index) {
        const size_t slash = std::min(pattern.find('/', start), pattern.size());
        const std::string_view part = pattern.substr(start, slash - start);
        // The pattern has more parts than the request has segments; without this the next line
        // would index past the end.
        if (index >= segments.size()) return false;
        const bool any = part.starts_with('{');
        // A variable part takes any text but an empty one, so an id that reaches a handler has at
        // least one character.
        if (any ? segments[index].empty() : segments[index] != part) return false;
        start = slash + 1;
    }
    // Segments left over mean a longer path than the pattern: "/v1/health/x" has three where the
    // pattern used two.
    return index == segments.size();
}

// Only for handlers whose route has a third segment: PathMatches has then proved that the index
// exists. On a route such as "/v1/achievements" it would read past the end.
const std::string& PathId(const ApiRequest& request) {
    return request.segments[2];
}

ApiResponse Answer(int status, const json& body) {
    ApiResponse response;
    response.status = status;
    response.body = body.dump();
    response.contentType = kJson;
    return response;
}

// The headers follow from the status alone, so a handler just throws. A 401 has to name the scheme
// the client should use, and the 60 seconds of a 429 fit the per-minute limits that raise it.
ApiResponse RefusalAnswer(const Refusal& refusal) {
    ApiResponse response = ErrorAnswer(refusal.status, refusal.code, refusal.what());
    if (refusal.status == 401) response.headers.emplace_back("WWW-Authenticate", "Bearer");
    if (refusal.status == 429) response.headers.emplace_back("Retry-After", "60");
    return response;
}

// Failures of the database rather than of the request: the connection lost or cut at its time
// limit, a commit whose outcome is unknown, a statement cancelled or a server shutting down.
bool DatabaseAway(const pqxx::failure& failure) {
    // Neither of these two is an sql_error, so the SQLSTATE test below would miss them.
    if (dynamic_cast<const pqxx::broken_connection*>(&failure) ||
        dynamic_cast<const pqxx::in_doubt_error*>(&failure))
        return true;
    // The first two characters of an SQLSTATE are its class: 57014, a cancelled query, counts as
    // the database being away and is answered 503, while 23505, a unique violation, does not and
    // ends as a 500.
    const auto* sql = dynamic_cast<const pqxx::sql_error*>(&failure);
    return sql && (sql->sqlstate().starts_with("57") || sql->sqlstate().starts_with("08"));
}

// The request's body as a JSON object; an empty body reads as {}.
json BodyObject(const ApiRequest& request) {
    if (request.body.empty()) return json::object();
    // With exceptions turned off, malformed text gives a discarded value that is not an object, so
    // it meets the same 400 as a valid array or number.
    json body = json::parse(request.body, nullptr, false);
    if (!body.is_object()) throw Refusal(400, "bad-body", "the body is not a JSON object");
    return body;
}

// A whole number field of a JSON body within [low, high] (low >= 0).
int64_t WholeField(const json& body, const char* name, int64_t low, int64_t high) {
    // A missing field gives end() and falls through to the refusal, so each field read this way is
    // required. 5.0 is refused too, as it is stored as floating point.
    const auto field = body.find(name);
    // JSON numbers too large for 64 bits arrive as floating point, and are refused with them.
    if (field != body.end() && field->is_number_integer()) {
        // The sign is settled first, so that the range can be compared unsigned.
        // 18446744073709551615 would read as -1 in int64_t; as uint64_t it is plainly above high.
        // A value that passes is at most high, so the final conversion to int64_t loses nothing.
        const bool negative = !field->is_number_unsigned() && field->get<int64_t>() < 0;
        if (!negative && field->get<uint64_t>() >= static_cast<uint64_t>(low) &&
            field->get<uint64_t>() <= static_cast<uint64_t>(high))
            return field->get<int64_t>();
    }
    throw Refusal(400, fmt::format("bad-{}", name),
                  fmt::format("'{}' must be a whole number from {} to {}", name, low, high));
}

// The fallback stands in for an absent parameter only. One sent empty comes back empty, so
// "?span=" is refused as a bad span rather than read as all-time.
std::string QueryValue(const ApiRequest& request, const char* name, const char* fallback) {
    return request.HasParam(name) ? std::string(request.Param(name)) : fallback;
}

Span SpanParam(const ApiRequest& request) {
    const std::string span = QueryValue(request, "span", "all-time");
    if (span == "daily") return Span::Daily;
    if (span == "weekly") return Span::Weekly;
    if (span == "all-time") return Span::AllTime;
    throw Refusal(400, "bad-span", "'span' must be daily, weekly or all-time");
}

// True asks for the page around the signed-in player, false for the one from the top, which is
// also what a missing parameter means.
bool AroundPlayerParam(const ApiRequest& request) {
    const std::string start = QueryValue(request, "start", "top");
    if (start == "top") return false;
    if (start == "player") return true;
    throw Refusal(400, "bad-start", "'start' must be top or player");
}

json RowJson(const ScoreRow& row) {
    // A braced list whose elements are all pairs starting with a string becomes a JSON object, not
    // an array. Page rows and the player's own row share this shape.
    return {
        {"playerId", row.playerId}, {"name", row.name}, {"score", row.score}, {"rank", row.rank}};
}

std::string SavedGameName(const ApiRequest& request) {
    const std::string& name = PathId(request);
    if (!IsSavedGameName(name))
        throw Refusal(400, "bad-name",
                      "a saved game's name is 1 to 64 of A-Z a-z 0-9 _ - . and starts with no dot");
    return name;
}

// If work throws, commit is not reached and the transaction's destructor rolls back. Handlers rely
// on this: a Refusal thrown inside the lambda undoes whatever the lambda had already written.
void Commit(pqxx::connection& connection, const std::function<void(pqxx::work&)>& work) {
    pqxx::work transaction(connection);
    work(transaction);
    transaction.commit();
}

}  // namespace

// Configuration and key are held as const members, so requests can run on one GameApi from several
// threads. New settings take a new object.
GameApi::GameApi(const ServerConfig& config, TokenKey key, std::shared_ptr<ConnectionPool> primary,
                 std::shared_ptr<ConnectionPool> replica)
    : config_(config), key_(key), primary_(std::move(primary)), replica_(std::move(replica)) {}

// Prepared statements belong to one database session, so this has to run once for each new
// connection; a record class whose statements are used here needs its line in the list.
void GameApi::Prepare(pqxx::connection& connection) {
    PlayerRecords::Prepare(connection);
    ScoreBoard::Prepare(connection);
    AchievementRecords::Prepare(connection);
    SavedGameRecords::Prepare(connection);
}

// The table is static, so the pointer returned stays valid for the life of the process, however
// long the request waits. A known path with the wrong method gives null as well. The array's
// length must follow the list: too large a number would leave rows with a null handler.
const GameApi::Route* GameApi::Find(const ApiRequest& request) {
    static constexpr std::array<Route, 12> kRoutes = {{
        {"GET", "/v1/health", false, &GameApi::Health},
        {"POST", "/v1/players", false, &GameApi::Register},
        {"POST", "/v1/sign-in", true, &GameApi::SignIn},
        {"POST", "/v1/leaderboards/{id}/scores", true, &GameApi::SubmitScore},
        {"GET", "/v1/leaderboards/{id}/scores", true, &GameApi::LoadScores},
        {"GET", "/v1/achievements", true, &GameApi::ListAchievements},
        {"POST", "/v1/achievements/{id}/unlock", true, &GameApi::UnlockAchievement},
        {"POST", "/v1/achievements/{id}/increment", true, &GameApi::IncrementAchievement},
        {"GET", "/v1/saved-games", true, &GameApi::ListSavedGames},
        {"PUT", "/v1/saved-games/{name}", true, &GameApi::WriteSavedGame},
        {"GET", "/v1/saved-games/{name}", true, &GameApi::ReadSavedGame},
        {"DELETE", "/v1/saved-games/{name}", true, &GameApi::DeleteSavedGame},
    }};
    for (const Route& route : kRoutes)
        if (route.method == request.method && PathMatches(route.path, request.segments))
            return &route;
    return nullptr;
}

// Gives the pattern, with "{id}" or "{name}" still in it, and not the path that was asked for. The
// view points at a string literal.
std::string_view GameApi::RouteName(const Route& route) {
    return route.path;
}

ApiResponse GameApi::Handle(const Route& route, const ApiRequest& request) const {
    ApiResponse response;
    try {
        // Nothing is leased yet; the first dereference does that. Declared inside the try, it
        // gives its connection back before a catch block builds the error answer.
        PrimaryConnection primary(*primary_);
        std::optional<Player> player;
        // Throws a Refusal when the token is missing or unknown, so the handler below does not run
        // for it.
        if (route.signedIn) player = Authenticate(request, primary);
        response = (this->*route.handle)(request, player ? &*player : nullptr, primary);
    } catch (const Refusal& refusal) {
        // The handlers go from specific to general. A pqxx::failure is also a std::exception, so
        // it must be caught ahead of that one or an outage would be answered 500 instead of 503.
        response = RefusalAnswer(refusal);
    } catch (const pqxx::failure& failure) {
        if (DatabaseAway(failure)) {
            LogLine(Severity::Error, "database-unavailable",
                    fmt::format("the database is out of reach or too slow: {}", failure.what()));
            // The driver's own text goes to the log alone; the client gets a fixed message.
            response = ErrorAnswer(503, "database-unavailable", "try again later");
        } else {
            LogLine(Severity::Error, "internal-error",
                    fmt::format("{} {}: {}", route.method, route.path, failure.what()));
            response = ErrorAnswer(500, "internal", "internal error");
        }
    } catch (const std::exception& error) {
        LogLine(Severity::Error, "internal-error",
                fmt::format("{} {}: {}", route.method, route.path, error.what()));
        response = ErrorAnswer(500, "internal", "internal error");
    }
    // Set after the try and the catches because each of them assigns the whole response; this way
    // error answers carry their route too.
    response.route = route.path;
    return response;
}

// --- plumbing
// ------------------------------------------------------------------------------------

Player GameApi::Authenticate(const ApiRequest& request, PrimaryConnection& primary) const {
    const std::string_view token = BearerToken(request.Header("Authorization"));
    if (token.empty()) throw Refusal(401, "no-token", "sign in first: no bearer token was sent");
    // Tokens are 43 characters; a longer one is refused before any hashing or query.
    std::optional<Player> player;
    // The block closes the read before the handler starts: libpqxx allows one open transaction on
    // a connection, and the handler goes on with this same one. A missing or overlong token is
    // refused without leasing a connection.
    if (token.size() <= 64) {
        pqxx::nontransaction read(*primary);
        player = PlayerRecords::FindByToken(read, key_.Hash(token));
    }
    if (!player) throw Refusal(401, "unknown-token", "the token is not one this server gave");
    return *player;
}

void GameApi::Write(PrimaryConnection& primary, const std::function<void(pqxx::work&)>& work) {
    Commit(*primary, work);
}

std::string GameApi::WriteToReadBack(PrimaryConnection& primary,
                                     const std::function<void(pqxx::work&)>& work) {
    // Commit has destroyed its transaction by the time it returns, which frees the connection for
    // the query below. Other sessions may have written meanwhile, so the position can lie beyond
    // this change but not before it.
    Commit(*primary, work);
    // Asked after the commit: the commit record is then behind this position.
    pqxx::nontransaction after(*primary);
    return after.exec1(kReadAfterSql)[0].as<std::string>();
}

void GameApi::ReadOwn(PrimaryConnection& primary,
                      const std::function<void(pqxx::transaction_base&)>& read) {
    // One statement or a few independent ones: no transaction round trips around them.
    pqxx::nontransaction transaction(*primary);
    read(transaction);
}

void GameApi::Read(PrimaryConnection& primary, const std::string& after,
                   const std::function<void(pqxx::transaction_base&)>& read) const {
    // With no replica configured, or one still resting after a failure, the read goes straight to
    // the primary.
    if (replica_ && !replica_->Away()) {
        try {
            ConnectionPool::Lease lease = replica_->Acquire();
            pqxx::nontransaction transaction(*lease);
            // An empty position asks for no check. Otherwise the replica compares its own replay
            // position with it; the coalesce covers a server that is not replaying WAL, whose
            // position is null, and counts it as caught up.
            const bool caughtUp =
                after.empty() ||
                transaction
                    .exec_params1("SELECT coalesce(pg_last_wal_replay_lsn() >= $1::pg_lsn, true)",
                                  after)[0]
                    .as<bool>();
            if (caughtUp) {
                // If this fails midway the same callback runs again on the primary, so it must
                // assign its results and not append to them.
                read(transaction);
                return;
            }
        } catch (const pqxx::broken_connection& error) {
            // Out of reach, or cut at its time limit: the primary answers meanwhile.
            replica_->SetAway(kReplicaRest);
            LogLine(Severity::Warning, "replica-unavailable",
                    fmt::format("the replica is out of reach or hangs, reads go to the primary "
                                "for {} s: {}",
                                kReplicaRest.count(), error.what()));
        } catch (const pqxx::sql_error& error) {
            // Cancelled at its time limit, or by a conflict with the replay.
            LogLine(Severity::Warning, "replica-failed",
                    fmt::format("a read on the replica failed, the primary answers it: {}",
                                error.what()));
        }
    }
    // Reached when the replica was skipped, is still behind the position, or failed with one of
    // the two errors caught above. Other exceptions, a Refusal among them, pass through to Handle.
    ReadOwn(primary, read);
}

// Checks the path's id against the configured set and returns the set's own string, which lives as
// long as this object and does not depend on the request.
const std::string& GameApi::KnownLeaderboard(const ApiRequest& request) const {
    const auto found = config_.leaderboards.find(PathId(request));
    if (found == config_.leaderboards.end())
        throw Refusal(404, "unknown-leaderboard", "this server keeps no such leaderboard");
    return *found;
}

const std::string& GameApi::KnownAchievement(const ApiRequest& request) const {
    const auto found = config_.achievements.find(PathId(request));
    if (found == config_.achievements.end())
        throw Refusal(404, "unknown-achievement", "this server keeps no such achievement");
    return *found;
}

// A configured header that is absent or empty in the request falls back to the peer's address, so
// a sign-up is still counted under some address.
std::string GameApi::ClientAddress(const ApiRequest& request) const {
    if (!config_.clientAddressHeader.empty()) {
        const std::string_view named = request.Header(config_.clientAddressHeader);
        if (!named.empty()) return std::string(named);
    }
    return request.peerAddress;
}

ApiResponse GameApi::Health(const ApiRequest&, const Player*, PrimaryConnection& primary) const {
    // A failure throws and Handle turns it into an error status, so a 200 means that the primary
    // answered a query. The replica is not asked.
    ReadOwn(primary, [](pqxx::transaction_base& read) { read.exec1("SELECT 1"); });
    return Answer(200, {{"status", "ok"}});
}

// --- players
// -------------------------------------------------------------------------------------

ApiResponse GameApi::Register(const ApiRequest& request, const Player*,
                              PrimaryConnection& primary) const {
    const json body = BodyObject(request);
    // Kept when the body has no "name". A name that is present must be valid: an explicit null is
    // refused, not replaced by the default.
    std::string name = kDefaultPlayerName;
    if (const auto given = body.find("name"); given != body.end()) {
        if (!given->is_string() || !IsPlayerName(given->get<std::string>()))
            throw Refusal(400, "bad-name",
                          "a player's name is 1 to 32 bytes of text with something to see, and "
                          "no control characters, quotes, backslashes, angle brackets or "
                          "direction overrides");
        name = given->get<std::string>();
    }
    // Only the token's hash is handed to PlayerRecords. The token itself leaves in the answer
    // below, and SignIn does not repeat it.
    const std::string token = TokenKey::NewToken();
    Player player;
    Write(primary, [&](pqxx::work& work) {
        // Counted in the same transaction as the registration, so the refusal rolls back what the
        // count wrote. The limit itself still passes: with a limit of 5, a count of 5 goes on and
        // 6 gets the 429.
        if (PlayerRecords::CountSignUp(work, ClientAddress(request)) >
            config_.limits.signUpsPerMinute)
            throw Refusal(429, "too-many-sign-ups",
                          fmt::format("at most {} new players a minute from one address",
                                      config_.limits.signUpsPerMinute));
        player = PlayerRecords::Register(work, key_.Hash(token), name);
    });
    return Answer(201, {{"playerId", player.id}, {"name", player.name}, {"token", token}});
}

// Handle has already matched the token to a player, so the whole sign-in is to report who that is.
ApiResponse GameApi::SignIn(const ApiRequest&, const Player* player, PrimaryConnection&) const {
    return Answer(200, {{"playerId", player->id}, {"name", player->name}});
}

// --- leaderboards
// --------------------------------------------------------------------------------

ApiResponse GameApi::SubmitScore(const ApiRequest& request, const Player* player,
                                 PrimaryConnection& primary) const {
    // The leaderboard and the score's form are checked before the transaction, so a malformed
    // request opens none of its own.
    const std::string& leaderboard = KnownLeaderboard(request);
    const int64_t score = WholeField(BodyObject(request), "score", 0, kMaxScore);
    int beaten = 0;
    const std::string readAfter = WriteToReadBack(primary, [&](pqxx::work& work) {
        const PlayerRecords::Submission submission =
            PlayerRecords::CountSubmission(work, player->id);
        // The ban comes ahead of the rate and the plausibility tests, so a banned player gets 403
        // whatever the score. A throw from any of the three leaves the submission uncounted and
        // the score unrecorded.
        if (submission.banned)
            throw Refusal(403, "banned", "this player's scores are no longer kept");
        if (submission.inWindow > config_.limits.scoresPerMinute)
            throw Refusal(
                429, "too-many-scores",
                fmt::format("at most {} scores a minute", config_.limits.scoresPerMinute));
        // The ceiling grows with the account's age. At 100 points a second, an account 60 s old
        // may submit 6000, while 6001 is logged and refused.
        const double most = config_.limits.survivalPointsPerSecond * submission.accountSeconds;
        if (static_cast<double>(score) > most) {
            LogLine(Severity::Warning, "impossible-score",
                    fmt::format("refused score {} of player {} on {}: more than {} points a "
                                "second over the account's {:.0f} s",
                                score, player->id, leaderboard,
                                config_.limits.survivalPointsPerSecond, submission.accountSeconds));
            throw Refusal(422, "impossible-score",
                          "no run since the account was made could reach this score");
        }
        beaten = ScoreBoard::Record(work, leaderboard, player->id, score);
    });
    // The readAfter value is in the form that LoadScores takes as its "after" parameter.
    return Answer(200, {{"spansBeaten", beaten}, {"readAfter", readAfter}});
}

ApiResponse GameApi::LoadScores(const ApiRequest& request, const Player* player,
                                PrimaryConnection& primary) const {
    const std::string& leaderboard = KnownLeaderboard(request);
    const Span span = SpanParam(request);
    const bool aroundPlayer = AroundPlayerParam(request);
    // ParseWhole gives an empty optional for text that is no number in range. A missing parameter
    // asks for 25 rows.
    const std::optional<int64_t> rows =
        ParseWhole(QueryValue(request, "rows", "25"), 1, kMaxPageRows);
    if (!rows) throw Refusal(400, "bad-rows", fmt::format("'rows' must be 1 to {}", kMaxPageRows));
    // Checked here because the text is later cast to pg_lsn in SQL. A malformed one would raise an
    // sql_error there, which Read would take for a failure of the replica.
    const std::string after = QueryValue(request, "after", "");
    if (!after.empty() && !IsWalPosition(after))
        throw Refusal(400, "bad-after", "'after' must be a WAL position such as 0/16B3748");

    ScorePage page;
    Read(primary, after, [&](pqxx::transaction_base& read) {
        page = ScoreBoard::Page(read, leaderboard, span, player->id, aroundPlayer,
                                static_cast<int>(*rows));
    });
    // Made an array explicitly: a default json value is null, and without rows it would be sent as
    // null instead of [].
    json list = json::array();
    for (const ScoreRow& row : page.rows) list.push_back(RowJson(row));
    // The player's own row is null when the page has none for them; the key is present either way.
    return Answer(
        200, {{"player", page.player ? RowJson(*page.player) : json()}, {"rows", std::move(list)}});
}

// --- achievements
// --------------------------------------------------------------------------------

ApiResponse GameApi::UnlockAchievement(const ApiRequest& request, const Player* player,
                                       PrimaryConnection& primary) const {
    const std::string& achievement = KnownAchievement(request);
    // A failure throws out of Write, so the answer below, with its fixed "unlocked": true, is sent
    // only after the commit. The request's body is not looked at.
    Write(primary,
          [&](pqxx::work& work) { AchievementRecords::Unlock(work, player->id, achievement); });
    return Answer(200, {{"id", achievement}, {"unlocked", true}});
}

ApiResponse GameApi::IncrementAchievement(const ApiRequest& request, const Player* player,
                                          PrimaryConnection& primary) const {
    const std::string& achievement = KnownAchievement(request);
    // The range is checked on the 64-bit value before it is narrowed to int. The lower bound of 1
    // means that a step count can neither stand still nor go down.
    const auto steps =
        static_cast<int>(WholeField(BodyObject(request), "steps", 1, kMaxAchievementSteps));
    int total = 0;
    Write(primary, [&](pqxx::work& work) {
        total = AchievementRecords::Increment(work, player->id, achievement, steps);
    });
    return Answer(200, {{"id", achievement}, {"steps", total}});
}

ApiResponse GameApi::ListAchievements(const ApiRequest&, const Player* player,
                                      PrimaryConnection& primary) const {
    std::vector<AchievementRecord> records;
    ReadOwn(primary, [&](pqxx::transaction_base& read) {
        records = AchievementRecords::List(read, player->id);
    });
    json list = json::array();
    for (const AchievementRecord& record : records)
        list.push_back({{"id", record.id}, {"unlocked", record.unlocked}, {"steps", record.steps}});
    return Answer(200, {{"achievements", std::move(list)}});
}

// --- saved games
// ---------------------------------------------------------------------------------

ApiResponse GameApi::WriteSavedGame(const ApiRequest& request, const Player* player,
                                    PrimaryConnection& primary) const {
    const std::string name = SavedGameName(request);
    // The body is the saved game itself, raw bytes and not JSON. One of exactly the limit is
    // accepted.
    if (static_cast<int64_t>(request.body.size()) > config_.limits.savedGameBytes)
        throw Refusal(
            413, "too-large",
            fmt::format("a saved game holds at most {} bytes", config_.limits.savedGameBytes));
    std::optional<std::string> writtenAt;
    Write(primary, [&](pqxx::work& work) {
        writtenAt = SavedGameRecords::Write(work, player->id, name, request.body,
                                            config_.limits.savedGamesPerPlayer);
        // An empty result means that the player's allowance is used up. Throwing inside the lambda
        // rolls the transaction back, and it makes the dereference of writtenAt in the answer
        // valid.
        if (!writtenAt)
            throw Refusal(409, "too-many-saved-games",
                          fmt::format("a player keeps at most {} saved games",
                                      config_.limits.savedGamesPerPlayer));
    });
    return Answer(200, {{"name", name}, {"bytes", request.body.size()}, {"writtenAt", *writtenAt}});
}

ApiResponse GameApi::ReadSavedGame(const ApiRequest& request, const Player* player,
                                   PrimaryConnection& primary) const {
    const std::string name = SavedGameName(request);
    std::optional<SavedGameRecord> game;
    ReadOwn(primary, [&](pqxx::transaction_base& read) {
        game = SavedGameRecords::Read(read, player->id, name);
    });
    if (!game) throw Refusal(404, "no-such-saved-game", "there is no saved game of that name");
    ApiResponse response;
    // The body is the game's bytes alone, so the time of writing travels in a header.
    response.headers.emplace_back("X-Written-At", game->writtenAt);
    response.body = std::move(game->data);
    response.contentType = "application/octet-stream";
    return response;
}

ApiResponse GameApi::DeleteSavedGame(const ApiRequest& request, const Player* player,
                                     PrimaryConnection& primary) const {
    const std::string name = SavedGameName(request);
    bool deleted = false;
    Write(primary,
          [&](pqxx::work& work) { deleted = SavedGameRecords::Delete(work, player->id, name); });
    // Thrown after the commit, which is harmless as no row was deleted. Deleting the same name
    // twice therefore gives 204 and then 404.
    if (!deleted) throw Refusal(404, "no-such-saved-game", "there is no saved game of that name");
    ApiResponse response;
    response.status = 204;
    return response;
}

ApiResponse GameApi::ListSavedGames(const ApiRequest&, const Player* player,
                                    PrimaryConnection& primary) const {
    std::vector<SavedGameRecord> games;
    ReadOwn(primary, [&](pqxx::transaction_base& read) {
        games = SavedGameRecords::List(read, player->id);
    });
    json list = json::array();
    // Lists name, size and time only; the data of a game is fetched by its name through
    // ReadSavedGame.
    for (const SavedGameRecord& game : games)
        list.push_back({{"name", game.name}, {"bytes", game.bytes}, {"writtenAt", game.writtenAt}});
    return Answer(200, {{"savedGames", std::move(list)}});
}

}  // namespace deflect::server
