#pragma once
// The names of everything the game remembers between runs (kinds and defaults beside each).

namespace deflect::keys {

inline constexpr const char* kSaveData = "SaveData";                            // string
inline constexpr const char* kPlayLogs = "PlayLogs";                            // string
inline constexpr const char* kTheNumberOfPlayLogs = "TheNumberOfPlayLogs";      // int, 0
inline constexpr const char* kBestSurvivalModeScore = "BestSurvivalModeScore";  // int, 0
inline constexpr const char* kTheCountOfClear = "TheCountOfClear";              // int, 0
inline constexpr const char* kDifficulty = "Difficulty";  // int: 0 Normal, 1 Hard, 2 Easy
inline constexpr const char* kStageSelectInitialPosX = "StageSelectInitialPosX";  // int, 0
inline constexpr const char* kInterstitialAdCount = "InterstitialAdCount";        // float, 0
inline constexpr const char* kTermOfInterstitialAd = "TermOfInterstitialAd";      // float, 0
inline constexpr const char* kWhetherUserPlayedMoreThanOnce =
    "WhetherUserPlayedMoreThanOnce";  // bool, presence only
// Spelled so in every installation's data; do not correct it.
inline constexpr const char* kNextAvilabelTimeToShowRewardAD = "NextAvilabelTimeToShowRewardAD";
inline constexpr const char* kSkippedLevels = "SkippedLevels";  // string, "7_12_12"
// The ghost of the best clear: shown unless false; the options page flips it.
inline constexpr const char* kShowGhost = "ShowGhost";  // bool, true when absent

// What the last cloud restore replaced, kept for its undo; each is stored only where the value it
// keeps was, and the marker last, once all are kept.
inline constexpr const char* kUndoRestoreSaveData = "UndoRestoreSaveData";  // string
inline constexpr const char* kUndoRestoreBestSurvivalModeScore =
    "UndoRestoreBestSurvivalModeScore";                                     // int
inline constexpr const char* kUndoRestorePlayLogs = "UndoRestorePlayLogs";  // string
inline constexpr const char* kUndoRestoreTheNumberOfPlayLogs =
    "UndoRestoreTheNumberOfPlayLogs";                               // int
inline constexpr const char* kUndoRestoreKept = "UndoRestoreKept";  // bool, presence only

}  // namespace deflect::keys
