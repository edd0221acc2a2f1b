#pragma once
// Sound as 16-bit mono samples, and the few building blocks the game's sounds are made from:
// tones with an envelope, noise, and mixing into a buffer that may wrap round (a loop).

#include <cstdint>
#include <vector>

namespace deflect {

struct Pcm {
    int rate = 44100;
    std::vector<int16_t> samples;
    double Seconds() const { return static_cast<double>(samples.size()) / rate; }
};

enum class Wave { Sine, Triangle, Square, SoftSquare };

struct Tone {
    double start = 0;     // seconds
    double length = 0.2;  // seconds until the release begins
    double frequency = 440;
    double endFrequency = 0;  // a glide to this, when set
    Wave wave = Wave::Sine;
    double gain = 0.5;
    double attack = 0.005;  // seconds
    double decay = 8;       // exponential fall per second while held; 0 holds steady
    double release = 0.05;  // seconds of fade after the length
    double vibrato = 0;     // share of the frequency
};

// A mix buffer of floats (the music's would take 7 MB as doubles); samples past the end wrap to
// the start when it loops.
class PcmMix {
public:
    PcmMix(int rate, double seconds, bool loops);

    void Add(const Tone& tone);
    // White noise through a one-pole low-pass, with an exponential fall.
    void AddNoise(double start, double length, double gain, double fall, double smoothing,
                  uint32_t seed);
    // Soft-clipped into 16 bits at the given master gain.
    Pcm ToPcm(double master) const;

private:
    void Accumulate(long index, double value);

    int rate_;
    bool loops_;
    std::vector<float> buffer_;
};

// The bytes of a RIFF WAVE file holding the samples, for SDL_mixer to read from memory.
std::vector<uint8_t> WavFile(const Pcm& pcm);

}  // namespace deflect
