/*
 * Opens the mixer, hooks itself into sound sources and buttons, and turns each request into one of
 * two kinds of playback. A one-shot is decoded into a chunk and put on a free channel, while a
 * looping source is streamed as music straight from its WAV bytes. Both find those bytes through
 * ClipFor, which keeps them in the object for as long as it lives.
 */
#include "platform/sdl/audio.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <fmt/format.h>

#include "platform/audio/sound_source.h"
#include "platform/log/log.h"
#include "platform/sound/sound_clips.h"
#include "platform/ui/button.h"

namespace deflect {
namespace {
constexpr int kRate = 44100;
constexpr int kChannels = 16;
constexpr int kBufferFrames = 1024;

Mix_Chunk* LoadChunk(const std::vector<uint8_t>& wav) {
    // The last argument makes the mixer close the RWops; the WAV bytes stay the vector's.
    return Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
}
}  // namespace

std::unique_ptr<Audio> Audio::Open(AudioLevels levels) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Write(fmt::format("no sound: {}", SDL_GetError()));
        return nullptr;
    }
    if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
        Log::Write(fmt::format("no sound: {}", Mix_GetError()));
        // Undoes the successful SDL_InitSubSystem, since no Audio exists whose destructor would do
        // it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    std::unique_ptr<Audio> audio(new Audio(levels));
    // Both hooks hold a raw pointer, so the destructor clears them before it frees anything.
    SoundSource::Backend() = [raw = audio.get()](const SoundSource& source) { raw->Play(source); };
    Button::ClickListener() = [raw = audio.get()](const Button&) { raw->PlayClick(); };
    return audio;
}

Audio::Audio(AudioLevels levels) : levels_(levels) {}

Audio::~Audio() {
    SoundSource::Backend() = nullptr;
    Button::ClickListener() = nullptr;
    Mix_HaltChannel(-1);
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
    }
    for (auto& [name, clip] : clips_) Mix_FreeChunk(clip.chunk);
    // The chunk is still null if no blip was ever played as a one-shot; Mix_FreeChunk accepts
    // that.
    Mix_FreeChunk(blip_.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* Audio::ChunkOf(Clip& clip) {
    // A chunk that failed to load stays null, so the next play tries again.
    if (!clip.chunk) clip.chunk = LoadChunk(clip.wav);
    return clip.chunk;
}

// Each sound is made on its first play: making them all at start-up held the first frame back
// (140 ms in the page).
Audio::Clip& Audio::ClipFor(const std::string& name) {
    if (auto found = clips_.find(name); found != clips_.end()) return found->second;
    if (HasSoundClip(name)) {
        Clip& clip = clips_[name];
        clip.wav = WavFile(MakeSoundClip(name));
        return clip;
    }
    if (unknown_.insert(name).second)
        Log::Write(fmt::format("no sound '{}'; a blip plays instead", name));
    // Every unknown name shares this one blip, made when the first of them is asked for.
    if (blip_.wav.empty()) blip_.wav = WavFile(MakeBlip());
    return blip_;
}

int Audio::MixerVolume(double share) const {
    // The share is clamped, then scaled to the mixer's 0 to 128: 0.8 * 0.5 = 0.4 gives 51.2, so
    // 51.
    return static_cast<int>(std::lround(std::clamp(share, 0.0, 1.0) * MIX_MAX_VOLUME));
}

void Audio::Play(const SoundSource& source) {
    if (source.loop) return PlayMusic(source);
    Mix_Chunk* chunk = ChunkOf(ClipFor(source.clip));
    if (!chunk) return;
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    // A channel keeps the volume of its last sound, so it is set on every play. With all channels
    // busy the mixer returns -1 and the sound is dropped.
    if (channel >= 0) Mix_Volume(channel, MixerVolume(levels_.volume * source.volume));
}

void Audio::PlayMusic(const SoundSource& source) {
    // Set before the early return, so a source asking for the tune already playing still brings
    // its own volume.
    Mix_VolumeMusic(MixerVolume(levels_.volume * levels_.musicVolume * source.volume));
    if (source.clip == musicClip_ && Mix_PlayingMusic()) return;
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    const Clip& clip = ClipFor(source.clip);
    music_ =
        Mix_LoadMUS_RW(SDL_RWFromConstMem(clip.wav.data(), static_cast<int>(clip.wav.size())), 1);
    if (!music_) {
        Log::Write(fmt::format("cannot play the music '{}': {}", source.clip, Mix_GetError()));
        return;
    }
    musicClip_ = source.clip;
    Mix_PlayMusic(music_, -1);
}

void Audio::PlayClick() {
    if (Mix_Chunk* chunk = ChunkOf(ClipFor(std::string(kButtonClickClip)))) {
        const int channel = Mix_PlayChannel(-1, chunk, 0);
        if (channel >= 0) Mix_Volume(channel, MixerVolume(levels_.volume));
    }
}

void Audio::Hold(bool held) {
    if (held) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

}  // namespace deflect
