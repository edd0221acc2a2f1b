#include "tools/solver/drag.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/headless/headless_runner.h"

namespace deflect {
namespace {
constexpr float kScreenCentreX = 640, kScreenCentreY = 360;
// Long enough that whole pixels give the direction to a third of a degree.
constexpr float kDragPixels = 200;

Vec2 Unit(Vec2 v) {
    const float length = std::hypot(v.x, v.y);
    return length > 1e-6f ? v * (1 / length) : Vec2{};
}
}  // namespace

std::string LineTime(long frame) {
    const double time = static_cast<double>(frame) / HeadlessRunner::kFramesPerSecond;
    return fmt::format("{:.4f}", std::floor(time * 1e4) / 1e4);
}

std::string DragLine(const Drag& drag) {
    const long x = std::lround(kScreenCentreX + drag.direction.x * kDragPixels);
    const long y = std::lround(kScreenCentreY + drag.direction.y * kDragPixels);
    return fmt::format("at {} drag {:.0f} {:.0f} {} {}", LineTime(drag.frame), kScreenCentreX,
                       kScreenCentreY, x, y);
}

std::optional<Vec2> DragFor(Vec2 incoming, Vec2 outgoing, float smallestTurnDegrees) {
    const Vec2 in = Unit(incoming), out = Unit(outgoing);
    if (in == Vec2{} || out == Vec2{}) return std::nullopt;
    const float turn = std::acos(std::clamp(in.x * out.x + in.y * out.y, -1.0f, 1.0f));
    if (turn * kDegreesPerRadian < smallestTurnDegrees) return std::nullopt;
    // The plate's normal halves the turn: reflecting in across it gives out.
    return Unit(in - out);
}

}  // namespace deflect
