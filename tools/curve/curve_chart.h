#pragma once
// The difficulty curve as a picture: for each difficulty a panel of bars, one a level, as high
// as the share of tries that cleared it and split by grade (A at the foot, then B, then C), so
// the clear rate and the grades read at a glance along the levels.

#include <filesystem>
#include <string>
#include <vector>

#include "tools/curve/difficulty_curve.h"

namespace deflect {

// Writes the PNG; throws std::runtime_error when it cannot (no font, no file).
void DrawCurveChart(const std::vector<CurveRow>& rows, const std::string& caption,
                    const std::filesystem::path& dataRoot, const std::filesystem::path& file);

}  // namespace deflect
