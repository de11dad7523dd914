/*
 * Builds clips by adding tones into a buffer the caller has already sized, then finishes the whole
 * buffer in place. The Add functions sum onto what is there, so notes may overlap, and they clip
 * their range to the buffer's end instead of growing it. Times in seconds become indices through
 * ToSample, and RaisedCosine shapes both the note envelopes and the end fades. Biquad is separate:
 * it filters one sample per call and carries its history between calls, so each independent signal
 * needs its own instance.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace flasko::soundgen {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

float RaisedCosine(float x) {  // 0 at x <= 0, 1 at x >= 1
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    return 0.5f - 0.5f * static_cast<float>(std::cos(std::numbers::pi * x));
}

}  // namespace

// Rounds to the nearest sample and treats negative times as zero: 0.002 s is 88.2 samples, so 88.
size_t ToSample(float seconds) {
    return static_cast<size_t>(std::lround(std::max(seconds, 0.0f) * kRate));
}

Buffer Silence(float seconds) {
    return Buffer(ToSample(seconds), 0.0f);
}

// The three shifts never turn a nonzero state into zero, which is why the constructor replaces
// seed 0. Only the top 24 bits are used: a float holds them exactly, so the result stays below 1.
float Rng::Uniform() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return static_cast<float>(_state >> 8) / static_cast<float>(1u << 24);
}

float Rng::Bipolar() {
    return Uniform() * 2 - 1;
}

void AddStruck(Buffer& out, float start, float freq, float amp, std::span<const Partial> partials,
               float attack, float detune, float length) {
    const size_t begin = ToSample(start);
    // A length of zero or less lets the tone ring to the end of the buffer.
    const size_t end = length > 0 ? std::min(out.size(), begin + ToSample(length)) : out.size();
    for (const Partial& p : partials) {
        const double f = freq * p.ratio;
        if (f >= kRate * 0.45) continue;  // keep clear of aliasing
        for (int copy = 0; copy < (detune != 0 ? 2 : 1); ++copy) {
            // The detuned copy is quieter, so the beating is a shimmer rather than a swell.
            const double fc = f + copy * detune * p.ratio;
            const float a = amp * p.amp * (copy == 0 ? 1.0f : 0.3f);
            for (size_t i = begin; i < end; ++i) {
                const float t = static_cast<float>(i - begin) / kRate;
                const float env = RaisedCosine(t / attack) * std::exp(-t / p.decay);
                // Past the attack the envelope can only fall, so the rest is inaudible and can be
                // skipped. The check on t matters because the envelope also starts from zero.
                if (env < 1e-5f && t > attack) break;
                out[i] += a * env * static_cast<float>(std::sin(kTwoPi * fc * t));
            }
        }
    }
}

void AddHeld(Buffer& out, const HeldNote& n, std::span<const float> partialAmps) {
    const size_t begin = ToSample(n.start);
    const size_t end = std::min(out.size(), begin + ToSample(n.duration));
    // Phase is accumulated, not computed as frequency times t, because vibrato changes the
    // frequency and the product would make the phase jump.
    double phase = 0;
    for (size_t i = begin; i < end; ++i) {
        const float t = static_cast<float>(i - begin) / kRate;
        const float remaining = n.duration - t;
        // The release is measured back from the end of the note, so it lies within the duration
        // and does not extend it.
        float env = RaisedCosine(t / n.attack) * RaisedCosine(remaining / n.release);
        if (n.decay > 0) env *= std::exp(-t / n.decay);
        const double f =
            n.freq * (1 + n.vibratoDepth * std::sin(kTwoPi * n.vibratoHz * t) * RaisedCosine(t / 0.25f));
        phase += kTwoPi * f / kRate;
        double s = 0;
        for (size_t k = 0; k < partialAmps.size(); ++k) {
            // Harmonics rise with k, so once one is too high the rest are too.
            if (n.freq * (k + 1) >= kRate * 0.45) break;
            s += partialAmps[k] * std::sin(phase * static_cast<double>(k + 1));
        }
        out[i] += n.amp * env * static_cast<float>(s);
    }
}

void AddGlide(Buffer& out, float start, float length, float f0, float f1, float amp, float attack,
              float decay) {
    const size_t begin = ToSample(start);
    const size_t end = std::min(out.size(), begin + ToSample(length));
    double phase = 0;
    for (size_t i = begin; i < end; ++i) {
        const float t = static_cast<float>(i - begin) / kRate;
        // Equal times give equal frequency ratios: from 400 to 1600 Hz, the halfway point is 800
        // Hz. Both frequencies must be above zero.
        const double f = f0 * std::pow(static_cast<double>(f1) / f0, t / length);
        phase += kTwoPi * f / kRate;
        // Fade the last 15% so a glide cut by its length ends at zero too.
        const float env =
            RaisedCosine(t / attack) * std::exp(-t / decay) * RaisedCosine((length - t) / (0.15f * length));
        out[i] += amp * env * static_cast<float>(std::sin(phase));
    }
}

// Dividing by a0 here lets Process leave that term out. The sample history is untouched, so a
// filter can be retuned in the middle of a signal.
void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
    _b0 = b0 / a0;
    _b1 = b1 / a0;
    _b2 = b2 / a0;
    _a1 = a1 / a0;
    _a2 = a2 / a0;
}

void Biquad::SetBandpass(float freq, float q) {
    const double w = kTwoPi * freq / kRate, alpha = std::sin(w) / (2 * q);
    Set(alpha, 0, -alpha, 1 + alpha, -2 * std::cos(w), 1 - alpha);
}

void Biquad::SetLowpass(float freq, float q) {
    const double w = kTwoPi * freq / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::SetHighpass(float freq, float q) {
    const double w = kTwoPi * freq / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

float Biquad::Process(float x) {
    const double y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
    _x2 = _x1;
    _x1 = x;
    _y2 = _y1;
    _y1 = y;
    return static_cast<float>(y);
}

void RemoveDc(Buffer& b) {
    if (b.empty()) return;
    double sum = 0;
    for (float s : b)
        sum += s;
    const float mean = static_cast<float>(sum / static_cast<double>(b.size()));
    for (float& s : b)
        s -= mean;
}

float Peak(std::span<const float> b) {
    float peak = 0;
    for (float s : b)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

// A silent buffer is left alone, as there is no peak to divide by.
void Normalize(Buffer& b, float peak) {
    const float current = Peak(b);
    if (current <= 0) return;
    const float gain = peak / current;
    for (float& s : b)
        s *= gain;
}

// The first and last samples are multiplied by exactly 0. Run this after RemoveDc, since
// subtracting a mean would move those ends off zero again; scaling keeps them there. Fades longer
// than the buffer are cut to its length, and where the two overlap both factors apply.
void FadeEnds(Buffer& b, float fadeIn, float fadeOut) {
    const size_t in = std::min(b.size(), ToSample(fadeIn)), out = std::min(b.size(), ToSample(fadeOut));
    for (size_t i = 0; i < in; ++i)
        b[i] *= RaisedCosine(static_cast<float>(i) / static_cast<float>(in));
    for (size_t i = 0; i < out; ++i)
        b[b.size() - 1 - i] *= RaisedCosine(static_cast<float>(i) / static_cast<float>(out));
}

}  // namespace flasko::soundgen
