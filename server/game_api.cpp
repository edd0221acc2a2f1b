/*
 * Answers the game's HTTP requests: checks the input, runs the database work on leased connections
 * and replies in JSON, or in raw bytes for a saved game. Install wraps every route in Guarded,
 * most of them through Authorized, which first finds the player from the bearer token. A handler
 * turns a request down by throwing Refusal, and Guarded makes the answer from it. Writes go to the
 * primary; leaderboard reads may go to a replica, once it has replayed the position that a score
 * submission returned. Connections used by the record classes must have been through Prepare.
 */
#include "server/game_api.h"

#include <pqxx/pqxx>

#include <cstdio>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <pqxx/except>
#include <pqxx/nontransaction>

#include "server/achievement_records.h"
#include "server/refusal.h"
#include "server/request_checks.h"
#include "server/saved_game_records.h"
#include "server/score_board.h"

namespace deflect::server {
namespace {

using nlohmann::json;

constexpr const char* kJson = "application/json";
constexpr const char* kDefaultPlayerName = "Player";

void Answer(httplib::Response& response, int status, const json& body) {
    response.status = status;
    response.set_content(body.dump(), kJson);
}

// HTTP requires a 401 to name the scheme to sign in with. The 60 seconds go with the per-minute
// score limit that SubmitScore refuses with 429.
void AnswerRefusal(httplib::Response& response, const Refusal& refusal) {
    if (refusal.status == 401) response.set_header("WWW-Authenticate", "Bearer");
    if (refusal.status == 429) response.set_header("Retry-After", "60");
    Answer(response, refusal.status, {{"error", refusal.code}, {"message", refusal.what()}});
}

void LogLine(const std::string& line) {
    std::fprintf(stderr, "deflect-server: %s\n", line.c_str());
}

// The request's body as a JSON object; an empty body reads as {}.
json BodyObject(const httplib::Request& request) {
    if (request.body.empty()) return json::object();
    // The last argument turns parse exceptions off: broken text gives a discarded value, which is
    // no object, so it gets the same 400 as a valid array or number instead of Guarded's 500.
    json body = json::parse(request.body, nullptr, false);
    if (!body.is_object()) throw Refusal(400, "bad-body", "the body is not a JSON object");
    return body;
}

// A whole number field of a JSON body within [low, high] (low >= 0).
int64_t WholeField(const json& body, const char* name, int64_t low, int64_t high) {
    const auto field = body.find(name);
    // JSON numbers too large for 64 bits arrive as floating point, and are refused with them.
    if (field != body.end() && field->is_number_integer()) {
        // Only a signed value can be negative, and it is ruled out before the unsigned comparison,
        // where -1 would become a huge number. Comparing unsigned makes 9223372036854775808 fail
        // the upper bound instead of wrapping to a negative number.
        const bool negative = !field->is_number_unsigned() && field->get<int64_t>() < 0;
        if (!negative && field->get<uint64_t>() >= static_cast<uint64_t>(low) &&
            field->get<uint64_t>() <= static_cast<uint64_t>(high))
            return field->get<int64_t>();
    }
    // A missing field, another type such as "5" or 5.0, and a number out of range all end here.
    // The code carries the field's name: score gives bad-score.
    throw Refusal(400, fmt::format("bad-{}", name),
                  fmt::format("'{}' must be a whole number from {} to {}", name, low, high));
}

// The fallback stands in only for an absent parameter. An empty one is returned as it is, so
// "?span=" is refused by SpanParam, not read as all-time.
std::string QueryValue(const httplib::Request& request, const char* name, const char* fallback) {
    return request.has_param(name) ? request.get_param_value(name) : fallback;
}

Span SpanParam(const httplib::Request& request) {
    const std::string span = QueryValue(request, "span", "all-time");
    if (span == "daily") return Span::Daily;
    if (span == "weekly") return Span::Weekly;
    if (span == "all-time") return Span::AllTime;
    throw Refusal(400, "bad-span", "'span' must be daily, weekly or all-time");
}

bool AroundPlayerParam(const httplib::Request& request) {
    const std::string start = QueryValue(request, "start", "top");
    if (start == "top") return false;
    if (start == "player") return true;
    throw Refusal(400, "bad-start", "'start' must be top or player");
}

json RowJson(const ScoreRow& row) {
    return {
        {"playerId", row.playerId}, {"name", row.name}, {"score", row.score}, {"rank", row.rank}};
}

// Reads the first capture of the matched route, so it serves only routes whose pattern has a group
// for the name. That pattern lets through anything but a slash, hence the check here.
std::string SavedGameName(const httplib::Request& request) {
    std::string name = request.matches[1];
    if (!IsSavedGameName(name))
        throw Refusal(400, "bad-name",
                      "a saved game's name is 1 to 64 of A-Z a-z 0-9 _ - . and starts with no dot");
    return name;
}

// If work throws, commit is not reached and the transaction rolls back as it is destroyed.
// Handlers rely on this: a Refusal thrown inside work also undoes the statements that ran before
// it.
void Commit(pqxx::connection& connection, const std::function<void(pqxx::work&)>& work) {
    pqxx::work transaction(connection);
    work(transaction);
    transaction.commit();
}

}  // namespace

// The replica may be null; Read then uses the primary alone.
GameApi::GameApi(const ServerConfig& config, TokenKey key, ConnectionPool& primary,
                 ConnectionPool* replica)
    : config_(config), key_(key), primary_(primary), replica_(replica) {}

// Has the shape of ConnectionPool::Setup, because prepared statements belong to one connection and
// a replacement needs them again. Connections to the replica need them too: Read runs
// ScoreBoard::Page there.
void GameApi::Prepare(pqxx::connection& connection) {
    PlayerRecords::Prepare(connection);
    ScoreBoard::Prepare(connection);
    AchievementRecords::Prepare(connection);
    SavedGameRecords::Prepare(connection);
}

// The handlers capture this, so the GameApi must outlive the server's use of them.
void GameApi::Install(httplib::Server& server) {
    using Req = const httplib::Request&;
    using Res = httplib::Response&;
    // A 200 means that the primary has just run a statement; when it is out of reach, Guarded
    // answers 503. The replica is not asked, and no token is needed.
    server.Get("/v1/health", Guarded([this](Req, Res response) {
                   ReadOwn([](pqxx::transaction_base& read) { read.exec1("SELECT 1"); });
                   Answer(response, 200, {{"status", "ok"}});
               }));
    // Guarded without Authorized: the caller has no token until this request gives it one.
    server.Post("/v1/players",
                Guarded([this](Req request, Res response) { Register(request, response); }));
    server.Post("/v1/sign-in", Authorized([this](Req, Res response, const Player& player) {
                    SignIn(response, player);
                }));
    // The captured segment becomes matches[1], which KnownLeaderboard reads. A group added before
    // it would shift that index.
    const std::string scores = R"(/v1/leaderboards/([^/]+)/scores)";
    server.Post(scores, Authorized([this](Req request, Res response, const Player& player) {
                    SubmitScore(request, response, player);
                }));
    server.Get(scores, Authorized([this](Req request, Res response, const Player& player) {
                   LoadScores(request, response, player);
               }));
    server.Get("/v1/achievements", Authorized([this](Req, Res response, const Player& player) {
                   ListAchievements(response, player);
               }));
    server.Post(R"(/v1/achievements/([^/]+)/unlock)",
                Authorized([this](Req request, Res response, const Player& player) {
                    UnlockAchievement(request, response, player);
                }));
    server.Post(R"(/v1/achievements/([^/]+)/increment)",
                Authorized([this](Req request, Res response, const Player& player) {
                    IncrementAchievement(request, response, player);
                }));
    server.Get("/v1/saved-games", Authorized([this](Req, Res response, const Player& player) {
                   ListSavedGames(response, player);
               }));
    const std::string savedGame = R"(/v1/saved-games/([^/]+))";
    server.Put(savedGame, Authorized([this](Req request, Res response, const Player& player) {
                   WriteSavedGame(request, response, player);
               }));
    server.Get(savedGame, Authorized([this](Req request, Res response, const Player& player) {
                   ReadSavedGame(request, response, player);
               }));
    server.Delete(savedGame, Authorized([this](Req request, Res response, const Player& player) {
                      DeleteSavedGame(request, response, player);
                  }));
    // The library also calls this for the error statuses that handlers set through Answer. Those
    // have a body already, and the check below keeps it from being overwritten.
    server.set_error_handler([](Req, Res response) {
        // Answers the library made itself (no route, a body over the limit) get a JSON reason.
        if (!response.body.empty()) return;
        // WriteSavedGame uses the code "too-large" for its own limit as well, so a client sees one
        // code whichever limit the body went over.
        const bool tooLarge = response.status == 413, noRoute = response.status == 404;
        Answer(response, response.status,
               {{"error", tooLarge  ? "too-large"
                          : noRoute ? "no-such-route"
                                    : "bad-request"},
                {"message", tooLarge  ? "the body is too large"
                            : noRoute ? "no such route"
                                      : "the request cannot be read"}});
    });
}

// --- plumbing
// ------------------------------------------------------------------------------------

GameApi::Handler GameApi::Guarded(Handler handler) {
    return [handler = std::move(handler)](const httplib::Request& request,
                                          httplib::Response& response) {
        try {
            // The handlers fill in the response only after their database work has succeeded, so
            // an exception from that work leaves no half-made answer for the clauses below to
            // clear away.
            handler(request, response);
        } catch (const Refusal& refusal) {
            AnswerRefusal(response, refusal);
        } catch (const pqxx::broken_connection& error) {
            // broken_connection is a std::exception, so its clause must stand before the general
            // one, or an outage would be answered with 500 instead of 503. In both clauses the
            // details go to the log and the client gets a fixed text.
            LogLine(fmt::format("the database is out of reach: {}", error.what()));
            Answer(response, 503,
                   {{"error", "database-unavailable"}, {"message", "try again later"}});
        } catch (const std::exception& error) {
            LogLine(fmt::format("{} {}: {}", request.method, request.path, error.what()));
            Answer(response, 500, {{"error", "internal"}, {"message", "internal error"}});
        }
    };
}

GameApi::Handler GameApi::Authorized(PlayerHandler handler) {
    return Guarded([this, handler = std::move(handler)](const httplib::Request& request,
                                                        httplib::Response& response) {
        // Authenticate runs inside the guarded function, so its 401 and a database failure during
        // the lookup are answered like those of the handler. The handler is not entered without a
        // player.
        handler(request, response, Authenticate(request));
    });
}

Player GameApi::Authenticate(const httplib::Request& request) {
    // The token is only a view, so the header's text is kept in a local for as long as the token
    // is in use.
    const std::string header = request.get_header_value("Authorization");
    const std::string_view token = BearerToken(header);
    if (token.empty()) throw Refusal(401, "no-token", "sign in first: no bearer token was sent");
    // Tokens are 43 characters; a longer one is refused before any hashing or query.
    std::optional<Player> player;
    if (token.size() <= 64) {
        // This block gives the lease back before the handler takes its own. A request that held
        // one slot while waiting for a second could wait forever once every slot was held that
        // way.
        ConnectionPool::Lease lease = primary_.Acquire();
        pqxx::nontransaction read(*lease);
        // Register hands over the token's hash from the same key_, so the lookup finds a player
        // only while the server keeps that key.
        player = PlayerRecords::FindByToken(read, key_.Hash(token));
    }
    if (!player) throw Refusal(401, "unknown-token", "the token is not one this server gave");
    return *player;
}

// The transaction ends inside Commit, before the lease returns the connection to the pool. Once
// this returns the work is committed, so a handler that answers afterwards reports only what was
// stored.
void GameApi::Write(const std::function<void(pqxx::work&)>& work) {
    ConnectionPool::Lease lease = primary_.Acquire();
    Commit(*lease, work);
}

// Like Write, but also returns a log position for the client to send back as 'after', so that a
// later Read does not use a replica that still lacks this write.
std::string GameApi::WriteToReadBack(const std::function<void(pqxx::work&)>& work) {
    ConnectionPool::Lease lease = primary_.Acquire();
    Commit(*lease, work);
    // Asked after the commit: the commit record is then behind this position.
    pqxx::nontransaction after(*lease);
    // Other sessions may have moved the position past this commit. That can only make Read ask
    // more of the replica than needed, and so fall back to the primary more often; it cannot hide
    // the write.
    return after.exec1("SELECT pg_current_wal_insert_lsn()::text")[0].as<std::string>();
}

// Reads from the primary, so a player sees their own committed writes at once without having to
// pass a position.
void GameApi::ReadOwn(const std::function<void(pqxx::transaction_base&)>& read) {
    ConnectionPool::Lease lease = primary_.Acquire();
    // One statement or a few independent ones: no transaction round trips around them.
    pqxx::nontransaction transaction(*lease);
    read(transaction);
}

// Uses the primary when there is no replica, when the replica is behind, or when its connection
// breaks. In the last case read may already have run in part and then runs again, so it must
// replace its results and not append to them, as LoadScores does by assigning the whole page.
void GameApi::Read(const std::string& after,
                   const std::function<void(pqxx::transaction_base&)>& read) {
    if (replica_) {
        try {
            ConnectionPool::Lease lease = replica_->Acquire();
            pqxx::nontransaction transaction(*lease);
            // With an empty 'after' any state of the replica will do and the query is skipped.
            // Otherwise, for 0/16B3748, a replica at 0/16B3700 is behind and one at 0/16B3800 will
            // do. The replay position is null on a server that was started without recovery, such
            // as a primary used in the replica's place; coalesce counts that as caught up.
            const bool caughtUp =
                after.empty() ||
                transaction
                    .exec_params1("SELECT coalesce(pg_last_wal_replay_lsn() >= $1::pg_lsn, true)",
                                  after)[0]
                    .as<bool>();
            if (caughtUp) {
                read(transaction);
                return;
            }
        } catch (const pqxx::broken_connection& error) {
            // The primary answers while the replica is away.
            LogLine(fmt::format("the replica is out of reach: {}", error.what()));
        }
    }
    ReadOwn(read);
}

// Returns the configured string and not the request's copy, so the reference holds for as long as
// config_ is unchanged. Refusing other names keeps clients from adding rows for leaderboards they
// made up.
const std::string& GameApi::KnownLeaderboard(const httplib::Request& request) const {
    const auto found = config_.leaderboards.find(std::string(request.matches[1]));
    if (found == config_.leaderboards.end())
        throw Refusal(404, "unknown-leaderboard", "this server keeps no such leaderboard");
    return *found;
}

// Works as KnownLeaderboard does, on the configured achievements, and likewise runs before a
// connection is leased.
const std::string& GameApi::KnownAchievement(const httplib::Request& request) const {
    const auto found = config_.achievements.find(std::string(request.matches[1]));
    if (found == config_.achievements.end())
        throw Refusal(404, "unknown-achievement", "this server keeps no such achievement");
    return *found;
}

// --- players
// -------------------------------------------------------------------------------------

void GameApi::Register(const httplib::Request& request, httplib::Response& response) {
    const json body = BodyObject(request);
    std::string name = kDefaultPlayerName;
    // Only an absent name gets the default. One that is present but null, a number or an empty
    // string is refused.
    if (const auto given = body.find("name"); given != body.end()) {
        if (!given->is_string() || !IsPlayerName(given->get<std::string>()))
            throw Refusal(400, "bad-name",
                          "a player's name is 1 to 32 bytes of text with no control characters, "
                          "quotes, backslashes or angle brackets");
        name = given->get<std::string>();
    }
    // The client gets the token in this answer alone. The player's record is given just the hash,
    // so a lost token cannot be read back from it.
    const std::string token = TokenKey::NewToken();
    Player player;
    Write(
        [&](pqxx::work& work) { player = PlayerRecords::Register(work, key_.Hash(token), name); });
    Answer(response, 201, {{"playerId", player.id}, {"name", player.name}, {"token", token}});
}

// Authorized has already looked the player up, so this only returns what it found; no new token is
// made.
void GameApi::SignIn(httplib::Response& response, const Player& player) {
    Answer(response, 200, {{"playerId", player.id}, {"name", player.name}});
}

// --- leaderboards
// --------------------------------------------------------------------------------

void GameApi::SubmitScore(const httplib::Request& request, httplib::Response& response,
                          const Player& player) {
    const std::string& leaderboard = KnownLeaderboard(request);
    // The leaderboard and the score are checked before a connection is leased, so a malformed
    // request costs no database work.
    const int64_t score = WholeField(BodyObject(request), "score", 0, kMaxScore);
    int beaten = 0;
    // The count, the checks and the record share one transaction. A refusal below therefore also
    // undoes anything CountSubmission wrote.
    const std::string readAfter = WriteToReadBack([&](pqxx::work& work) {
        const PlayerRecords::Submission submission =
            PlayerRecords::CountSubmission(work, player.id);
        // The limit itself is allowed: with 10 a minute, a count of 10 passes and 11 is refused.
        if (submission.inWindow > config_.limits.scoresPerMinute)
            throw Refusal(
                429, "too-many-scores",
                fmt::format("at most {} scores a minute", config_.limits.scoresPerMinute));
        // The bound grows with the age of the account. At 50 points a second, an account 120 s old
        // may send up to 6000, and 6001 is refused.
        const double most = config_.limits.survivalPointsPerSecond * submission.accountSeconds;
        if (static_cast<double>(score) > most) {
            LogLine(
                fmt::format("refused score {} of player {} on {}: more than {} points a "
                            "second over the account's {:.0f} s",
                            score, player.id, leaderboard, config_.limits.survivalPointsPerSecond,
                            submission.accountSeconds));
            throw Refusal(422, "impossible-score",
                          "no run since the account was made could reach this score");
        }
        beaten = ScoreBoard::Record(work, leaderboard, player.id, score);
    });
    // readAfter is meant to come back as the 'after' of LoadScores, so that the player finds this
    // score on the page.
    Answer(response, 200, {{"spansBeaten", beaten}, {"readAfter", readAfter}});
}

void GameApi::LoadScores(const httplib::Request& request, httplib::Response& response,
                         const Player& player) {
    const std::string& leaderboard = KnownLeaderboard(request);
    const Span span = SpanParam(request);
    const bool aroundPlayer = AroundPlayerParam(request);
    // An unreadable number and one out of range both leave this empty and get the same 400. The
    // check comes before the value is narrowed to int below.
    const std::optional<int64_t> rows =
        ParseWhole(QueryValue(request, "rows", "25"), 1, kMaxPageRows);
    if (!rows) throw Refusal(400, "bad-rows", fmt::format("'rows' must be 1 to {}", kMaxPageRows));
    const std::string after = QueryValue(request, "after", "");
    // Read casts this text to pg_lsn on the replica. A malformed one would raise an SQL error
    // there and be answered with 500, so it is refused here with 400.
    if (!after.empty() && !IsWalPosition(after))
        throw Refusal(400, "bad-after", "'after' must be a WAL position such as 0/16B3748");

    ScorePage page;
    Read(after, [&](pqxx::transaction_base& read) {
        page = ScoreBoard::Page(read, leaderboard, span, player.id, aroundPlayer,
                                static_cast<int>(*rows));
    });
    // Made an array from the start: a default json value is null, and a page without rows would be
    // sent as null instead of [].
    json list = json::array();
    for (const ScoreRow& row : page.rows) list.push_back(RowJson(row));
    // The player's own row is sent apart from the page, and is null when ScoreBoard::Page found
    // none.
    Answer(response, 200,
           {{"player", page.player ? RowJson(*page.player) : json()}, {"rows", std::move(list)}});
}

// --- achievements
// --------------------------------------------------------------------------------

void GameApi::UnlockAchievement(const httplib::Request& request, httplib::Response& response,
                                const Player& player) {
    const std::string& achievement = KnownAchievement(request);
    // The answer does not tell a first unlock from a repeated one, so a client may send it again
    // after a lost reply.
    Write([&](pqxx::work& work) { AchievementRecords::Unlock(work, player.id, achievement); });
    Answer(response, 200, {{"id", achievement}, {"unlocked", true}});
}

void GameApi::IncrementAchievement(const httplib::Request& request, httplib::Response& response,
                                   const Player& player) {
    const std::string& achievement = KnownAchievement(request);
    // The lower bound of 1 keeps the total from falling, and the range is checked before the value
    // is narrowed to int.
    const auto steps =
        static_cast<int>(WholeField(BodyObject(request), "steps", 1, kMaxAchievementSteps));
    int total = 0;
    // Unlike an unlock, this adds every time it is sent: 3 steps sent twice to an achievement at 0
    // make 6. The total comes from the same statement that adds, so it includes concurrent
    // increments that were committed before it.
    Write([&](pqxx::work& work) {
        total = AchievementRecords::Increment(work, player.id, achievement, steps);
    });
    Answer(response, 200, {{"id", achievement}, {"steps", total}});
}

void GameApi::ListAchievements(httplib::Response& response, const Player& player) {
    std::vector<AchievementRecord> records;
    ReadOwn(
        [&](pqxx::transaction_base& read) { records = AchievementRecords::List(read, player.id); });
    json list = json::array();
    for (const AchievementRecord& record : records)
        list.push_back({{"id", record.id}, {"unlocked", record.unlocked}, {"steps", record.steps}});
    Answer(response, 200, {{"achievements", std::move(list)}});
}

// --- saved games
// ---------------------------------------------------------------------------------

void GameApi::WriteSavedGame(const httplib::Request& request, httplib::Response& response,
                             const Player& player) {
    const std::string name = SavedGameName(request);
    // A body of exactly the limit is accepted. It is taken as raw bytes and not parsed, and its
    // size is checked before a connection is leased.
    if (static_cast<int64_t>(request.body.size()) > config_.limits.savedGameBytes)
        throw Refusal(
            413, "too-large",
            fmt::format("a saved game holds at most {} bytes", config_.limits.savedGameBytes));
    std::optional<std::string> writtenAt;
    Write([&](pqxx::work& work) {
        writtenAt = SavedGameRecords::Write(work, player.id, name, request.body,
                                            config_.limits.savedGamesPerPlayer);
        // An empty result means that the player has reached the limit. Throwing here rolls the
        // transaction back, and also ensures that writtenAt holds a value when it is read after
        // Write.
        if (!writtenAt)
            throw Refusal(409, "too-many-saved-games",
                          fmt::format("a player keeps at most {} saved games",
                                      config_.limits.savedGamesPerPlayer));
    });
    Answer(response, 200,
           {{"name", name}, {"bytes", request.body.size()}, {"writtenAt", *writtenAt}});
}

void GameApi::ReadSavedGame(const httplib::Request& request, httplib::Response& response,
                            const Player& player) {
    const std::string name = SavedGameName(request);
    std::optional<SavedGameRecord> game;
    ReadOwn([&](pqxx::transaction_base& read) {
        game = SavedGameRecords::Read(read, player.id, name);
    });
    // Thrown after ReadOwn has returned, so the connection is back in the pool by then.
    if (!game) throw Refusal(404, "no-such-saved-game", "there is no saved game of that name");
    response.status = 200;
    // The body is the saved data itself, so the time of writing has to travel in a header.
    response.set_header("X-Written-At", game->writtenAt);
    response.set_content(game->data, "application/octet-stream");
}

void GameApi::DeleteSavedGame(const httplib::Request& request, httplib::Response& response,
                              const Player& player) {
    const std::string name = SavedGameName(request);
    bool deleted = false;
    Write([&](pqxx::work& work) { deleted = SavedGameRecords::Delete(work, player.id, name); });
    // Deleting the same game a second time ends here, since no row is left to delete.
    if (!deleted) throw Refusal(404, "no-such-saved-game", "there is no saved game of that name");
    response.status = 204;
}

// Sends the size and time of each game without its data, which a client fetches by name through
// ReadSavedGame.
void GameApi::ListSavedGames(httplib::Response& response, const Player& player) {
    std::vector<SavedGameRecord> games;
    ReadOwn([&](pqxx::transaction_base& read) { games = SavedGameRecords::List(read, player.id); });
    json list = json::array();
    for (const SavedGameRecord& game : games)
        list.push_back({{"name", game.name}, {"bytes", game.bytes}, {"writtenAt", game.writtenAt}});
    Answer(response, 200, {{"savedGames", std::move(list)}});
}

}  // namespace deflect::server
