/*
 * Loads the clip and looks up one object per track on the first frame, then advances a wrapped
 * clock each frame and poses the objects from it. A failed load leaves loaded_ empty, so OnFrame
 * does nothing.
 */
#include "platform/ui/video_player.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/ui/image.h"

namespace deflect {

namespace {
// A path of child names below the object, "A/B".
GameObject* Below(GameObject& object, std::string_view path) {
    // An empty path gives the object itself, a missing child nullptr. "A/B" takes "A" and drops
    // two characters; "B" has no slash, so the clamps use up the rest.
    GameObject* found = &object;
    while (found && !path.empty()) {
        const size_t slash = std::min(path.find('/'), path.size());
        found = found->FindChild(path.substr(0, slash));
        path.remove_prefix(std::min(slash + 1, path.size()));
    }
    return found;
}
}  // namespace

void VideoPlayer::OnFirstFrame() {
    const auto file = engine().dataRoot() / "assets" / "clips" / (clip + ".json");
    try {
        loaded_ = VideoClip::Load(file);
    } catch (const std::runtime_error& error) {
        Log::Write(fmt::format("video clip '{}' is not played: {}: {}", clip, file.string(),
                               error.what()));
        return;
    }
    for (const VideoTrack& track : loaded_->tracks) {
        // Pushed even when null, so targets_[i] stays matched to tracks[i].
        targets_.push_back(Below(gameObject(), track.object));
        if (!targets_.back())
            Log::Write(fmt::format("video clip '{}': no object {} below {}", clip, track.object,
                                   gameObject().Path()));
    }
    Show();
}

void VideoPlayer::OnFrame() {
    if (!loaded_) return;
    time = static_cast<float>(
        std::fmod(time + engine().time().unscaledDeltaTime * playbackSpeed, loaded_->length));
    // fmod keeps the sign, so playing backwards needs a wrap: with length 3.2, -0.2 becomes 3.0.
    if (time < 0) time += loaded_->length;
    Show();
}

void VideoPlayer::Show() {
    for (size_t i = 0; i < targets_.size(); ++i) {
        const VideoTrack& track = loaded_->tracks[i];
        GameObject* object = targets_[i];
        if (!object) continue;
        // A property the track gives no value for is left alone, and z is kept.
        if (const auto at = track.PositionAt(time))
            object->SetLocalPosition({at->x, at->y, object->LocalPosition().z});
        if (const auto scale = track.ScaleAt(time))
            object->SetLocalScale({scale->x, scale->y, object->LocalScale().z});
        if (const auto alpha = track.AlphaAt(time))
            if (auto* image = object->GetComponent<Image>()) image->color.a = *alpha;
    }
}

void VideoPlayer::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("clip", clip);
    visitor.Setting("playbackSpeed", playbackSpeed);
    visitor.State("time", time);
}

}  // namespace deflect
