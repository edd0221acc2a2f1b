#pragma once
// The game's sounds, made when first played instead of shipped as files, by the clip names the
// scenes give their sound sources. docs/audio.md lists them.

#include <string_view>
#include <vector>

#include "platform/sound/pcm.h"

namespace deflect {

inline constexpr std::string_view kButtonClickClip = "button_click";

// Every clip name with a sound of its own.
const std::vector<std::string_view>& SoundClipNames();
bool HasSoundClip(std::string_view clip);
// The clip's sound; an unknown name gets the blip.
Pcm MakeSoundClip(std::string_view clip);
Pcm MakeBlip();
// The background tune, a seamless loop of whole bars.
Pcm MakeMusicLoop();

}  // namespace deflect
