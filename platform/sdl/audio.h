#pragma once
// Sound through SDL2_mixer: every sound source's clip is one of the game's made sounds, made at
// its first play (an unknown clip plays a blip and is reported once). A looping source is the
// background music: one at a time, and a source asking for the tune already playing leaves it
// running, so the music goes on across scene loads.

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL_mixer.h>

namespace deflect {

class SoundSource;

struct AudioLevels {
    double volume = 0.8;       // every sound
    double musicVolume = 0.8;  // the music, on top of volume
};

class Audio {
public:
    // Starts the audio device and makes the sounds; nullptr, with a log line, when there is no
    // device. While it lives, sound sources play through it.
    static std::unique_ptr<Audio> Open(AudioLevels levels);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    void Play(const SoundSource& source);
    // Every button click ticks.
    void PlayClick();
    // Holds every sound where it is, or lets it go on.
    void Hold(bool held);

private:
    struct Clip {
        std::vector<uint8_t> wav;  // the music streams from it, so it must outlive the stream
        // Loaded on the clip's first play: the music, only ever streamed, would take 3.5 MB as one.
        Mix_Chunk* chunk = nullptr;
    };

    explicit Audio(AudioLevels levels);
    Clip& ClipFor(const std::string& name);
    Mix_Chunk* ChunkOf(Clip& clip);
    void PlayMusic(const SoundSource& source);
    int MixerVolume(double share) const;

    AudioLevels levels_;
    std::unordered_map<std::string, Clip> clips_;
    Clip blip_;
    std::set<std::string> unknown_;
    Mix_Music* music_ = nullptr;
    std::string musicClip_;
};

}  // namespace deflect
