#pragma once
// Plays a video clip (assets/clips/NAME.json) on the object's children, looping, in real time
// times playbackSpeed, so it plays on a paused screen too. A clip that cannot be read is
// reported once and the children stay as the scene placed them.

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/ui/video_clip.h"

namespace deflect {

class VideoPlayer final : public Component {
    DEFLECT_COMPONENT(VideoPlayer)
public:
    std::string clip;
    float playbackSpeed = 1;
    float time = 0;  // seconds into the clip

    void OnFirstFrame() override;
    void OnFrame() override;
    void VisitFields(FieldVisitor& visitor) override;

private:
    void Show();

    std::optional<VideoClip> loaded_;
    std::vector<GameObject*> targets_;  // each track's object, or nullptr
};

}  // namespace deflect
