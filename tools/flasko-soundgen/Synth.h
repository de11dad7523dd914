#pragma once
// A tiny synthesiser for the game's sound effects: mono float buffers at 44.1 kHz, tones with
// decaying partials, pitch glides, filtered noise, and the finishing steps every clip gets.
#include <cstdint>
#include <span>
#include <vector>

namespace flasko::soundgen {

constexpr int kRate = 44100;
using Buffer = std::vector<float>;

Buffer Silence(float seconds);
size_t ToSample(float seconds);

// Deterministic noise (xorshift), so every build writes the same clips.
class Rng {
public:
    explicit Rng(uint32_t seed) : _state(seed ? seed : 1) {}
    float Uniform();  // 0..1
    float Bipolar();  // -1..1
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }

private:
    uint32_t _state;
};

// One partial of a struck tone: frequency ratio, relative amplitude, decay time constant (s).
struct Partial {
    float ratio;
    float amp;
    float decay;
};

// A struck or plucked tone: partials that decay on their own, a short raised-cosine attack.
// `detune` adds a quieter second copy this many Hz higher for a gentle shimmer.
void AddStruck(Buffer& out, float start, float freq, float amp, std::span<const Partial> partials,
               float attack = 0.002f, float detune = 0, float length = -1);

// A held note with the given partial amplitudes, attack and release (raised cosine), vibrato.
struct HeldNote {
    float start, duration, freq, amp;
    float attack = 0.01f, release = 0.1f;
    float vibratoHz = 0, vibratoDepth = 0;  // depth as a fraction of the frequency
    float decay = 0;                        // optional exponential decay time constant while held
};
void AddHeld(Buffer& out, const HeldNote& note, std::span<const float> partialAmps);

// A sine that glides exponentially from f0 to f1 over its length with an attack and exponential
// decay: bubbles, pops and ticks.
void AddGlide(Buffer& out, float start, float length, float f0, float f1, float amp, float attack,
              float decay);

// RBJ biquad.
class Biquad {
public:
    void SetBandpass(float freq, float q);
    void SetLowpass(float freq, float q);
    void SetHighpass(float freq, float q);
    float Process(float x);

private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);
    double _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

// Finishing: subtract the mean, scale to the peak, fade the ends (raised cosine) so a clip
// starts and stops at silence.
void RemoveDc(Buffer& b);
void Normalize(Buffer& b, float peak);
void FadeEnds(Buffer& b, float fadeIn, float fadeOut);
float Peak(std::span<const float> b);

}  // namespace flasko::soundgen
