#pragma once
// A short looping film for the UI, made of keyframes rather than pictures: each track moves,
// stretches and fades one child of the player, straight from key to key. The game's demonstrations
// are drawn by the renderer like any UI, at any size, and need no video decoder.
//
//   {"length": 3.2, "tracks": [{"object": "Ball", "keys": [
//       {"t": 0, "position": [-200, 120], "alpha": 1}, {"t": 0.8, "position": [-110, 2]}]}]}

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace deflect {

struct VideoKey {
    float t = 0;
    std::optional<Vec2> position;  // local, in reference pixels
    std::optional<Vec2> scale;
    std::optional<float> alpha;
};

struct VideoTrack {
    std::string object;          // a path below the player's object
    std::vector<VideoKey> keys;  // by t

    // The value at time t: held before the first key that has it and after the last.
    std::optional<Vec2> PositionAt(float t) const;
    std::optional<Vec2> ScaleAt(float t) const;
    std::optional<float> AlphaAt(float t) const;
};

struct VideoClip {
    float length = 1;
    std::vector<VideoTrack> tracks;

    // Throws std::runtime_error naming what is wrong.
    static VideoClip Parse(const std::string& text);
    static VideoClip Load(const std::filesystem::path& file);
};

}  // namespace deflect
