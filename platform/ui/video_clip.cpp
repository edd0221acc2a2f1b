/*
 * Reads a clip from JSON and answers what a track's position, scale or alpha is at a given time.
 * Load reads the file and leaves the rest to Parse, which sorts each track's keys by time; the
 * three lookups share Sample, which relies on that order. Failures come out as std::runtime_error,
 * the type VideoPlayer catches.
 */
#include "platform/ui/video_clip.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace deflect {
namespace {
using nlohmann::json;

// Straight from the last key before t to the first after it, for one property.
template <class T, class Get>
std::optional<T> Sample(const std::vector<VideoKey>& keys, float t, Get get) {
    // Keys without the property are passed over, so each property has its own neighbours. With
    // -200 at 0 s and -110 at 0.8 s, time 0.4 gives share 0.5 and so -155. The division is by more
    // than zero, because before->t <= t < key.t; of several keys at one time, the last wins once t
    // reaches it.
    const VideoKey* before = nullptr;
    for (const VideoKey& key : keys) {
        if (!get(key)) continue;
        if (key.t <= t) {
            before = &key;
            continue;
        }
        if (!before) return *get(key);
        const float share = (t - before->t) / (key.t - before->t);
        return *get(*before) + (*get(key) - *get(*before)) * share;
    }
    if (before) return *get(*before);
    // No key has this property: the caller gets nothing and leaves the object's own value alone.
    return std::nullopt;
}

Vec2 Pair(const json& pair) {
    return {pair.at(0).get<float>(), pair.at(1).get<float>()};
}

// Only the time is required; a missing "t" throws, while a missing property stays empty for Sample
// to skip.
VideoKey ParseKey(const json& entry) {
    VideoKey key;
    key.t = entry.at("t").get<float>();
    if (entry.contains("position")) key.position = Pair(entry["position"]);
    if (entry.contains("scale")) key.scale = Pair(entry["scale"]);
    if (entry.contains("alpha")) key.alpha = entry["alpha"].get<float>();
    return key;
}

}  // namespace

std::optional<Vec2> VideoTrack::PositionAt(float t) const {
    return Sample<Vec2>(keys, t, [](const VideoKey& key) { return key.position; });
}

std::optional<Vec2> VideoTrack::ScaleAt(float t) const {
    return Sample<Vec2>(keys, t, [](const VideoKey& key) { return key.scale; });
}

std::optional<float> VideoTrack::AlphaAt(float t) const {
    return Sample<float>(keys, t, [](const VideoKey& key) { return key.alpha; });
}

VideoClip VideoClip::Parse(const std::string& text) {
    try {
        const json document = json::parse(text);
        VideoClip clip;
        clip.length = document.at("length").get<float>();
        // The player wraps its time by this length, so zero or less is refused. This error is no
        // json::exception and passes the catch below unchanged.
        if (!(clip.length > 0)) throw std::runtime_error("length must be above 0");
        for (const json& entry : document.at("tracks")) {
            VideoTrack track{entry.at("object").get<std::string>(), {}};
            for (const json& key : entry.at("keys")) track.keys.push_back(ParseKey(key));
            // Stable, so keys with equal times keep their order in the file, which decides the one
            // Sample uses.
            std::stable_sort(track.keys.begin(), track.keys.end(),
                             [](const VideoKey& a, const VideoKey& b) { return a.t < b.t; });
            clip.tracks.push_back(std::move(track));
        }
        return clip;
    } catch (const json::exception& error) {
        throw std::runtime_error(error.what());
    }
}

VideoClip VideoClip::Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read the file");
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

}  // namespace deflect
