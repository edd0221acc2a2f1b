/*
 * Runs the sign-in, leaderboard and achievement operations on the game services, each behind a
 * check that the platform offers them or that a player is signed in. The best score it reports is
 * read from the settings store at that moment. The rank display is a sequence: it waits for a
 * first leaderboard page, shows what that page yields, and only if asked waits for a second one.
 * What each page changes arrives as a `RankStep`, so this code only loads pages and shows results.
 */
#include "game/front_end/sign_in_and_ranking.h"

#include <string>
#include <string_view>

#include "game/front_end/global_rank.h"
#include "game/front_end/panels.h"
#include "game/front_end/ui_not_stage.h"
#include "game/rules/settings_keys.h"
#include "game/services/gpgs_binder.h"
#include "game/services/gpgs_ids.h"
#include "platform/engine/answer.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/settings/settings_store.h"

namespace deflect {
namespace {
// What each operation writes in place of its work where there are no game services.
constexpr const char* kNotSigningIn =
    "안드로이드 플랫폼이 아니므로 GPGS에 로그인하는 코드를 실행하지 않았음.";
constexpr const char* kNotSigningOut =
    "안드로이드 플랫폼이 아니므로 GPGS에 로그아웃하는 코드를 실행하지 않았음.";
constexpr const char* kNotSigningInAgain =
    "안드로이드 플랫폼이 아니므로 GPGS에 다시 로그인하는 코드를 실행하지 않았음.";
constexpr const char* kNotShowingLeaderboard =
    "안드로이드 플랫폼이 아니므로 GPGS의 Global Ranking 리더보드를 보여주는 코드를 실행하지 "
    "않았음.";
constexpr const char* kNotShowingRank =
    "안드로이드 플랫폼이 아니므로 GPGS의 Global Ranking 순위를 보여주는 코드를 실행하지 않았음.";
constexpr const char* kNotShowingAchievements =
    "안드로이드 플랫폼이 아니므로, 업적 UI를 열지 않았다.";

// Whether the platform has game services; without them the operation says so instead.
bool OfferedElseSay(Engine& engine, std::string_view line) {
    // Writes the line itself on a refusal, so callers need only return early.
    if (engine.app().HasGameServices()) return true;
    Log::Write(line);
    return false;
}
}  // namespace

void SignInAndRanking::OnFirstFrame() {
    if (!GPGSBinder::Of(ui_.engine()).CurrentUser().authenticated) LogInGPGS();
}

void SignInAndRanking::ReportBestScore() {
    Engine& engine = ui_.engine();
    SettingsStore& settings = engine.settings();
    // Without a stored best score the report still goes out, with 0.
    const int32_t best = settings.HasKey(keys::kBestSurvivalModeScore)
                             ? settings.GetInt(keys::kBestSurvivalModeScore)
                             : 0;
    GPGSBinder::Of(engine).ReportLeaderboard(GPGSIds::Of(engine).leaderboard_global_ranking, best);
}

bool SignInAndRanking::SignedIn() const {
    // The platform is checked first, so the binder is not asked for a user where there are no game
    // services.
    return ui_.engine().app().HasGameServices() &&
           GPGSBinder::Of(ui_.engine()).CurrentUser().authenticated;
}

void SignInAndRanking::LogInGPGS() {
    if (!OfferedElseSay(ui_.engine(), kNotSigningIn)) return;
    GPGSBinder::Of(ui_.engine()).Login();
    // At once: the sign-in has not answered yet.
    ReportBestScore();
}

void SignInAndRanking::LogOutGPGS() {
    if (!OfferedElseSay(ui_.engine(), kNotSigningOut)) return;
    GPGSBinder::Of(ui_.engine()).Logout();
}

void SignInAndRanking::LogInWithAnotherGoogleAccount() {
    if (!OfferedElseSay(ui_.engine(), kNotSigningInAgain)) return;
    GPGSBinder binder = GPGSBinder::Of(ui_.engine());
    // The sign-out comes first so that the sign-in does not start over the present account. Unlike
    // `LogInGPGS`, this reports no best score.
    binder.Logout();
    binder.Login();
    Log::Write("재로그인");
}

void SignInAndRanking::ShowLeaderBoardGlobalRanking() {
    Engine& engine = ui_.engine();
    if (!OfferedElseSay(engine, kNotShowingLeaderboard)) return;
    GPGSBinder::Of(engine).ShowTargetLeaderboardUI(GPGSIds::Of(engine).leaderboard_global_ranking);
}

void SignInAndRanking::SubmitBestSurvivalModeScore() {
    if (!SignedIn()) return;
    // The key only decides which line is logged; the report below follows in both cases.
    Log::Write(ui_.engine().settings().HasKey(keys::kBestSurvivalModeScore) ? "키 있음"
                                                                            : "키 없음aa");
    ReportBestScore();
}

void SignInAndRanking::OpenAchievementUI() {
    if (!OfferedElseSay(ui_.engine(), kNotShowingAchievements)) return;
    GPGSBinder::Of(ui_.engine()).ShowAchievementUI();
}

void SignInAndRanking::LoadAndShowUserRankOfGlobalRankingLeaderBoardOnSurvivalModePanel() {
    // False without game services and also while no one is signed in; either way no sequence
    // starts and the card keeps its texts.
    if (!SignedIn()) {
        Log::Write(kNotShowingRank);
        return;
    }
    ui_.StartSequence(ShowRank());
}

Sequence SignInAndRanking::ShowRank() {
    Engine& engine = ui_.engine();
    // Held by the sequence itself, because the second request needs it after the first wait.
    const std::string leaderboard = GPGSIds::Of(engine).leaderboard_global_ranking;
    Answer<bool, LeaderboardPage> centred;
    GPGSBinder::Of(engine).LoadCustomLeaderboardArray(leaderboard, 1,
                                                      LeaderboardStart::PlayerCentered,
                                                      LeaderboardSpan::Daily, centred.Callback());
    co_await WaitUntil(centred.Arrived());
    // Only the page is read, not the bool that arrives with it, so what the card shows depends on
    // the page's content alone.
    const RankStep first = AfterPlayerCenteredPage(std::get<1>(centred.Get()));
    ShowRankStep(first);
    // Otherwise the first page's texts, already on the card, are final.
    if (!first.askTopScores) co_return;

    Answer<bool, LeaderboardPage> top;
    GPGSBinder::Of(engine).LoadCustomLeaderboardArray(leaderboard, 25, LeaderboardStart::TopScores,
                                                      LeaderboardSpan::Daily, top.Callback());
    co_await WaitUntil(top.Arrived());
    // The first page's rank goes along because this step may need it: a 3 stays 3 and gets "rd",
    // unless the player turns out to hold the top score, which gives "1" and "st".
    ShowRankStep(AfterTopScoresPage(std::get<1>(top.Get()), GPGSBinder::Of(engine).CurrentUser().id,
                                    first.valueToBeSetAsRankText));
}

// The parts are independent: a step may only log, or change one text and leave the others.
void SignInAndRanking::ShowRankStep(const RankStep& step) {
    for (const std::string& line : step.log) Log::Write(line);
    if (step.testText) SetText(ui_.testText, *step.testText);
    if (step.rankText) SetText(ui_.globalRankingGPGSTextOnSurvivalModePanel, *step.rankText);
    if (step.suffix) SetText(ui_.globalRankingSuffix, *step.suffix);
}

}  // namespace deflect
