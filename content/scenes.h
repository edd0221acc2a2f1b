#pragma once
// The names of the game's scenes, as their files are named and as code loads and tells them
// apart; a basic level's name is "Level_" and its number.

namespace deflect::scenes {

inline constexpr const char* kInitialScene = "InitialScene";
inline constexpr const char* kTitleScreenScene = "TitleScreenScene";
inline constexpr const char* kStageSelectScene = "StageSelectScene";
inline constexpr const char* kOptionsScene = "Page_Options";
inline constexpr const char* kSurvivalModeScene = "SurvivalMode_0";
inline constexpr const char* kPrototypeScene = "Prototype1";
inline constexpr const char* kLevelPrefix = "Level_";

}  // namespace deflect::scenes
