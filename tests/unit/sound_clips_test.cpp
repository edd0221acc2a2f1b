/*
 * Checks the generated sounds at three levels: as 16-bit samples, as the bytes of a wave file, and
 * played through SDL's dummy device, which needs no sound hardware. The sample tests measure
 * loudness and jumps between neighbouring samples, since a sudden jump is heard as a click.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/audio/sound_source.h"
#include "platform/log/log.h"
#include "platform/sdl/audio.h"
#include "platform/sound/sound_clips.h"

namespace deflect {
namespace {

int Peak(const Pcm& pcm) {
    int peak = 0;
    // Taken as an int, the lowest sample, -32768, gives 32768, which 16 bits could not hold.
    for (int16_t sample : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(sample)));
    return peak;
}

TEST(SoundClips, EveryClipIsAudibleUnclippedAndStartsWithoutAClick) {
    for (std::string_view clip : SoundClipNames()) {
        const Pcm pcm = MakeSoundClip(clip);
        ASSERT_FALSE(pcm.samples.empty()) << clip;
        EXPECT_GT(Peak(pcm), 4000) << clip;
        EXPECT_LT(Peak(pcm), 32767) << clip;
        // The music is exempt because its start follows its own end; the loop test checks that
        // seam.
        if (clip != "music") {
            EXPECT_LT(std::abs(pcm.samples.front()), 500) << clip;
        }
    }
}

TEST(SoundClips, TheMusicIsEightBarsAt96BeatsAMinuteAndLoopsWithoutASeam) {
    const Pcm music = MakeMusicLoop();
    // 8 bars of 4 beats at 60 / 96 seconds each make 20 seconds, give or take one sample.
    EXPECT_NEAR(music.Seconds(), 8 * 4 * 60.0 / 96, 1.0 / music.rate);
    int largestStep = 0;
    for (size_t i = 1; i < music.samples.size(); ++i)
        largestStep = std::max(largestStep, std::abs(music.samples[i] - music.samples[i - 1]));
    EXPECT_LE(std::abs(music.samples.back() - music.samples.front()), largestStep)
        << "the step from the end back to the start is like any other";
}

TEST(SoundClips, AnUnknownClipIsTheBlip) {
    EXPECT_FALSE(HasSoundClip("applause"));
    EXPECT_EQ(MakeSoundClip("applause").samples, MakeBlip().samples);
}

TEST(SoundClips, TheWaveFileHeaderDescribesMono16BitSamples) {
    const Pcm pcm{22050, {0, 1000, -1000, 32000}};
    const std::vector<uint8_t> wav = WavFile(pcm);
    ASSERT_EQ(wav.size(), 44u + 8u);
    EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
    // Wave files store the low byte first: 22050 is 0x5622, so 0x22 comes before 0x56.
    const auto word = [&wav](size_t at) { return wav[at] | wav[at + 1] << 8; };
    const auto dword = [&](size_t at) { return word(at) | word(at + 2) << 16; };
    // This size leaves out the first eight bytes of the file: 52 - 8 = 44.
    EXPECT_EQ(dword(4), 36 + 8);
    EXPECT_EQ(word(22), 1) << "channels";
    EXPECT_EQ(dword(24), 22050) << "rate";
    EXPECT_EQ(word(34), 16) << "bits";
    EXPECT_EQ(dword(40), 8) << "data bytes";
    EXPECT_EQ(static_cast<int16_t>(word(44 + 2)), 1000);
    // The two bytes read as 64536 until the cast brings the sign back.
    EXPECT_EQ(static_cast<int16_t>(word(44 + 4)), -1000);
}

TEST(Audio, PlaysEveryClipOnTheDummyDeviceAndReportsAnUnknownOneOnce) {
    // Has to come before Open, because SDL looks up the driver when audio starts.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::Reset();
    {
        // Lives only to the end of this block, so the check after it sees the backend gone.
        const std::unique_ptr<Audio> audio = Audio::Open({});
        ASSERT_TRUE(audio) << SDL_GetError();
        ASSERT_TRUE(SoundSource::Backend());
        SoundSource source;
        for (std::string_view clip : SoundClipNames()) {
            source.clip = std::string(clip);
            source.loop = clip == "music";
            source.Play();
        }
        source.loop = false;
        source.clip = "applause";
        // Played twice on purpose: the log must still hold a single line about it.
        source.Play();
        source.Play();
    }
    EXPECT_FALSE(SoundSource::Backend()) << "sources go silent with the audio";
    const auto& lines = Log::Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "no sound 'applause'; a blip plays instead"),
              1);
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace deflect
