#include "platform/emulated/emulated_game_services.h"

#include <chrono>
#include <cmath>

#include <fmt/format.h>

#include "platform/emulated/achievements_screen.h"
#include "platform/emulated/cloud_store.h"
#include "platform/emulated/console_titles.h"
#include "platform/emulated/leaderboard_screen.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/log/trace.h"
#include "platform/services/frame_queue.h"

namespace deflect {
namespace {
using nlohmann::json;

// The one player of the emulated phone. Its id also marks the player's own rows when leaderboards
// are ranked and paged, so stored scores and CurrentUser must both take it from here.
const LocalUser kPlayer{"local-player", "Player", true};

// Only the exact words "cancel" and "failure" make sign-in fail; any other text, an empty one
// included, means success.
ServiceStatus SignInAnswer(const std::string& signin) {
    if (signin == "cancel") return ServiceStatus::Canceled;
    if (signin == "failure") return ServiceStatus::NetworkError;
    return ServiceStatus::Success;
}

}  // namespace

EmulatedGameServices::EmulatedGameServices(const Config& config,
                                           const std::filesystem::path& dataDir,
                                           FrameQueue& answers, ServiceCalls& calls, Clock now,
                                           Engine* screens)
    : available_(config.platform == "android"),
      signInAnswer_(SignInAnswer(config.services.signin)),
      names_(config.services),
      answers_(answers),
      now_(std::move(now)),
      calls_(calls),
      screens_(screens) {
    // Without an engine screen_ stays null, which the Show methods and CloseScreen test before
    // using it.
    if (screens) {
        screen_ = std::make_unique<ServiceOverlay>(*screens, ServiceOverlay::Covers::Part);
        // As the phone's back closes the client's own screens, before the game sees the key.
        backTaker_ = screens->input().AddBackTaker([this] { return CloseScreen(); });
    }
    // Off Android the rest is skipped, so cloud_ stays null. Refusal and ScreensShown are what
    // keep the other methods from reaching it.
    if (!available_) return;
    if (!config.services.leaderboardSeed.empty())
        seed_ = LoadLeaderboardSeed(config.services.leaderboardSeed);
    // SQLite creates a missing database file but not the folders above it, so the folder has to
    // exist first.
    std::filesystem::create_directories(dataDir);
    cloud_ = std::make_unique<CloudStore>(dataDir / CloudStore::kFileName);
    // Seed scores are dated back from this fixed moment, so they age as the run goes on instead of
    // moving along with the clock.
    startSeconds_ = NowSeconds();
}

// The registered back taker captures this object, so it has to be removed before the object goes;
// the engine must still be alive here.
EmulatedGameServices::~EmulatedGameServices() {
    if (screens_) screens_->input().RemoveBackTaker(backTaker_);
}

// --- bookkeeping
// ----------------------------------------------------------------------------------

void EmulatedGameServices::Record(json call) {
    calls_.Record(std::move(call));
}

// Availability is tested first, so off Android the answer is InternalError and not SignInRequired.
// An empty result also guarantees that cloud_ is set, which callers count on when they dereference
// it.
std::optional<ServiceStatus> EmulatedGameServices::Refusal() const {
    if (!available_) return ServiceStatus::InternalError;
    if (!signedIn_) return ServiceStatus::SignInRequired;
    return std::nullopt;
}

// The change runs before this returns, so callers may capture their locals by reference. Only
// std::runtime_error and types derived from it become a status; any other exception passes through
// to the caller.
ServiceStatus EmulatedGameServices::Store(const std::function<void()>& change) {
    try {
        change();
        return ServiceStatus::Success;
    } catch (const std::runtime_error& error) {
        // The exchange sets the flag and yields its old value, so only the first failure in this
        // object's life reaches the log.
        if (!std::exchange(cloudFailureLogged_, true)) Log::Write(error.what());
        return ServiceStatus::InternalError;
    }
}

// The op pointer is kept until the frame thread runs the task, so it must be a string literal or
// live as long. The trace is written on delivery, not on request. Callers test their callback
// first, so a call without one queues and traces nothing.
void EmulatedGameServices::Answer(const char* op, ServiceStatus status,
                                  std::function<void()> deliver) {
    answers_.Post([op, status, deliver = std::move(deliver)] {
        Trace::Emit("service-answer", {{"op", op}, {"status", ServiceStatusName(status)}});
        deliver();
    });
}

// Whole seconds of the clock given to the constructor, with the fraction cut off. Stored scores,
// seed scores and ranking spans all use this scale, so their times can be compared.
int64_t EmulatedGameServices::NowSeconds() const {
    using namespace std::chrono;
    return duration_cast<seconds>(now_().time_since_epoch()).count();
}

// --- sign-in
// --------------------------------------------------------------------------------------

void EmulatedGameServices::Initialize(ClientSettings settings) {
    Record({{"op", "Initialize"},
            {"savedGames", settings.savedGames},
            {"debugLog", settings.debugLog}});
    // The first Initialize wins; later ones are recorded but keep the first settings.
    if (available_ && !settings_) settings_ = settings;
}

void EmulatedGameServices::Activate() {
    Record({{"op", "Activate"}});
    // An Activate before Initialize is recorded and otherwise ignored, and a later Initialize does
    // not make up for it.
    if (available_ && settings_) active_ = true;
}

void EmulatedGameServices::SignIn(bool allowSignInScreens, GameServices::Done done) {
    Record({{"op", "SignIn"}, {"allowSignInScreens", allowSignInScreens}});
    ServiceStatus status = signInAnswer_;
    if (!available_ || !settings_) status = ServiceStatus::InternalError;
    // The player counts as signed in from here, before the callback is delivered, so a request
    // made right after SignIn is already served. A canceled or failed attempt leaves an earlier
    // sign-in as it was.
    if (status == ServiceStatus::Success) signedIn_ = true;
    if (done) Answer("SignIn", status, [done, status] { done(status); });
}

void EmulatedGameServices::SignOut() {
    Record({{"op", "SignOut"}});
    // Settings and activation survive, so a new SignIn alone is enough to be served again.
    signedIn_ = false;
}

// The id and name are given even when signed out; only the authenticated flag tells the two states
// apart.
LocalUser EmulatedGameServices::CurrentUser() const {
    LocalUser user = kPlayer;
    user.authenticated = signedIn_;
    return user;
}

// --- achievements
// ---------------------------------------------------------------------------------

void EmulatedGameServices::UnlockAchievement(std::string id, GameServices::Done done) {
    Record({{"op", "UnlockAchievement"}, {"id", names_.NameOf(id)}});
    // NotFound is the starting value for a request that is not refused, and it stays only if the
    // id is unknown. Signed out gives SignInRequired, signed in with an unknown id gives NotFound,
    // and with a known id the result of Store replaces it.
    ServiceStatus status = Refusal().value_or(ServiceStatus::NotFound);
    if (!Refusal() && names_.Known(id, Kind::Achievement))
        status = Store([&] { cloud_->UnlockAchievement(id); });
    if (done) Answer("UnlockAchievement", status, [done, status] { done(status); });
}

void EmulatedGameServices::IncrementAchievement(std::string id, int steps,
                                                GameServices::Done done) {
    Record({{"op", "IncrementAchievement"}, {"id", names_.NameOf(id)}, {"steps", steps}});
    ServiceStatus status = Refusal().value_or(ServiceStatus::NotFound);
    // For a known achievement, zero or negative steps give InternalError and leave the cloud
    // untouched. An unknown id stays NotFound whatever the steps.
    if (!Refusal() && names_.Known(id, Kind::Achievement))
        status = steps > 0 ? Store([&] { cloud_->IncrementAchievement(id, steps); })
                           : ServiceStatus::InternalError;
    if (done) Answer("IncrementAchievement", status, [done, status] { done(status); });
}

// Gives one state for each configured achievement, with a fresh one where the cloud has none, so
// untouched achievements are listed too. It reads the cloud and may throw, so call it inside Store
// and only when cloud_ exists.
std::vector<AchievementState> EmulatedGameServices::AchievementStates() {
    std::vector<AchievementState> states;
    for (const std::string& id : names_.IdsOf(Kind::Achievement))
        states.push_back(cloud_->Achievement(id).value_or(AchievementState{id}));
    return states;
}

void EmulatedGameServices::ListAchievements(AchievementsListed listed) {
    Record({{"op", "ListAchievements"}});
    std::vector<AchievementState> states;
    ServiceStatus status = Refusal().value_or(ServiceStatus::Success);
    // The list is assigned only once it is complete, so a failing cloud file delivers an empty
    // list and not a partial one.
    if (!Refusal()) status = Store([&] { states = AchievementStates(); });
    if (listed)
        Answer("ListAchievements", status, [listed, status, states] { listed(status, states); });
}

// The screens cover the game until the player closes them; the game does not wait for that.
void EmulatedGameServices::ShowAchievements() {
    // "shown" depends on activation and sign-in alone, so it can be true in a run without an
    // engine, where nothing is drawn.
    Record({{"op", "ShowAchievements"}, {"shown", ScreensShown()}});
    if (!ScreensShown() || !screen_) return;
    std::vector<AchievementTile> tiles;
    // The status is not used: if the cloud cannot be read, the screen still opens, without tiles.
    Store([&] {
        for (const AchievementState& state : AchievementStates())
            tiles.push_back({ConsoleTitle(names_.NameOf(state.id)), state.unlocked});
    });
    screen_->Open([this, tiles](Engine& engine) -> GameObject& {
        return BuildAchievementsScreen(engine, tiles, [this] { CloseScreen(); });
    });
}

// The back key and the screens' own close action both end here.
bool EmulatedGameServices::CloseScreen() {
    if (!screen_ || !screen_->IsOpen()) return false;
    screen_->Close();
    return true;
}

// --- leaderboards
// ---------------------------------------------------------------------------------

void EmulatedGameServices::SubmitScore(std::string leaderboardId, int64_t score,
                                       GameServices::Done done) {
    Record({{"op", "SubmitScore"}, {"id", names_.NameOf(leaderboardId)}, {"score", score}});
    ServiceStatus status = Refusal().value_or(ServiceStatus::NotFound);
    // The score is stored with the current time, which a ranking by span needs later.
    if (!Refusal() && names_.Known(leaderboardId, Kind::Leaderboard))
        status = Store([&] { cloud_->AddScore(leaderboardId, {score, NowSeconds()}); });
    if (done) Answer("SubmitScore", status, [done, status] { done(status); });
}

// Returns the player's stored scores followed by the seed's, unranked; RankedBest does the
// ordering. It reads the cloud and may throw, so callers run it inside Store.
std::vector<ScoreRecord> EmulatedGameServices::ScoresOf(const std::string& leaderboardId,
                                                        LeaderboardStart start) {
    std::vector<ScoreRecord> records;
    for (const StoredScore& stored : cloud_->Scores(leaderboardId))
        records.push_back({kPlayer.id, kPlayer.userName, stored.score, stored.atSeconds});
    // A seed may list a leaderboard under its id or its name. The id is tried first and the break
    // below stops at the first match, so the two lists are never merged, nor one list added twice
    // when id and name are equal.
    for (const std::string& key : {leaderboardId, names_.NameOf(leaderboardId)}) {
        const auto found = seed_.find(key);
        if (found == seed_.end()) continue;
        for (const SeedScore& score : found->second) {
            if (score.topPagesOnly && start == LeaderboardStart::PlayerCentered) continue;
            // Ages may be fractions of a day and are rounded to the nearest second: 1.5 days
            // become 129600 seconds before the start of the run.
            const auto ago = static_cast<int64_t>(std::llround(score.daysAgo * 24 * 60 * 60));
            records.push_back({score.playerId, score.playerName, score.score, startSeconds_ - ago});
        }
        break;
    }
    return records;
}

void EmulatedGameServices::LoadScores(std::string leaderboardId, LeaderboardQuery query,
                                      ScoresLoaded loaded) {
    Record({{"op", "LoadScores"},
            {"id", names_.NameOf(leaderboardId)},
            {"start", LeaderboardStartName(query.start)},
            {"rowCount", query.rowCount},
            {"span", LeaderboardSpanName(query.span)},
            {"collection", LeaderboardCollectionName(query.collection)}});
    LeaderboardPage page;
    page.status = Refusal().value_or(ServiceStatus::NotFound);
    if (!Refusal() && names_.Known(leaderboardId, Kind::Leaderboard)) {
        // PageOf replaces the whole page, status included; the result of Store is assigned after
        // that and so has the last word on the status.
        page.status = Store([&] {
            const auto ranked =
                RankedBest(ScoresOf(leaderboardId, query.start), query.span, NowSeconds());
            page = PageOf(ranked, kPlayer.id, query.start, query.rowCount);
        });
        if (page.status != ServiceStatus::Success) page = {};
    }
    // Set this late because the page may have been replaced as a whole above; the answer names its
    // leaderboard even when the request was refused.
    page.leaderboardId = leaderboardId;
    if (loaded) Answer("LoadScores", page.status, [loaded, page] { loaded(page); });
}

void EmulatedGameServices::ShowLeaderboards(std::string leaderboardId) {
    json call = {{"op", "ShowLeaderboards"}, {"shown", ScreensShown()}};
    if (!leaderboardId.empty()) call["id"] = names_.NameOf(leaderboardId);
    Record(std::move(call));
    if (!ScreensShown() || !screen_) return;
    // The screen of every leaderboard opens on the game's one.
    if (leaderboardId.empty())
        for (const std::string& id : names_.IdsOf(Kind::Leaderboard)) leaderboardId = id;
    // An empty id has become the last configured leaderboard by now, or is still empty if there is
    // none. An unknown id has been recorded but opens no screen.
    if (!names_.Known(leaderboardId, Kind::Leaderboard)) return;
    LeaderboardScreenData data{ConsoleTitle(names_.NameOf(leaderboardId)), kPlayer.id, {}, {}};
    // Both lists are ranked from one reading of the scores. If that reading fails they stay empty
    // and the screen opens all the same.
    Store([&] {
        const std::vector<ScoreRecord> scores = ScoresOf(leaderboardId);
        data.today = RankedBest(scores, LeaderboardSpan::Daily, NowSeconds());
        data.allTime = RankedBest(scores, LeaderboardSpan::AllTime, NowSeconds());
    });
    screen_->Open([this, data](Engine& engine) -> GameObject& {
        return BuildLeaderboardScreen(engine, data, [this] { CloseScreen(); });
    });
}

// --- saved games
// ----------------------------------------------------------------------------------

void EmulatedGameServices::Open(std::string name, DataSource source, ConflictPolicy policy,
                                Opened opened) {
    Record({{"op", "OpenSavedGame"},
            {"name", name},
            {"source", DataSourceName(source)},
            {"conflict", ConflictPolicyName(policy)}});
    // An empty name is an InternalError and creates nothing. The source and conflict policy are
    // recorded but do not change the outcome.
    ServiceStatus status = Refusal().value_or(ServiceStatus::Success);
    if (!Refusal())
        status = name.empty() ? ServiceStatus::InternalError
                              : Store([&] { cloud_->CreateSavedGame(name); });
    // The open flag is what ReadData, Write and Delete check, so a game whose opening failed
    // cannot be used to reach the cloud.
    SavedGame game{name, status == ServiceStatus::Success};
    if (opened) Answer("OpenSavedGame", status, [opened, status, game] { opened(status, game); });
}

void EmulatedGameServices::ReadData(const SavedGame& game, Read read) {
    Record({{"op", "ReadSavedGame"}, {"name", game.name}});
    ServiceStatus status = Refusal().value_or(ServiceStatus::Success);
    std::string bytes;
    if (!Refusal()) {
        if (!game.open) {
            status = ServiceStatus::InternalError;
        } else {
            status = Store([&] {
                std::optional<std::string> stored = cloud_->ReadSavedGame(game.name);
                // A game with no stored data is read as empty bytes with Success, not as an error.
                if (stored) bytes = std::move(*stored);
            });
        }
    }
    if (read) Answer("ReadSavedGame", status, [read, status, bytes] { read(status, bytes); });
}

void EmulatedGameServices::Write(const SavedGame& game, std::string bytes, SavedGames::Done done) {
    // Only the size is recorded, not the contents.
    Record({{"op", "WriteSavedGame"}, {"name", game.name}, {"size", bytes.size()}});
    ServiceStatus status = Refusal().value_or(ServiceStatus::Success);
    // Writing does not clear the open flag, so the same game can be written again without another
    // Open.
    if (!Refusal())
        status = game.open ? Store([&] { cloud_->WriteSavedGame(game.name, bytes); })
                           : ServiceStatus::InternalError;
    if (done) Answer("WriteSavedGame", status, [done, status] { done(status); });
}

void EmulatedGameServices::Delete(const SavedGame& game) {
    Record({{"op", "DeleteSavedGame"}, {"name", game.name}});
    // There is no callback, so a refused request or a game that is not open is passed over
    // silently; only the recorded call shows it.
    if (!Refusal() && game.open) Store([&] { cloud_->DeleteSavedGame(game.name); });
}

void EmulatedGameServices::List(DataSource source, Listed listed) {
    Record({{"op", "ListSavedGames"}, {"source", DataSourceName(source)}});
    ServiceStatus status = Refusal().value_or(ServiceStatus::Success);
    std::vector<std::string> names;
    // The source is only recorded; the names come from the same cloud file whichever is asked for.
    if (!Refusal()) status = Store([&] { names = cloud_->SavedGameNames(); });
    if (listed)
        Answer("ListSavedGames", status, [listed, status, names] { listed(status, names); });
}

// --- events
// ---------------------------------------------------------------------------------------

void EmulatedGameServices::Increment(std::string id, uint32_t steps) {
    Record({{"op", "IncrementEvent"}, {"id", names_.NameOf(id)}, {"steps", steps}});
    // Unlike achievements and leaderboards, the id is not checked against the configured names.
    if (!Refusal()) Store([&] { cloud_->IncrementEvent(id, steps); });
}

void EmulatedGameServices::Fetch(DataSource source, std::string id, Fetched fetched) {
    Record({{"op", "LoadEvent"}, {"id", names_.NameOf(id)}, {"source", DataSourceName(source)}});
    ServiceStatus status = Refusal().value_or(ServiceStatus::Success);
    // Starts at a count of 0, so an event that was never incremented is answered with Success and
    // 0, not NotFound.
    ServiceEvent event{id, 0};
    if (!Refusal()) {
        status = Store([&] {
            for (const ServiceEvent& stored : cloud_->Events())
                if (stored.id == id) event = stored;
        });
    }
    if (fetched) Answer("LoadEvent", status, [fetched, status, event] { fetched(status, event); });
}

void EmulatedGameServices::FetchAll(DataSource source, FetchedAll fetched) {
    Record({{"op", "LoadEvents"}, {"source", DataSourceName(source)}});
    ServiceStatus status = Refusal().value_or(ServiceStatus::Success);
    std::vector<ServiceEvent> events;
    // As with the other lists, a failed read leaves this one empty.
    if (!Refusal()) status = Store([&] { events = cloud_->Events(); });
    if (fetched)
        Answer("LoadEvents", status, [fetched, status, events] { fetched(status, events); });
}

}  // namespace deflect
