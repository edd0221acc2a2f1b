/*
 * Synthesises the game's sound effects: each maker sets up a PcmMix buffer, adds tones and in some
 * cases noise, and converts the result to 16-bit samples. One table pairs clip names with makers,
 * and both the list of names and the lookup come from it. Nothing is cached here, so every
 * MakeSoundClip call computes its samples again.
 */
#include "platform/sound/sound_clips.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace deflect {
namespace {

constexpr int kRate = 44100;

// A knock on wood: a few inharmonic partials that die within a tenth of a second.
Pcm WoodenHit() {
    // The tones end at 0.12 + 0.02 = 0.14 s, inside the 0.16 s buffer; without looping, samples
    // past the end are dropped.
    PcmMix mix(kRate, 0.16, false);
    for (const auto& [frequency, gain] :
         {std::pair{410.0, 0.55}, {830.0, 0.3}, {1370.0, 0.18}, {2260.0, 0.08}})
        mix.Add({.length = 0.12,
                 .frequency = frequency,
                 .endFrequency = frequency * 0.96,
                 .gain = gain,
                 .attack = 0.001,
                 .decay = 38,
                 .release = 0.02});
    mix.AddNoise(0, 0.02, 0.35, 180, 0.5, 7);
    return mix.ToPcm(0.9);
}

// A coin: a short note and a longer one a fourth above, bright and ringing.
Pcm Coin() {
    PcmMix mix(kRate, 0.5, false);
    mix.Add({.length = 0.07,
             .frequency = 987.8,
             .wave = Wave::SoftSquare,
             .gain = 0.3,
             .attack = 0.002,
             .decay = 4,
             .release = 0.01});
    // Starts just as the first note's 0.01 s release begins, so the two overlap and leave no gap.
    mix.Add({.start = 0.07,
             .length = 0.3,
             .frequency = 1318.5,
             .wave = Wave::SoftSquare,
             .gain = 0.3,
             .attack = 0.002,
             .decay = 7,
             .release = 0.1});
    return mix.ToPcm(0.8);
}

// A bag popping: a thump gliding down under a burst of dull noise.
Pcm Explosion() {
    PcmMix mix(kRate, 0.7, false);
    // The pitch falls in a straight line over the length, passing 79 Hz at 0.175 s, and stays at
    // 38 Hz through the release.
    mix.Add({.length = 0.35,
             .frequency = 120,
             .endFrequency = 38,
             .gain = 0.8,
             .attack = 0.002,
             .decay = 7,
             .release = 0.1});
    mix.AddNoise(0, 0.65, 0.9, 6.5, 0.12, 3);
    mix.AddNoise(0, 0.06, 0.5, 40, 0.7, 11);
    // The three gains add up to 2.2, so the sum may pass 1; the tanh in ToPcm bends such peaks in
    // and keeps them within 16 bits.
    return mix.ToPcm(1.0);
}

// A grade going up: a bell-like chime of a fifth and its octave.
Pcm GradeStep() {
    PcmMix mix(kRate, 0.9, false);
    // The upper three partials lie at about 1.5, 2 and 4 times the first.
    for (const auto& [frequency, gain] :
         {std::pair{783.99, 0.35}, {1174.66, 0.22}, {1567.98, 0.14}, {3135.96, 0.04}})
        mix.Add({.length = 0.7,
                 .frequency = frequency,
                 .gain = gain,
                 .attack = 0.003,
                 .decay = 5,
                 .release = 0.15});
    return mix.ToPcm(0.9);
}

// A button press: a dry tick.
Pcm ButtonClick() {
    PcmMix mix(kRate, 0.05, false);
    mix.Add({.length = 0.03,
             .frequency = 1800,
             .endFrequency = 1200,
             .gain = 0.4,
             .attack = 0.0005,
             .decay = 120,
             .release = 0.01});
    mix.AddNoise(0, 0.012, 0.25, 300, 0.6, 5);
    return mix.ToPcm(0.8);
}

// Built on the first call, so it does not depend on initialisation order between source files. It
// holds functions, not samples.
const std::vector<std::pair<std::string_view, std::function<Pcm()>>>& Makers() {
    static const std::vector<std::pair<std::string_view, std::function<Pcm()>>> makers = {
        {"wooden_hit", WoodenHit},          {"coin_1", Coin},
        {"explode_plastic_bag", Explosion}, {"grade_step", GradeStep},
        {kButtonClickClip, ButtonClick},    {"music", MakeMusicLoop},
    };
    return makers;
}

}  // namespace

const std::vector<std::string_view>& SoundClipNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> list;
        for (const auto& [name, make] : Makers()) list.push_back(name);
        return list;
    }();
    return names;
}

bool HasSoundClip(std::string_view clip) {
    const auto& names = SoundClipNames();
    return std::find(names.begin(), names.end(), clip) != names.end();
}

Pcm MakeSoundClip(std::string_view clip) {
    for (const auto& [name, make] : Makers())
        if (name == clip) return make();
    // The blip has no row in the table, so HasSoundClip is what tells an unknown name from a real
    // clip.
    return MakeBlip();
}

Pcm MakeBlip() {
    PcmMix mix(kRate, 0.1, false);
    mix.Add({.length = 0.07,
             .frequency = 880,
             .gain = 0.4,
             .attack = 0.002,
             .decay = 25,
             .release = 0.02});
    return mix.ToPcm(0.8);
}

}  // namespace deflect
