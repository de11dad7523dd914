// The shipped sound effects, as the build synthesised them: format, length, level, no DC, and
// silence at both ends so they start and stop without a click.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Resources.h"

using namespace flasko;

namespace {

// SDL fills spec from the file, and samples hold the same sound scaled to -1 up to just under 1,
// so the level checks can use plain fractions.
struct Loaded {
    SDL_AudioSpec spec{};
    std::vector<float> samples;
};

// Returns false when SDL cannot read the file. A WAV in another format still returns true but with
// no samples, so the caller's format check names the cause before the empty check ends the test.
bool LoadWav(const std::string& path, Loaded& out) {
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &out.spec, &buffer, &length)) return false;
    const auto* pcm = reinterpret_cast<const int16_t*>(buffer);
    if (out.spec.format == AUDIO_S16LSB) {
        // The length is in bytes and a sample takes two. Dividing by 32768 maps -32768 to -1.0 and
        // 32767 to about 0.99997.
        for (Uint32 i = 0; i < length / 2; ++i)
            out.samples.push_back(pcm[i] / 32768.0f);
    }
    SDL_FreeWAV(buffer);
    return true;
}

}  // namespace

TEST(SoundClips, EveryClipIsCleanAndSized) {
    struct Case {
        const char* name;
        float minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {"btn_click3", 0.03f, 0.15f}, {"tube_complete", 0.4f, 1.5f}, {"win", 1.0f, 2.5f},
        {"coin", 0.2f, 1.0f},         {"box_get", 0.4f, 1.2f},       {"award", 0.6f, 2.0f},
        {"pour", 0.9f, 1.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded wav;
        ASSERT_TRUE(LoadWav(Resources::FilePath(std::string("sounds/") + c.name + ".wav").string(), wav))
            << SDL_GetError();
        EXPECT_EQ(wav.spec.freq, 44100);
        EXPECT_EQ(wav.spec.format, AUDIO_S16LSB);
        EXPECT_EQ(wav.spec.channels, 1);
        ASSERT_FALSE(wav.samples.empty());
        // With one channel, samples divided by rate gives seconds: the 0.03 s minimum of
        // btn_click3 is 1323 samples.
        const float seconds = static_cast<float>(wav.samples.size()) / 44100.0f;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);

        double sum = 0;
        float peak = 0;
        int fullScale = 0;
        for (float s : wav.samples) {
            sum += s;
            peak = std::max(peak, std::fabs(s));
            // The threshold is the largest positive 16-bit value, so samples of 32767, -32767 and
            // -32768 all count as clipped.
            if (std::fabs(s) >= 32767.0f / 32768.0f) ++fullScale;
        }
        EXPECT_EQ(fullScale, 0) << "clipped";
        EXPECT_GT(peak, 0.3f) << "too quiet";
        EXPECT_LT(peak, 0.9f) << "no headroom";
        EXPECT_LT(std::fabs(sum / static_cast<double>(wav.samples.size())), 0.002) << "DC offset";
        // A limit of 0.001 lets through raw values up to 32 either side of zero.
        EXPECT_LE(std::fabs(wav.samples.front()), 0.001f) << "starts with a step";
        EXPECT_LE(std::fabs(wav.samples.back()), 0.001f) << "ends with a step";
        // The first and last half millisecond are still fading in and out.
        for (size_t i = 0; i < 22; ++i) {
            // 22 samples at 44100 Hz are about 0.5 ms. The limit follows the clip's own peak, so
            // quiet and loud clips are held to the same fade.
            EXPECT_LT(std::fabs(wav.samples[i]), 0.5f * peak) << "start sample " << i;
            EXPECT_LT(std::fabs(wav.samples[wav.samples.size() - 1 - i]), 0.5f * peak) << "end sample " << i;
        }
    }
}
