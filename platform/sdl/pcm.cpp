/*
 * Mixes tones and noise bursts in a buffer of doubles, turns the sum into 16-bit mono samples and
 * can lay those out as a WAV file. Add and AddNoise compute one sample at a time and pass it to
 * Accumulate, which decides whether a sound running past the end wraps round or is cut. Sounds
 * simply sum, so levels may exceed 1 until ToPcm squeezes them into range.
 */
#include "platform/sdl/pcm.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace deflect {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;

// Phase counts turns, not radians, and only its fraction is used, so it may keep growing. The
// triangle starts at -1, reaches 1 at half a turn and falls back.
double Oscillator(Wave wave, double phase) {
    const double cycle = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTurn * cycle);
        case Wave::Triangle:
            return 1 - 4 * std::abs(cycle - 0.5);
        case Wave::Square:
            return cycle < 0.5 ? 1 : -1;
        // A square's first three odd partials: its body without the buzz.
        case Wave::SoftSquare:
            return (std::sin(kTurn * cycle) + std::sin(3 * kTurn * cycle) / 3 +
                    std::sin(5 * kTurn * cycle) / 5) *
                   0.9;
    }
    return 0;
}

double Envelope(const Tone& tone, double t) {
    const double attack = tone.attack > 0 ? std::min(1.0, t / tone.attack) : 1;
    // The decay stops at the tone's length, so the release fades from the level reached there.
    // With length 0.2 and release 0.1, t = 0.25 gives half of that level.
    const double held = std::exp(-tone.decay * std::min(t, tone.length));
    if (t <= tone.length) return attack * held;
    const double after = t - tone.length;
    return tone.release > 0 ? attack * held * std::max(0.0, 1 - after / tone.release) : 0;
}

void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

PcmMix::PcmMix(int rate, double seconds, bool loops)
    : rate_(rate), loops_(loops), buffer_(static_cast<size_t>(std::lround(seconds * rate)), 0.0) {}

void PcmMix::Accumulate(long index, double value) {
    const long size = static_cast<long>(buffer_.size());
    // Besides having nothing to write to, an empty buffer would make the modulo below divide by
    // zero. In a looping mix of 1000 samples, index 1005 adds to sample 5.
    if (size == 0) return;
    if (loops_) index %= size;
    if (index >= 0 && index < size) buffer_[static_cast<size_t>(index)] += value;
}

void PcmMix::Add(const Tone& tone) {
    const long first = std::lround(tone.start * rate_);
    const long count = std::lround((tone.length + tone.release) * rate_);
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate_;
        double frequency = tone.frequency;
        if (tone.endFrequency > 0)
            frequency += (tone.endFrequency - tone.frequency) * std::min(1.0, t / tone.length);
        if (tone.vibrato > 0) frequency *= 1 + tone.vibrato * std::sin(kTurn * 5.5 * t);
        // Summing the phase step by step keeps the wave continuous while glide and vibrato change
        // the frequency; frequency times t would make it jump.
        phase += frequency / rate_;
        Accumulate(first + i, tone.gain * Envelope(tone, t) * Oscillator(tone.wave, phase));
    }
}

void PcmMix::AddNoise(double start, double length, double gain, double fall, double smoothing,
                      uint32_t seed) {
    const long first = std::lround(start * rate_);
    const long count = std::lround(length * rate_);
    uint32_t state = seed * 2654435761u + 1;
    double filtered = 0;
    for (long i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits over 2^23, less 1, give a value from -1 to just under 1.
        const double white = static_cast<double>(state >> 8) / (1 << 23) - 1;
        // A one-pole low-pass: smoothing 1 leaves the noise white, smaller values dull and quieten
        // it.
        filtered += (white - filtered) * smoothing;
        const double t = static_cast<double>(i) / rate_;
        // A short fade at each end keeps the burst from clicking.
        const double edges = std::min({1.0, t / 0.002, (length - t) / 0.01});
        Accumulate(first + i, gain * filtered * std::exp(-fall * t) * edges);
    }
}

Pcm PcmMix::ToPcm(double master) const {
    Pcm pcm;
    pcm.rate = rate_;
    pcm.samples.reserve(buffer_.size());
    // The tanh keeps peaks within -1..1, so samples stay within 32000 and fit 16 bits: a sum of 1
    // at master 1 becomes 24371.
    for (double value : buffer_)
        pcm.samples.push_back(static_cast<int16_t>(std::lround(std::tanh(value * master) * 32000)));
    return pcm;
}

std::vector<uint8_t> WavFile(const Pcm& pcm) {
    const auto dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out the first eight of the 44 header bytes.
    PutLittleEndian(out, 36 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLittleEndian(out, 16, 4);  // format block size
    PutLittleEndian(out, 1, 2);   // PCM
    PutLittleEndian(out, 1, 2);   // mono
    PutLittleEndian(out, static_cast<uint32_t>(pcm.rate), 4);
    PutLittleEndian(out, static_cast<uint32_t>(pcm.rate) * 2, 4);  // bytes per second
    PutLittleEndian(out, 2, 2);                                    // bytes per frame
    PutLittleEndian(out, 16, 2);                                   // bits per sample
    PutTag(out, "data");
    PutLittleEndian(out, dataBytes, 4);
    for (int16_t sample : pcm.samples) PutLittleEndian(out, static_cast<uint16_t>(sample), 2);
    return out;
}

}  // namespace deflect
