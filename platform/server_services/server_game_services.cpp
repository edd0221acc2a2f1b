/*
 * Carries out the game's service calls as HTTP requests, recording each call before deciding its
 * outcome. A call that Refusal or an argument check turns down is answered through the frame
 * queue, so its callback never runs inside the call itself. The others pass through Request, which
 * sends them at once or holds them while a sign-in is under way, and then Send, which adds the
 * token and maps the reply. A non-empty signInsWaiting_ is what marks a sign-in as under way, and
 * FinishSignIn empties it and releases the held requests. The shared state has no lock, so calls
 * and replies must run on one thread.
 */
#include "platform/server_services/server_game_services.h"

#include <map>

#include "platform/log/log.h"
#include "platform/log/trace.h"
#include "platform/server_services/server_answers.h"
#include "platform/services/frame_queue.h"

namespace deflect {
namespace {

using nlohmann::json;

constexpr const char* kJson = "application/json";
constexpr const char* kBytes = "application/octet-stream";

// The name is encoded so that it stays a single segment: "slot 1/a" becomes
// "/v1/saved-games/slot%201%2Fa".
std::string SavedGamePath(const std::string& name) {
    return "/v1/saved-games/" + PathSegment(name);
}

// Only the id is encoded; the action is appended as it is and must already be a plain path word,
// such as "unlock".
std::string AchievementPath(const std::string& id, const char* action) {
    return "/v1/achievements/" + PathSegment(id) + "/" + action;
}

// Bad JSON gives a discarded value instead of an exception. It is neither an object nor an array,
// so callers must check the type before reading a field.
json Parsed(const std::string& body) {
    return json::parse(body, nullptr, false);
}

}  // namespace

// Availability and the server address are fixed here for the object's life. The HTTP client,
// store, queue and call record are held by reference and must outlive it.
ServerGameServices::ServerGameServices(const Config& config, HttpClient& http,
                                       SettingsStore& account, FrameQueue& answers,
                                       ServiceCalls& calls)
    : available_(config.platform == "android"),
      server_(config.services.server),
      names_(config.services),
      http_(http),
      account_(account),
      answers_(answers),
      calls_(calls) {}

// --- plumbing
// ------------------------------------------------------------------------------------

std::optional<ServiceStatus> ServerGameServices::Refusal() const {
    // Availability is tested before sign-in, so off Android the answer is InternalError whatever
    // the sign-in state.
    if (!available_) return ServiceStatus::InternalError;
    // A sign-in on its way counts: the emulated client is signed in from the call, and the
    // front end submits its score right after asking.
    if (!signedIn_ && signInsWaiting_.empty()) return ServiceStatus::SignInRequired;
    return std::nullopt;
}

// The op is kept as a bare pointer until a later frame, so it must be a string literal or live as
// long as one. The trace line goes out before deliver runs, which puts it ahead of whatever the
// callback causes.
void ServerGameServices::Answer(const char* op, ServiceStatus status,
                                std::function<void()> deliver) {
    answers_.Post([op, status, deliver = std::move(deliver)] {
        Trace::Emit("service-answer", {{"op", op}, {"status", ServiceStatusName(status)}});
        if (deliver) deliver();
    });
}

void ServerGameServices::AnswerStatus(const char* op, ServiceStatus status,
                                      GameServices::Done done) {
    Answer(op, status, [done, status] {
        if (done) done(status);
    });
}

void ServerGameServices::Request(const char* op, std::string method, const std::string& path,
                                 std::string body, std::string contentType, Replied replied) {
    // The URL and body are fixed now, but the token is not: Send adds it, so a request held back
    // for a first sign-in still carries the token that sign-in obtained.
    HttpRequest request{
        std::move(method), server_ + path, std::move(contentType), std::move(body), {}};
    if (signInsWaiting_.empty()) return Send(op, std::move(request), std::move(replied));
    // Runs from FinishSignIn, once the outcome is known. After a failed sign-in with nobody signed
    // in, the request is never sent and does not count in sent_, but its callback still gets an
    // answer.
    afterSignIn_.push_back([this, op, request = std::move(request), replied]() mutable {
        if (signedIn_) return Send(op, std::move(request), std::move(replied));
        Trace::Emit("service-answer",
                    {{"op", op}, {"status", ServiceStatusName(ServiceStatus::SignInRequired)}});
        if (replied) replied({ServiceStatus::SignInRequired, {}});
    });
}

// Sends without looking at the sign-in state, which is why the sign-in requests use it directly:
// through Request they would be held back waiting for themselves.
void ServerGameServices::Send(const char* op, HttpRequest request, Replied replied) {
    // With no token yet, as when a new player registers, the request goes out without the header.
    if (!token_.empty()) request.headers.emplace_back("Authorization", "Bearer " + token_);
    ++sent_;
    // The callback keeps a raw this, so the object must still exist when the reply arrives.
    http_.Send(
        std::move(request), [this, op, replied = std::move(replied)](const HttpResult& result) {
            // Counted before the callback runs, so a callback that compares Sent and Answered
            // finds its own request already answered.
            ++answered_;
            const Reply reply{StatusOfAnswer(result), result.body};
            // Traces the raw HTTP code beside the mapped status, because several codes share one:
            // 400 and 409 both become InternalError.
            Trace::Emit(
                "service-answer",
                {{"op", op}, {"status", ServiceStatusName(reply.status)}, {"http", result.status}});
            if (replied) replied(reply);
        });
}

void ServerGameServices::RequestStatus(const char* op, std::string method, const std::string& path,
                                       std::string body, GameServices::Done done) {
    Request(op, std::move(method), path, std::move(body), kJson, [done](const Reply& reply) {
        if (done) done(reply.status);
    });
}

// --- sign-in
// --------------------------------------------------------------------------------------

void ServerGameServices::Initialize(ClientSettings settings) {
    Record({{"op", "Initialize"},
            {"savedGames", settings.savedGames},
            {"debugLog", settings.debugLog}});
    // The first settings win and later calls change nothing. Off Android they are never stored, so
    // Activate has no effect there.
    if (available_ && !settings_) settings_ = settings;
}

void ServerGameServices::Activate() {
    Record({{"op", "Activate"}});
    // Needs Initialize first. The flag blocks no request; it only decides the "shown" value
    // recorded by the two Show calls.
    if (available_ && settings_) active_ = true;
}

// Uses the stored token if there is one and registers a new player otherwise. allowSignInScreens
// is recorded but does not change the path taken.
void ServerGameServices::SignIn(bool allowSignInScreens, GameServices::Done done) {
    Record({{"op", "SignIn"}, {"allowSignInScreens", allowSignInScreens}});
    if (!available_ || !settings_)
        return AnswerStatus("SignIn", ServiceStatus::InternalError, done);
    // Two first sign-ins at once would make two accounts: later ones wait for the first.
    signInsWaiting_.push_back(std::move(done));
    // The callback was added first, even if it is null, because the list's size is the in-progress
    // mark. The first call makes it 1 and goes on; a second makes it 2 and returns, and
    // FinishSignIn answers both.
    if (signInsWaiting_.size() > 1) return;
    const std::string token = account_.GetString(kTokenKey);
    if (token.empty())
        Register();
    else
        SignInWith(token);
}

void ServerGameServices::Register() {
    Send("SignIn", {"POST", server_ + "/v1/players", kJson, json{{"name", kPlayerName}}.dump(), {}},
         [this](const Reply& reply) {
             // A 2xx reply without a string token is reported as InternalError, since without one
             // the player could not be recognised again. Other failures keep their own status.
             const json account = Parsed(reply.body);
             if (reply.status != ServiceStatus::Success || !account.contains("token") ||
                 !account["token"].is_string())
                 return FinishSignIn(reply.status == ServiceStatus::Success
                                         ? ServiceStatus::InternalError
                                         : reply.status,
                                     {});
             // The token is set before FinishSignIn because the requests released there send it.
             // Storing it makes the next SignIn take the SignInWith path instead of creating
             // another account.
             token_ = account["token"];
             account_.SetString(kTokenKey, token_);
             FinishSignIn(ServiceStatus::Success, account);
         });
}

void ServerGameServices::SignInWith(const std::string& token) {
    // Must come before Send, which reads token_ for the header that identifies the player.
    token_ = token;
    Send("SignIn", {"POST", server_ + "/v1/sign-in", kJson, "{}", {}}, [this](const Reply& reply) {
        // The refused token stays in the store and no new account is made; the caller gets
        // AuthenticationError.
        if (reply.status == ServiceStatus::AuthenticationError)
            Log::Write("game services: the server does not know this player's account token");
        FinishSignIn(reply.status, Parsed(reply.body));
    });
}

// Ends both sign-in paths. A success counts only if the reply names the player with string
// playerId and name fields; otherwise it becomes InternalError and user_ stays as it was.
void ServerGameServices::FinishSignIn(ServiceStatus status, const json& player) {
    const bool named = player.is_object() && player.contains("playerId") &&
                       player["playerId"].is_string() && player.contains("name") &&
                       player["name"].is_string();
    if (status == ServiceStatus::Success && !named) status = ServiceStatus::InternalError;
    if (status == ServiceStatus::Success) {
        signedIn_ = true;
        user_ = {player["playerId"], player["name"], true};
    }
    // signedIn_ and user_ are already updated, so a callback sees the new player. The list is
    // emptied before the callbacks run, so a request made inside one is not queued behind the
    // finished sign-in, and a SignIn made inside one starts afresh.
    for (const GameServices::Done& done : std::exchange(signInsWaiting_, {}))
        if (done) done(status);
    // Swapped out before running, so requests queued meanwhile go into a new list instead of
    // changing the one being walked.
    for (const auto& request : std::exchange(afterSignIn_, {})) request();
}

void ServerGameServices::SignOut() {
    Record({{"op", "SignOut"}});
    // The account stays: the next sign-in is the same player.
    signedIn_ = false;
}

// After a sign-out the id and name of the last player remain; only authenticated follows
// signedIn_.
LocalUser ServerGameServices::CurrentUser() const {
    LocalUser user = user_;
    user.authenticated = signedIn_;
    return user;
}

// --- achievements
// ---------------------------------------------------------------------------------

void ServerGameServices::UnlockAchievement(std::string id, GameServices::Done done) {
    Record({{"op", "UnlockAchievement"}, {"id", names_.NameOf(id)}});
    if (const auto refused = Refusal()) return AnswerStatus("UnlockAchievement", *refused, done);
    RequestStatus("UnlockAchievement", "POST", AchievementPath(id, "unlock"), "{}", done);
}

void ServerGameServices::IncrementAchievement(std::string id, int steps, GameServices::Done done) {
    Record({{"op", "IncrementAchievement"}, {"id", names_.NameOf(id)}, {"steps", steps}});
    std::optional<ServiceStatus> refused = Refusal();
    // Applied only when Refusal had no objection, so a signed-out call with 0 steps still reports
    // SignInRequired.
    if (!refused && steps <= 0) refused = ServiceStatus::InternalError;
    if (refused) return AnswerStatus("IncrementAchievement", *refused, done);
    RequestStatus("IncrementAchievement", "POST", AchievementPath(id, "increment"),
                  json{{"steps", steps}}.dump(), done);
}

void ServerGameServices::ListAchievements(AchievementsListed listed) {
    Record({{"op", "ListAchievements"}});
    if (const auto refused = Refusal())
        return Answer("ListAchievements", *refused, [listed, status = *refused] {
            if (listed) listed(status, {});
        });
    Request("ListAchievements", "GET", "/v1/achievements", {}, {},
            [this, listed](const Reply& reply) {
                // Every achievement the game knows, in the state the server holds for it.
                std::map<std::string, AchievementState> held;
                const json answer = Parsed(reply.body);
                if (answer.is_object() && answer.contains("achievements") &&
                    answer["achievements"].is_array())
                    for (const json& state : answer["achievements"])
                        if (state.is_object() && state.value("id", json()).is_string())
                            held[state["id"]] = {state["id"], state.value("unlocked", false),
                                                 state.value("steps", 0)};
                std::vector<AchievementState> states;
                // The game's own list decides what is returned. If it knows a and b while the
                // server holds b and c, the result is a with only its id filled in, then b as
                // held; c is dropped. On failure the list is empty.
                if (reply.status == ServiceStatus::Success)
                    for (const std::string& id : names_.IdsOf(ServiceNames::Kind::Achievement))
                        states.push_back(held.count(id) ? held[id] : AchievementState{id});
                if (listed) listed(reply.status, states);
            });
}

void ServerGameServices::ShowAchievements() {
    // As the emulated client: nothing is drawn over the game.
    Record({{"op", "ShowAchievements"}, {"shown", active_ && signedIn_}});
}

// --- leaderboards
// ---------------------------------------------------------------------------------

void ServerGameServices::SubmitScore(std::string leaderboardId, int64_t score,
                                     GameServices::Done done) {
    Record({{"op", "SubmitScore"}, {"id", names_.NameOf(leaderboardId)}, {"score", score}});
    if (const auto refused = Refusal()) return AnswerStatus("SubmitScore", *refused, done);
    Request("SubmitScore", "POST", "/v1/leaderboards/" + PathSegment(leaderboardId) + "/scores",
            json{{"score", score}}.dump(), kJson, [this, done](const Reply& reply) {
                const json answer = Parsed(reply.body);
                // The marker is stored before done runs, so a LoadScores made inside done already
                // asks for a page that includes this score. A success without a string marker
                // leaves the previous one in place.
                if (reply.status == ServiceStatus::Success && answer.is_object() &&
                    answer.value("readAfter", json()).is_string())
                    readAfter_ = answer["readAfter"];
                if (done) done(reply.status);
            });
}

void ServerGameServices::LoadScores(std::string leaderboardId, LeaderboardQuery query,
                                    ScoresLoaded loaded) {
    Record({{"op", "LoadScores"},
            {"id", names_.NameOf(leaderboardId)},
            {"start", LeaderboardStartName(query.start)},
            {"rowCount", query.rowCount},
            {"span", LeaderboardSpanName(query.span)},
            {"collection", LeaderboardCollectionName(query.collection)}});
    if (const auto refused = Refusal()) {
        LeaderboardPage page;
        page.status = *refused;
        page.leaderboardId = leaderboardId;
        return Answer("LoadScores", *refused, [loaded, page] {
            if (loaded) loaded(page);
        });
    }
    // The path takes readAfter_ as it is at the call, even if the request is then held for a
    // sign-in. To be sure a new score shows, load from the callback of SubmitScore.
    Request("LoadScores", "GET", ScoresPath(leaderboardId, query, readAfter_), {}, {},
            [leaderboardId, loaded](const Reply& reply) {
                LeaderboardPage page;
                page.status = reply.status;
                if (reply.status == ServiceStatus::Success)
                    page = PageOfAnswer(reply.body).value_or(LeaderboardPage{});
                // Set last because a successful reply replaces the whole page, and PageOfAnswer
                // does not fill in the id. A 2xx body that is no page leaves a default-made one.
                page.leaderboardId = leaderboardId;
                if (loaded) loaded(page);
            });
}

void ServerGameServices::ShowLeaderboards(std::string leaderboardId) {
    json call = {{"op", "ShowLeaderboards"}, {"shown", active_ && signedIn_}};
    if (!leaderboardId.empty()) call["id"] = names_.NameOf(leaderboardId);
    Record(std::move(call));
}

// --- saved games
// ----------------------------------------------------------------------------------

void ServerGameServices::Open(std::string name, DataSource source, ConflictPolicy policy,
                              Opened opened) {
    Record({{"op", "OpenSavedGame"},
            {"name", name},
            {"source", DataSourceName(source)},
            {"conflict", ConflictPolicyName(policy)}});
    // The server writes each saved game whole, so there is nothing to open or to resolve:
    // opening only names the game.
    ServiceStatus status = Refusal().value_or(ServiceStatus::Success);
    // An empty name would leave the saved game's path without its last segment.
    if (status == ServiceStatus::Success && name.empty()) status = ServiceStatus::InternalError;
    // The open flag is true only on success, and reading, writing and deleting all depend on it.
    // Those calls also ask Refusal again, so a game opened before a sign-out cannot be used after
    // it.
    const SavedGame game{name, status == ServiceStatus::Success};
    Answer("OpenSavedGame", status, [opened, status, game] {
        if (opened) opened(status, game);
    });
}

void ServerGameServices::ReadData(const SavedGame& game, Read read) {
    Record({{"op", "ReadSavedGame"}, {"name", game.name}});
    std::optional<ServiceStatus> refused = Refusal();
    if (!refused && !game.open) refused = ServiceStatus::InternalError;
    if (refused)
        return Answer("ReadSavedGame", *refused, [read, status = *refused] {
            if (read) read(status, {});
        });
    Request("ReadSavedGame", "GET", SavedGamePath(game.name), {}, {}, [read](const Reply& reply) {
        // A saved game never written reads as empty, as a new one opens empty.
        if (!read) return;
        // The caller therefore cannot tell a game never written from one written empty; both
        // arrive as Success with no bytes.
        if (reply.status == ServiceStatus::NotFound)
            read(ServiceStatus::Success, {});
        else
            read(reply.status, reply.status == ServiceStatus::Success ? reply.body : "");
    });
}

void ServerGameServices::Write(const SavedGame& game, std::string bytes, SavedGames::Done done) {
    // Records the size rather than the content, and does so before the bytes are moved into the
    // request.
    Record({{"op", "WriteSavedGame"}, {"name", game.name}, {"size", bytes.size()}});
    std::optional<ServiceStatus> refused = Refusal();
    if (!refused && !game.open) refused = ServiceStatus::InternalError;
    if (refused) return AnswerStatus("WriteSavedGame", *refused, done);
    Request("WriteSavedGame", "PUT", SavedGamePath(game.name), std::move(bytes), kBytes,
            [done](const Reply& reply) {
                if (done) done(reply.status);
            });
}

void ServerGameServices::Delete(const SavedGame& game) {
    Record({{"op", "DeleteSavedGame"}, {"name", game.name}});
    // There is no callback to tell, so a refused delete leaves only its record. The empty reply
    // handler is allowed because Request and Send test it before calling.
    if (!Refusal() && game.open)
        Request("DeleteSavedGame", "DELETE", SavedGamePath(game.name), {}, {}, {});
}

void ServerGameServices::List(DataSource source, Listed listed) {
    Record({{"op", "ListSavedGames"}, {"source", DataSourceName(source)}});
    if (const auto refused = Refusal())
        return Answer("ListSavedGames", *refused, [listed, status = *refused] {
            if (listed) listed(status, {});
        });
    Request("ListSavedGames", "GET", "/v1/saved-games", {}, {}, [listed](const Reply& reply) {
        std::vector<std::string> names;
        const json answer = Parsed(reply.body);
        // Entries without a string name are skipped, and a body without the array gives an empty
        // list; the status is passed on either way.
        if (answer.is_object() && answer.contains("savedGames") && answer["savedGames"].is_array())
            for (const json& game : answer["savedGames"])
                if (game.is_object() && game.value("name", json()).is_string())
                    names.push_back(game["name"]);
        if (listed) listed(reply.status, names);
    });
}

// --- events
// ---------------------------------------------------------------------------------------

void ServerGameServices::Increment(std::string id, uint32_t steps) {
    // Nothing is sent or kept, so no later fetch reflects these steps.
    Record({{"op", "IncrementEvent"}, {"id", names_.NameOf(id)}, {"steps", steps}});
}

void ServerGameServices::Fetch(DataSource source, std::string id, Fetched fetched) {
    Record({{"op", "LoadEvent"}, {"id", names_.NameOf(id)}, {"source", DataSourceName(source)}});
    // A refusal takes precedence, so a signed-out player gets SignInRequired and a signed-in one
    // NotFound, with a count of 0.
    const ServiceStatus status = Refusal().value_or(ServiceStatus::NotFound);
    Answer("LoadEvent", status, [fetched, status, id] {
        if (fetched) fetched(status, ServiceEvent{id, 0});
    });
}

void ServerGameServices::FetchAll(DataSource source, FetchedAll fetched) {
    Record({{"op", "LoadEvents"}, {"source", DataSourceName(source)}});
    const ServiceStatus status = Refusal().value_or(ServiceStatus::NotFound);
    Answer("LoadEvents", status, [fetched, status] {
        if (fetched) fetched(status, {});
    });
}

}  // namespace deflect
