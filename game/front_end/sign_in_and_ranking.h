#pragma once
// Sign-in, the global ranking and the achievements screen, shared by every front-end screen:
// each screen signs in before its first frame while no one is signed in. Where the platform has
// no game services, each operation writes its line and does nothing else.

#include "platform/engine/sequence.h"

namespace deflect {

class UINotStage;
struct RankStep;

class SignInAndRanking {
public:
    explicit SignInAndRanking(UINotStage& ui) : ui_(ui) {}

    // Signs in once the screen starts, while no one is signed in.
    void OnFirstFrame();

    void LogInGPGS();
    void LogOutGPGS();
    void LogInWithAnotherGoogleAccount();
    void ShowLeaderBoardGlobalRanking();
    void SubmitBestSurvivalModeScore();
    void OpenAchievementUI();
    void LoadAndShowUserRankOfGlobalRankingLeaderBoardOnSurvivalModePanel();

private:
    void ReportBestScore();
    bool SignedIn() const;
    // The day's rank from the page centred on the player, then, when it asks for them, the top
    // scores. Each display works on its own values, so a second one started before the first
    // ends runs beside it; the later answers write last.
    Sequence ShowRank();
    void ShowRankStep(const RankStep& step);

    UINotStage& ui_;
};

}  // namespace deflect
