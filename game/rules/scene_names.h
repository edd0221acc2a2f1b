#pragma once
// The names of the game's scenes, as the scene files are named and as code loads and tells them
// apart; a basic level's name is "Level_" and its number (level_number.h).

namespace deflect::scenes {

inline constexpr const char* kInitialScene = "InitialScene";
inline constexpr const char* kTitleScreenScene = "TitleScreenScene";
inline constexpr const char* kStageSelectScene = "StageSelectScene";
inline constexpr const char* kOptionsScene = "Page_Options";
inline constexpr const char* kSurvivalModeScene = "SurvivalMode_0";
inline constexpr const char* kPrototypeScene = "Prototype1";

}  // namespace deflect::scenes
