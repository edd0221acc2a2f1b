// The background tune: eight bars of C - Am - F - G at 96 beats a minute, a melody over a
// plucked arpeggio and a soft bass. Notes that ring past the end wrap round to the start, so
// the loop has no seam.

#include <cmath>
#include <vector>

#include "platform/sound/sound_clips.h"

namespace deflect {
namespace {

constexpr int kRate = 44100;
constexpr double kBeat = 60.0 / 96;
constexpr int kBars = 8;

double Hertz(int midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

struct Note {
    double beat;   // from the start of the loop
    double beats;  // how long it is held
    int pitch;     // MIDI note number
};

// Chord tones (low to high) of C, Am, F and G, twice round.
const int kChords[4][4] = {{60, 64, 67, 72}, {57, 60, 64, 69}, {53, 57, 60, 65}, {55, 59, 62, 67}};

std::vector<Note> Melody() {
    // Two phrases of four bars: a question, then its answer ending on C.
    const double phrases[2][16][2] = {
        {{64, 1},
         {67, 1},
         {72, 1.5},
         {71, 0.5},
         {69, 2},
         {64, 1},
         {67, 1},
         {65, 1},
         {69, 1},
         {72, 1},
         {69, 1},
         {67, 1.5},
         {65, 0.5},
         {64, 1},
         {62, 1}},
        {{64, 1},
         {67, 1},
         {72, 1},
         {76, 1},
         {74, 1.5},
         {72, 0.5},
         {69, 2},
         {65, 1},
         {69, 1},
         {72, 1},
         {74, 1},
         {71, 1},
         {67, 1},
         {72, 2},
         {0, 0}},
    };
    std::vector<Note> notes;
    double beat = 0;
    for (const auto& phrase : phrases)
        for (const auto& [pitch, beats] : phrase) {
            if (beats <= 0) continue;
            notes.push_back({beat, beats, static_cast<int>(pitch)});
            beat += beats;
        }
    return notes;
}

void AddMelody(PcmMix& mix) {
    for (const Note& note : Melody())
        mix.Add({.start = note.beat * kBeat,
                 .length = note.beats * kBeat * 0.9,
                 .frequency = Hertz(note.pitch),
                 .wave = Wave::Triangle,
                 .gain = 0.22,
                 .attack = 0.02,
                 .decay = 1.2,
                 .release = 0.18,
                 .vibrato = 0.004});
}

void AddArpeggio(PcmMix& mix) {
    const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 1};
    for (int bar = 0; bar < kBars; ++bar)
        for (int step = 0; step < 8; ++step) {
            const int pitch = kChords[bar % 4][pattern[step]];
            mix.Add({.start = (bar * 4 + step * 0.5) * kBeat,
                     .length = 0.12,
                     .frequency = Hertz(pitch),
                     .wave = Wave::SoftSquare,
                     .gain = 0.06,
                     .attack = 0.004,
                     .decay = 6,
                     .release = 0.25});
        }
}

void AddBass(PcmMix& mix) {
    for (int bar = 0; bar < kBars; ++bar)
        for (int half = 0; half < 2; ++half) {
            const int root = kChords[bar % 4][0] - 24 + (half == 1 ? 12 : 0);
            mix.Add({.start = (bar * 4 + half * 2) * kBeat,
                     .length = 1.7 * kBeat,
                     .frequency = Hertz(root),
                     .wave = Wave::Sine,
                     .gain = 0.3,
                     .attack = 0.01,
                     .decay = 1.5,
                     .release = 0.2});
        }
}

// A soft tick on every beat keeps the pulse without a drum kit.
void AddPulse(PcmMix& mix) {
    for (int beat = 0; beat < kBars * 4; ++beat)
        mix.AddNoise(beat * kBeat, 0.04, beat % 2 == 0 ? 0.05 : 0.03, 90, 0.35,
                     static_cast<uint32_t>(beat));
}

}  // namespace

Pcm MakeMusicLoop() {
    PcmMix mix(kRate, kBars * 4 * kBeat, true);
    AddBass(mix);
    AddArpeggio(mix);
    AddMelody(mix);
    AddPulse(mix);
    return mix.ToPcm(0.9);
}

}  // namespace deflect
