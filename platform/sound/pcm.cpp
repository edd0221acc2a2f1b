#include "platform/sound/pcm.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace deflect {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;
// The music alone is millions of samples: a sine read off a table, with straight lines between
// its steps, is a hundred times closer than a 16-bit sample and several times faster than sin.
constexpr int kSineSteps = 4096;

const std::vector<double> kSines = [] {
    std::vector<double> steps(kSineSteps + 1);
    for (int i = 0; i <= kSineSteps; ++i) steps[i] = std::sin(kTurn * i / kSineSteps);
    return steps;
}();

// Turns are never negative here, so dropping the whole part is a truncation.
double WholeTurnsDropped(double turns) {
    return turns - static_cast<double>(static_cast<long>(turns));
}

double SineOfTurns(double turns) {
    const double at = WholeTurnsDropped(turns) * kSineSteps;
    const auto step = std::min(static_cast<int>(at), kSineSteps - 1);
    return kSines[step] + (kSines[step + 1] - kSines[step]) * (at - step);
}

// cycle is the share of the period gone, 0 to 1.
double Oscillator(Wave wave, double cycle) {
    switch (wave) {
        case Wave::Sine:
            return SineOfTurns(cycle);
        case Wave::Triangle:
            return 1 - 4 * std::abs(cycle - 0.5);
        case Wave::Square:
            return cycle < 0.5 ? 1 : -1;
        // A square's first three odd partials: its body without the buzz.
        case Wave::SoftSquare:
            return (SineOfTurns(cycle) + SineOfTurns(3 * cycle) / 3 + SineOfTurns(5 * cycle) / 5) *
                   0.9;
    }
    return 0;
}

// A tone's loudness sample by sample: the attack's ramp, the exponential fall while held (one
// multiplication a sample), the straight release after.
class Envelope {
public:
    Envelope(const Tone& tone, int rate)
        : tone_(tone),
          perAttack_(tone.attack > 0 ? 1 / tone.attack : 0),
          perRelease_(tone.release > 0 ? 1 / tone.release : 0),
          fallPerSample_(std::exp(-tone.decay / rate)) {}

    double At(double t) {
        const double attack = tone_.attack > 0 ? std::min(1.0, t * perAttack_) : 1;
        if (t <= tone_.length) {
            const double now = held_;
            held_ *= fallPerSample_;
            return attack * now;
        }
        if (!released_) {
            held_ = std::exp(-tone_.decay * tone_.length);
            released_ = true;
        }
        const double after = t - tone_.length;
        return tone_.release > 0 ? attack * held_ * std::max(0.0, 1 - after * perRelease_) : 0;
    }

private:
    const Tone& tone_;
    double perAttack_, perRelease_;
    double fallPerSample_;
    double held_ = 1;
    bool released_ = false;
};

void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

PcmMix::PcmMix(int rate, double seconds, bool loops)
    : rate_(rate), loops_(loops), buffer_(static_cast<size_t>(std::lround(seconds * rate)), 0.0f) {}

void PcmMix::Accumulate(long index, double value) {
    const long size = static_cast<long>(buffer_.size());
    if (size == 0) return;
    if (loops_ && index >= size) index %= size;
    if (index >= 0 && index < size) buffer_[static_cast<size_t>(index)] += static_cast<float>(value);
}

void PcmMix::Add(const Tone& tone) {
    const long first = std::lround(tone.start * rate_);
    const long count = std::lround((tone.length + tone.release) * rate_);
    Envelope envelope(tone, rate_);
    const double perSample = 1.0 / rate_;
    double cycle = 0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) * perSample;
        double frequency = tone.frequency;
        if (tone.endFrequency > 0)
            frequency += (tone.endFrequency - tone.frequency) * std::min(1.0, t / tone.length);
        if (tone.vibrato > 0) frequency *= 1 + tone.vibrato * SineOfTurns(5.5 * t);
        cycle += frequency * perSample;
        cycle = WholeTurnsDropped(cycle);
        Accumulate(first + i, tone.gain * envelope.At(t) * Oscillator(tone.wave, cycle));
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
        const double white = static_cast<double>(state >> 8) / (1 << 23) - 1;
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
    for (float value : buffer_)
        pcm.samples.push_back(static_cast<int16_t>(std::lround(std::tanh(value * master) * 32000)));
    return pcm;
}

std::vector<uint8_t> WavFile(const Pcm& pcm) {
    const auto dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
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
