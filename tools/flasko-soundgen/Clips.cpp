#include "Clips.h"

#include <cmath>
#include <numbers>

namespace flasko::soundgen {

namespace {

// Note frequencies (equal temperament, A4 = 440 Hz).
constexpr float C4 = 261.63f, C5 = 523.25f, E5 = 659.26f, G5 = 783.99f, B5 = 987.77f;
constexpr float C6 = 1046.50f, D6 = 1174.66f, E6 = 1318.51f, G6 = 1567.98f, A6 = 1760.00f;
constexpr float C7 = 2093.00f, D7 = 2349.32f, E7 = 2637.02f, G7 = 3135.96f;

// Bright, mostly harmonic bell: pleasant rather than clangy.
constexpr Partial kBell[] = {{1, 1, 0.55f}, {2, 0.35f, 0.25f}, {3, 0.15f, 0.15f}, {4.07f, 0.06f, 0.1f}};
constexpr Partial kSparkle[] = {{1, 1, 0.045f}, {2, 0.2f, 0.02f}};
constexpr Partial kSoftBody[] = {{1, 1, 0.3f}, {2, 0.2f, 0.15f}};

void AddNoiseBurst(Buffer& b, Rng& rng, float start, float length, float centre, float q, float amp,
                   float decay) {
    Biquad f;
    f.SetBandpass(centre, q);
    const size_t begin = ToSample(start), n = ToSample(length);
    for (size_t i = 0; i < n && begin + i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float env = std::min(1.0f, t / 0.0004f) * std::exp(-t / decay);
        b[begin + i] += amp * env * f.Process(rng.Bipolar());
    }
}

void Finish(Buffer& b, float peak, float fadeIn, float fadeOut) {
    RemoveDc(b);
    FadeEnds(b, fadeIn, fadeOut);
    Normalize(b, peak);
}

// A soft, short wooden tick with a little air on top.
Buffer ButtonClick() {
    Buffer b = Silence(0.09f);
    Rng rng(3);
    AddGlide(b, 0, 0.06f, 1300, 650, 1.0f, 0.002f, 0.012f);
    AddGlide(b, 0, 0.035f, 2600, 2100, 0.15f, 0.0015f, 0.006f);
    AddNoiseBurst(b, rng, 0, 0.01f, 2800, 1.2f, 0.35f, 0.0015f);
    Finish(b, 0.45f, 0.001f, 0.015f);
    return b;
}

// Two glassy bell strikes a fourth apart, with a warm note under the second.
Buffer TubeComplete() {
    Buffer b = Silence(1.05f);
    AddStruck(b, 0.0f, G6, 0.8f, kBell, 0.002f, 1.2f);
    AddStruck(b, 0.085f, C7, 1.0f, kBell, 0.002f, 1.5f);
    AddStruck(b, 0.085f, C6, 0.3f, kSoftBody, 0.004f);
    Finish(b, 0.7f, 0.001f, 0.2f);
    return b;
}

// A quick rising arpeggio into a bright held major chord with a sparkle on top.
Buffer Win() {
    Buffer b = Silence(1.9f);
    constexpr float kBrass[] = {1, 0.6f, 0.4f, 0.25f, 0.15f, 0.1f};
    const float run[] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i) {
        HeldNote n{0.12f * static_cast<float>(i), 0.32f, run[i], 0.5f};
        n.attack = 0.008f;
        n.release = 0.12f;
        n.decay = 0.25f;
        AddHeld(b, n, kBrass);
    }
    for (float f : {C5, E5, G5, C6, E6}) {
        HeldNote n{0.5f, 1.4f, f, 0.32f};
        n.attack = 0.015f;
        n.release = 0.7f;
        n.decay = 1.1f;
        n.vibratoHz = 5.5f;
        n.vibratoDepth = 0.004f;
        AddHeld(b, n, kBrass);
    }
    AddStruck(b, 0.5f, C4, 0.35f, kSoftBody, 0.004f);
    AddStruck(b, 0.5f, C7, 0.18f, kBell, 0.002f);
    AddStruck(b, 0.56f, E7, 0.15f, kBell, 0.002f);
    AddStruck(b, 0.62f, G7, 0.13f, kBell, 0.002f);
    Finish(b, 0.75f, 0.002f, 0.3f);
    return b;
}

// The classic two-note coin with sparkles scattered after it.
Buffer Coin() {
    Buffer b = Silence(0.6f);
    constexpr float kSquareish[] = {1, 0, 0.25f, 0, 0.1f};
    HeldNote first{0, 0.08f, B5, 0.6f};
    first.attack = 0.002f;
    first.release = 0.012f;
    AddHeld(b, first, kSquareish);
    HeldNote second{0.07f, 0.5f, E6, 0.6f};
    second.attack = 0.002f;
    second.release = 0.3f;
    second.decay = 0.18f;
    AddHeld(b, second, kSquareish);
    Rng rng(11);
    for (int i = 0; i < 8; ++i) {
        AddStruck(b, rng.Range(0.08f, 0.4f), rng.Range(3000, 6500), rng.Range(0.08f, 0.16f), kSparkle,
                  0.001f);
    }
    Finish(b, 0.5f, 0.001f, 0.08f);
    return b;
}

// A rising whoosh of air as the lid lifts, a soft pop, then a small chime.
Buffer BoxGet() {
    Buffer b = Silence(0.9f);
    Rng rng(5);
    Biquad sweep;
    const size_t whoosh = ToSample(0.38f);
    for (size_t i = 0; i < whoosh; ++i) {
        const float t = static_cast<float>(i) / kRate;
        if (i % 32 == 0) sweep.SetBandpass(350 * std::pow(3200.0f / 350.0f, t / 0.38f), 1.2f);
        const float rise = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * std::min(t / 0.3f, 1.0f));
        const float fall = t > 0.3f ? 1 - (t - 0.3f) / 0.08f : 1;
        b[i] += 0.6f * rise * fall * sweep.Process(rng.Bipolar());
    }
    AddGlide(b, 0.36f, 0.09f, 600, 160, 0.9f, 0.001f, 0.03f);
    AddNoiseBurst(b, rng, 0.36f, 0.02f, 1500, 0.8f, 0.5f, 0.004f);
    AddStruck(b, 0.42f, G6, 0.25f, kBell, 0.002f, 1.0f);
    AddStruck(b, 0.5f, C7, 0.25f, kBell, 0.002f, 1.0f);
    Finish(b, 0.7f, 0.003f, 0.15f);
    return b;
}

// A fast rising run of bells over a soft shimmering chord.
Buffer Award() {
    Buffer b = Silence(1.45f);
    const float run[] = {C6, D6, E6, G6, A6, C7, D7, E7};
    for (int i = 0; i < 8; ++i) {
        const float amp = 0.5f + 0.04f * static_cast<float>(i);
        AddStruck(b, 0.05f * static_cast<float>(i), run[i], amp, kBell, 0.002f, 1.0f);
    }
    constexpr float kPure[] = {1, 0.1f};
    for (float f : {C6, G6, C7}) {
        for (float detune : {-1.8f, 1.8f}) {
            HeldNote n{0.1f, 1.35f, f + detune, 0.12f};
            n.attack = 0.3f;
            n.release = 0.7f;
            n.vibratoHz = 6;
            n.vibratoDepth = 0.003f;
            AddHeld(b, n, kPure);
        }
    }
    Finish(b, 0.65f, 0.002f, 0.25f);
    return b;
}

// One second of pouring that loops: four glugs of uneven length over a splashing bed, with
// bubbles; silent at both ends so it also starts and stops cleanly.
Buffer Pour() {
    constexpr float kLength = 1.0f;
    Buffer b = Silence(kLength);
    Rng rng(7);
    Biquad body, trickle;
    body.SetBandpass(650, 0.9f);
    trickle.SetBandpass(2600, 1.5f);
    for (int i = 0; i < 4096; ++i) {  // settle the filters before the clip starts
        body.Process(rng.Bipolar());
        trickle.Process(rng.Bipolar());
    }
    const float cycles[] = {0.23f, 0.27f, 0.24f, 0.26f};
    float cycleStart = 0;
    size_t c = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        while (c + 1 < std::size(cycles) && t >= cycleStart + cycles[c])
            cycleStart += cycles[c++];
        const float phase = (t - cycleStart) / cycles[c];
        const float glug = 0.25f + 0.75f * std::pow(std::sin(std::numbers::pi_v<float> * phase), 1.5f);
        b[i] = glug * (0.7f * body.Process(rng.Bipolar()) + 0.15f * trickle.Process(rng.Bipolar()));
    }
    cycleStart = 0;
    for (float len : cycles) {
        AddGlide(b, cycleStart + 0.4f * len, 0.07f, rng.Range(260, 340), rng.Range(700, 900), 0.35f, 0.003f,
                 0.025f);
        cycleStart += len;
    }
    for (int i = 0; i < 10; ++i) {
        const float f0 = rng.Range(500, 900);
        AddGlide(b, rng.Range(0.04f, 0.93f), 0.03f, f0, f0 * 2.2f, rng.Range(0.08f, 0.18f), 0.002f, 0.012f);
    }
    // Liquid, not hiss: roll off the top. The filters run over the clip twice so their state at
    // the start equals the state at the end, and the loop stays seamless.
    Biquad soft1, soft2;
    soft1.SetLowpass(4000, 0.7f);
    soft2.SetLowpass(4000, 0.7f);
    for (int pass = 0; pass < 2; ++pass) {
        for (float& s : b) {
            const float y = soft2.Process(soft1.Process(s));
            if (pass == 1) s = y;
        }
    }
    Finish(b, 0.5f, 0.012f, 0.012f);
    return b;
}

constexpr ClipRecipe kClips[] = {
    {"btn_click3", "a soft, short click", ButtonClick},
    {"tube_complete", "a bright chime as a tube closes", TubeComplete},
    {"win", "a short joyful arpeggio and chord", Win},
    {"coin", "a coin with sparkles", Coin},
    {"box_get", "a gift box opening: whoosh, pop, chime", BoxGet},
    {"award", "a reward shimmer", Award},
    {"pour", "a one-second pouring loop with glugs", Pour},
};

}  // namespace

std::span<const ClipRecipe> AllClips() {
    return kClips;
}

}  // namespace flasko::soundgen
