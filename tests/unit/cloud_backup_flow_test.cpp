// The cloud backup and restore over a cloud whose saves and reads of chosen saved games fail or
// wait until the test lets them answer, which the emulated cloud alone never does: a backup is
// done only once every save is stored, a restore shows its outcome only once it is decided and
// stores nothing when it fails, and the data reset ends a restore under way.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/front_end/restore_undo.h"
#include "game/front_end/ui_not_stage.h"
#include "game/rules/settings_keys.h"
#include "platform/engine/component_registry.h"
#include "platform/services/frame_queue.h"
#include "platform/services/game_services.h"
#include "platform/ui/text.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {
using nlohmann::json;

// The run's real client, except that the saves and reads of the names in `failing` fail, and
// those of the names in `held` answer only at Release().
class CloudWithFaults final : public GameServices, public SavedGames {
public:
    // Keeps both arguments by reference only, so the real client and the queue must outlive this
    // object.
    CloudWithFaults(GameServices& real, FrameQueue& answers) : real_(real), answers_(answers) {}

    // Looked up when a read or save is asked for, so a change to the set affects later calls, not
    // one already passed on.
    std::set<std::string> failing;
    // Looked up when an answer is ready, not when the call is made. A name that is also in
    // `failing` has its failure held as well.
    std::set<std::string> held;
    // The list is emptied before anything is posted, so each held answer is handed over once.
    // Posting only queues them: the callbacks run when the queue next delivers, not inside this
    // call. `held` stays as it is, so later answers for the same names wait again.
    void Release() {
        for (auto& answer : std::exchange(waiting_, {})) answers_.Post(std::move(answer));
    }
    size_t Waiting() const { return waiting_.size(); }

    void Initialize(ClientSettings settings) override { real_.Initialize(settings); }
    void Activate() override { real_.Activate(); }
    void SignIn(bool screens, GameServices::Done done) override { real_.SignIn(screens, done); }
    void SignOut() override { real_.SignOut(); }
    LocalUser CurrentUser() const override { return real_.CurrentUser(); }
    // Returning this object is what puts the faults in the way: code that asks the services for
    // its saved games gets the overrides below, while the account, achievement and leaderboard
    // calls go straight through.
    SavedGames& savedGames() override { return *this; }
    ServiceEvents& events() override { return real_.events(); }
    void UnlockAchievement(std::string id, GameServices::Done done) override {
        real_.UnlockAchievement(id, done);
    }
    void IncrementAchievement(std::string id, int steps, GameServices::Done done) override {
        real_.IncrementAchievement(id, steps, done);
    }
    void ListAchievements(AchievementsListed listed) override { real_.ListAchievements(listed); }
    void ShowAchievements() override { real_.ShowAchievements(); }
    void SubmitScore(std::string id, int64_t score, GameServices::Done done) override {
        real_.SubmitScore(id, score, done);
    }
    void LoadScores(std::string id, LeaderboardQuery query, ScoresLoaded loaded) override {
        real_.LoadScores(id, query, loaded);
    }
    void ShowLeaderboards(std::string id) override { real_.ShowLeaderboards(id); }

    // Opening is passed on without looking at either set, so a fault strikes only at the read or
    // save that follows the open.
    void Open(std::string name, DataSource source, ConflictPolicy policy, Opened opened) override {
        cloud().Open(name, source, policy, opened);
    }
    void ReadData(const SavedGame& game, Read read) override {
        // A failing read never reaches the real cloud. The caller gets NetworkError and no bytes,
        // by the same route as a real answer.
        if (failing.contains(game.name))
            return Answer(game.name, [read] { read(ServiceStatus::NetworkError, {}); });
        // The name is copied into the callback because `game` is only a reference and the answer
        // may come after the caller's object is gone.
        cloud().ReadData(game,
                         [this, name = game.name, read](ServiceStatus status, std::string bytes) {
                             Answer(name, [read, status, bytes] { read(status, bytes); });
                         });
    }
    void Write(const SavedGame& game, std::string bytes, SavedGames::Done done) override {
        // A failing save returns before the real cloud is asked, so whatever was stored under that
        // name stays. A held save differs: it is passed on at once and only the news of its
        // outcome waits.
        if (failing.contains(game.name))
            return Answer(game.name, [done] { done(ServiceStatus::NetworkError); });
        cloud().Write(game, bytes, [this, name = game.name, done](ServiceStatus status) {
            Answer(name, [done, status] { done(status); });
        });
    }
    void Delete(const SavedGame& game) override { cloud().Delete(game); }
    void List(DataSource source, Listed listed) override { cloud().List(source, listed); }

private:
    SavedGames& cloud() { return real_.savedGames(); }
    // Reads and saves, failed or not, all end here. Even an answer that is known at once goes
    // through the queue, so the caller's callback never runs inside its own ReadData or Write
    // call.
    void Answer(const std::string& name, std::function<void()> answer) {
        if (held.contains(name))
            waiting_.push_back(std::move(answer));
        else
            answers_.Post(std::move(answer));
    }

    GameServices& real_;
    FrameQueue& answers_;
    std::vector<std::function<void()>> waiting_;
};

// Presses the data reset inside a frame, after the frame's start has handed over the services'
// answers and before the sequences resume: where a player's press lands.
class ResetPress final : public Component {
    DEFLECT_COMPONENT(ResetPress)
public:
    bool armed = false;
    // The exchange disarms before pressing, so arming once gives exactly one reset however many
    // frames follow.
    void OnFrame() override {
        if (std::exchange(armed, false))
            engine().Find("UINotStage")->GetComponent<UINotStage>()->BtKillAllSettings();
    }
};
// Runs during static initialisation, before any test, so that the scene below can name
// "ResetPress" as a component type. Nothing reads the constant itself.
[[maybe_unused]] const bool kResetPressRegistered = ComponentRegistry::Register<ResetPress>();

// Used twice: to build the scene's panel objects and to watch which of them show. The names must
// match the "@" references given to UINotStage in the fixture.
const char* const kPanels[] = {"PanelLoadingCloud",
                               "PanelSavingDataToCloudIsDone",
                               "PanelSavingDataToCloudIsFailed",
                               "PanelLoadingDataFromCloudIsDone",
                               "PanelLoadingDataFromCloudIsFailed",
                               "PanelCautionBeforeBackUp",
                               "PanelCautionBeforeRestore"};

class CloudBackupFlowTest : public ::testing::Test {
protected:
    CloudBackupFlowTest()
        : world(Android()), cloud(world.services().gameServices(), world.services().answers()) {
        // Must come before the scene starts, because starting it signs in and the page should meet
        // the services with faults from its first call. The real client stays reachable through
        // world.services().
        world.engine().run().gameServices = &cloud;
        json objects = json::array();
        // The panels start inactive, so one that is later found active was opened by the flow
        // under test.
        for (const char* panel : kPanels)
            objects.push_back({{"name", panel},
                               {"active", false},
                               {"components", {{{"type", "UiRect"}}, {{"type", "Panel"}}}}});
        objects.push_back({{"name", "TextRestoreSummary"},
                           {"components", {{{"type", "UiRect"}}, {{"type", "Text"}}}}});
        objects.push_back({{"name", "ResetPress"}, {"components", {{{"type", "ResetPress"}}}}});
        objects.push_back(
            {{"name", "UINotStage"},
             {"components",
              {{{"type", "UINotStage"},
                {"panelLoadingCloud", "@PanelLoadingCloud"},
                {"panelSavingDataToCloudIsDone", "@PanelSavingDataToCloudIsDone"},
                {"panelSavingDataToCloudIsFailed", "@PanelSavingDataToCloudIsFailed"},
                {"panelLoadingDataFromCloudIsDone", "@PanelLoadingDataFromCloudIsDone"},
                {"panelLoadingDataFromCloudIsFailed", "@PanelLoadingDataFromCloudIsFailed"},
                {"panelCautionBeforeBackUp", "@PanelCautionBeforeBackUp"},
                {"panelCautionBeforeRestore", "@PanelCautionBeforeRestore"},
                {"textRestoreSummary", "@TextRestoreSummary"}}}}});
        world.WriteScene("Page_Options", {{"objects", objects}});
        world.WriteScene("InitialScene", {{"objects", json::array()}});
        world.Start("Page_Options");  // signs in
    }
    static Config Android() {
        Config config;
        config.platform = "android";
        return config;
    }
    // Writes the four values that a backup carries. The line count is stored as given, not derived
    // from `logs`, so the caller has to keep the two in step, as with "one\ntwo\n" and 2.
    void StoreProgress(const std::string& record, int best, const std::string& logs, int lines) {
        SettingsStore& settings = world.settings();
        settings.SetString(keys::kSaveData, record);
        settings.SetInt(keys::kBestSurvivalModeScore, best);
        settings.SetString(keys::kPlayLogs, logs);
        settings.SetInt(keys::kTheNumberOfPlayLogs, lines);
    }
    // Runs frames until the outcome shows, noting every outcome panel ever shown on the way.
    void RunUntilTheOutcome() {
        // Stops when the loading panel closes, or after 60 frames if it never does. With no
        // loading panel up at the start it runs no frame at all. The panels are checked after each
        // frame, so the frame that closes the loading panel still has its outcome noted.
        for (int frame = 0; frame < 60 && Shown("PanelLoadingCloud"); ++frame) {
            world.RunFrames(1);
            // The caution panels are watched too: one left open after its button was pressed would
            // end up in `seen` and fail the tests that compare the whole set. `seen` only grows
            // here, so a test clears it between runs.
            for (const char* panel : kPanels)
                if (Shown(panel) && std::string(panel) != "PanelLoadingCloud") seen.insert(panel);
        }
    }
    // Takes the player's path, the caution panel first and then its confirming button, and returns
    // with the outcome panel still open for the test to check and close.
    void BackUp() {
        ui().OpenPanelCautionBeforeBackUp();
        ui().PlayGameCloudDataSave();
        RunUntilTheOutcome();
    }
    void Restore() {
        ui().OpenPanelCautionBeforeRestore();
        ui().PlayGameCloudDataLoad();
        RunUntilTheOutcome();
    }
    UINotStage& ui() { return world.Get<UINotStage>("UINotStage"); }
    bool Shown(const char* name) { return world.Object(name).ActiveSelf(); }
    // A snapshot of every stored setting, keyed by name, so that comparing two of them also
    // catches a key that was added or removed, not just a changed value.
    json Stored() {
        json values = json::object();
        for (const StoredSetting& setting : world.settings().List())
            values[setting.key] = setting.text;
        return values;
    }

    // Declared before `cloud`, which is built from this world's services and keeps references to
    // them. Members are constructed in this order and destroyed in reverse, so swapping the two
    // would break both ends.
    testing::TestWorld world;
    CloudWithFaults cloud;
    std::set<std::string> seen;
};

TEST_F(CloudBackupFlowTest, ABackupWhosePlayLogSavesFailIsReportedFailed) {
    StoreProgress("local_1:A_2:A", 5000, "a\n", 1);
    for (const char* name : {"PlayLogs", "TheNumberOfPlayLogs"}) {
        SCOPED_TRACE(name);
        // Replaces the whole set, so in each round just one of the two saves fails and the other
        // succeeds. Either alone has to fail the backup.
        cloud.failing = {name};
        seen.clear();
        BackUp();
        // Comparing the whole set, not just looking for the failed panel, also catches a "done"
        // panel that showed for a frame before the failure arrived.
        EXPECT_EQ(seen, std::set<std::string>{"PanelSavingDataToCloudIsFailed"});
        // Without closing it, the second round could pass on the panel left over from the first.
        ui().ClosePanelSavingDataToCloudIsFailed();
    }
}

// Each restore below fails at its last step; none shows "Restored" on the way, and none changes
// anything stored.
struct FailedRestoreCase {
    // Also becomes the test's name once everything but letters and digits is dropped.
    const char* what;
    const char* name;  // the saved game written by something else
    const char* text;
};

class FailedRestoreTest : public CloudBackupFlowTest,
                          public ::testing::WithParamInterface<FailedRestoreCase> {};

TEST_P(FailedRestoreTest, ShowsOnlyTheFailureAndChangesNothing) {
    // First a complete, valid backup, so that the one value overwritten below is the only reason
    // for the restore to fail.
    StoreProgress("cloud_1:B_2:F", 700, "cloud\n", 1);
    BackUp();
    ASSERT_TRUE(Shown("PanelSavingDataToCloudIsDone"));
    ui().ClosePanelSavingDataToCloudIsDone();
    cloud.failing = {};
    // The written-by-something-else value, over the backup's.
    SavedGames& games = world.services().gameServices().savedGames();
    // Goes to the real client and so past the faults. The write can start only once the open has
    // answered with the game, and the frames run below give both steps time to finish.
    games.Open(GetParam().name, DataSource::CacheOrNetwork, ConflictPolicy::LastKnownGood,
               [&games](ServiceStatus, SavedGame game) { games.Write(game, GetParam().text, {}); });
    world.RunFrames(2);

    // The record, the best score and the log text differ from the backup's, so any of them
    // slipping through from the cloud would show in the comparison. The line count is 1 on both
    // sides.
    StoreProgress("local_1:A_2:A", 5000, "local\n", 1);
    const json before = Stored();
    seen.clear();
    Restore();
    EXPECT_EQ(seen, std::set<std::string>{"PanelLoadingDataFromCloudIsFailed"});
    EXPECT_EQ(Stored(), before);
    EXPECT_FALSE(CanUndoRestore(world.settings())) << "nothing was replaced";
    EXPECT_TRUE(ui().isWorkingWithCloud) << "until the failed panel is closed";
}

// Both texts begin like numbers on purpose: "12 points" has trailing text and "1.5" is not a whole
// number, so reading just the leading digits would wrongly accept them.
INSTANTIATE_TEST_SUITE_P(Cases, FailedRestoreTest,
                         ::testing::Values(FailedRestoreCase{"a best score that is no number",
                                                             "BestSurvivalModeScore", "12 points"},
                                           FailedRestoreCase{"a line count that is no number",
                                                             "TheNumberOfPlayLogs", "1.5"}),
                         [](const ::testing::TestParamInfo<FailedRestoreCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "a line count that is no number" becomes
                             // "alinecountthatisnonumber". Two cases must not shrink to the same
                             // name.
                             std::string name;
                             for (const char c : std::string(info.param.what))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

TEST_F(CloudBackupFlowTest, ADataResetDuringTheLastReadsOfARestoreEndsIt) {
    StoreProgress("cloud_1:B_2:F", 700, "cloud\n", 1);
    BackUp();
    ui().ClosePanelSavingDataToCloudIsDone();
    StoreProgress("local_1:A_2:A", 5000, "local\n", 1);
    // Set only after the backup has finished, since the backup's own saves of these names would
    // otherwise wait too.
    cloud.held = {"PlayLogs", "TheNumberOfPlayLogs"};
    ui().OpenPanelCautionBeforeRestore();
    ui().PlayGameCloudDataLoad();
    // Runs just until both reads are parked, at which point the restore has nothing left to wait
    // for but them.
    for (int frame = 0; frame < 60 && cloud.Waiting() < 2; ++frame) world.RunFrames(1);
    ASSERT_EQ(cloud.Waiting(), 2u) << "the last two reads are on their way";

    // The order within the next frame is the point: its start delivers both answers, then the
    // armed press resets the data, and only then could the restore resume with everything it needs
    // in hand.
    cloud.Release();
    world.Get<ResetPress>("ResetPress").armed = true;
    // More frames than the reset needs, so that a restore that was still alive would have time to
    // write.
    world.RunFrames(10);
    // An empty object means that the local progress is gone as well, not only that the cloud's was
    // kept out.
    EXPECT_EQ(Stored(), json::object()) << "the reset holds: nothing of the cloud came back";
}

TEST_F(CloudBackupFlowTest, ARestoreWhosePlayLogReadsFailSaysTheLocalOneWasKept) {
    StoreProgress("cloud_1:B_2:F", 700, "cloud\n", 1);
    BackUp();
    ui().ClosePanelSavingDataToCloudIsDone();
    StoreProgress("local_1:A_2:A", 5000, "one\ntwo\n", 2);
    // Unlike a count that was read but makes no sense, which fails the whole restore, play log
    // values that cannot be read at all are left out and the rest is restored.
    cloud.failing = {"PlayLogs", "TheNumberOfPlayLogs"};
    Restore();
    EXPECT_TRUE(Shown("PanelLoadingDataFromCloudIsDone"));
    SettingsStore& settings = world.settings();
    // The result is mixed: the record and best score come from the backup, while the log and its
    // count stay local together, so the count of 2 still matches the two lines.
    EXPECT_EQ(settings.GetString(keys::kSaveData), "cloud_1:B_2:F");
    EXPECT_EQ(settings.GetInt(keys::kBestSurvivalModeScore), 700);
    EXPECT_EQ(settings.GetString(keys::kPlayLogs), "one\ntwo\n");
    EXPECT_EQ(settings.GetInt(keys::kTheNumberOfPlayLogs), 2);
    const std::string summary = world.Get<Text>("TextRestoreSummary").text;
    EXPECT_NE(summary.find("Play log: 2 lines kept, the backup's could not be read"),
              std::string::npos)
        << summary;
}

}  // namespace
}  // namespace deflect
