#pragma once
// The difficulty curve: the human model's tries at every level, at Easy and at Hard, counted as
// how many cleared and with which grade (survival: how many lasted the time asked). The tries of
// one level at one difficulty run in a process of their own, several at once.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/human/human_player.h"

namespace deflect {

struct CurveCell {
    int tries = 0;
    int made = 0;  // cleared, or in survival lasted the time asked
    int a = 0, b = 0, c = 0;
    double Share(int count) const { return tries ? static_cast<double>(count) / tries : 0; }
};

struct CurveRow {
    std::string scene;
    CurveCell easy, hard;
};

struct CurveOptions {
    std::vector<std::string> scenes;
    int tries = 40;
    uint64_t seed = 1;  // try k plays with seed + k, at both difficulties
    int jobs = 1;       // processes at once
    double surviveSeconds = 30;
    bool easy = true, hard = true;  // the difficulties played; a cell not played stays empty
    HumanOptions human;
    std::filesystem::path dataRoot;  // the game's own when empty
};

inline constexpr int32_t kEasy = 2, kHard = 1;

// Throws std::runtime_error when a try cannot be played (a scene that does not load).
std::vector<CurveRow> MeasureCurve(const CurveOptions& options);

// A Markdown table: each scene's clear rate and A, B, C shares at Easy and at Hard, in percent.
std::string CurveTable(const std::vector<CurveRow>& rows);

}  // namespace deflect
