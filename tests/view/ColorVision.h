/*
 * Compares two colours by passing each through the same chain: sRGB channels to linear light, a
 * vision matrix if needed, then Lab, where the difference is measured. The matrix has to come
 * before the Lab step because it mixes linear channels. The overload taking colours and a vision
 * runs the whole chain, while the Lab overload lets a caller convert once and compare many times.
 * The functions keep no state.
 */
#pragma once
// Colour differences as players see them: sRGB to CIELAB (D65), the CIEDE2000 difference, and
// full dichromacy (protanopia, deuteranopia, tritanopia) simulated with the severity-1 matrices
// of Machado, Oliveira and Fernandes (2009), applied in linear RGB.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Math.h"

namespace flasko::test {

// The order is load-bearing: LabSeenBy picks its matrix by the enum value minus one, so Normal
// must stay first and the rest must follow the order of the matrices.
enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
inline constexpr std::array<Vision, 4> kVisions{Vision::Normal, Vision::Protanopia, Vision::Deuteranopia,
                                                Vision::Tritanopia};

inline const char* VisionName(Vision v) {
    switch (v) {
        case Vision::Normal:
            return "normal";
        case Vision::Protanopia:
            return "protanopia";
        case Vision::Deuteranopia:
            return "deuteranopia";
        case Vision::Tritanopia:
            return "tritanopia";
    }
    return "";
}

struct Lab {
    double L = 0, a = 0, b = 0;
};

inline double SrgbToLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline Lab LabOfLinear(double r, double g, double b) {
    // Dividing by the white point makes white give x = y = z = 1, hence L 100 with a and b at
    // practically 0.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    // The cube root and the straight line meet at t = 216/24389, where both give 6/29; black gives
    // 16/116 and so L = 0.
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    const double fx = f(x), fy = f(y), fz = f(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// The colour (its sRGB channels, alpha ignored) as seen with the given vision.
inline Lab LabSeenBy(Color c, Vision v) {
    static constexpr double kMatrices[3][3][3] = {
        {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}},
        {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}},
        {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}},
    };
    const double lin[3] = {SrgbToLinear(c.r), SrgbToLinear(c.g), SrgbToLinear(c.b)};
    if (v == Vision::Normal) return LabOfLinear(lin[0], lin[1], lin[2]);
    const auto& m = kMatrices[static_cast<int>(v) - 1];
    double out[3];
    // A matrix can leave the displayable range: full green under protanopia gives 1.053 for red,
    // which is cut to 1.
    for (int i = 0; i < 3; ++i)
        out[i] = std::clamp(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2], 0.0, 1.0);
    return LabOfLinear(out[0], out[1], out[2]);
}

// CIEDE2000 (Sharma, Wu and Dalal's formulation), kL = kC = kH = 1.
inline double DeltaE2000(const Lab& p, const Lab& q) {
    constexpr double kPi = 3.14159265358979323846;
    auto deg = [](double r) { return r * 180 / kPi; };
    auto rad = [](double d) { return d * kPi / 180; };
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
    const double cm = (c1 + c2) / 2, cm7 = std::pow(cm, 7);
    // Near grey, g approaches 0.5 and stretches a by half; at high chroma it fades to 0. The
    // constant 25^7 keeps the divisor above zero for two greys.
    const double g = 0.5 * (1 - std::sqrt(cm7 / (cm7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
    auto hue = [&](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        const double h = deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    const double dL = q.L - p.L, dC = c2p - c1p;
    double dh = 0;
    if (c1p * c2p != 0) {
        // Takes the short way round the circle: hues 350 and 10 give -340, which becomes 20. If
        // either colour is grey its hue means nothing, and dh stays 0.
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(rad(dh) / 2);
    const double lm = (p.L + q.L) / 2, cmp = (c1p + c2p) / 2;
    // A grey has hue 0, so the plain sum is already the other colour's hue.
    double hm = h1 + h2;
    if (c1p * c2p != 0) {
        if (std::fabs(h1 - h2) <= 180) {
            hm = (h1 + h2) / 2;
        } else {
            // Averages across the 0/360 seam and stays within the circle: 350 and 4 give 357, 350
            // and 10 give 0.
            hm = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
        }
    }
    const double t = 1 - 0.17 * std::cos(rad(hm - 30)) + 0.24 * std::cos(rad(2 * hm)) +
                     0.32 * std::cos(rad(3 * hm + 6)) - 0.20 * std::cos(rad(4 * hm - 63));
    const double dTheta = 30 * std::exp(-std::pow((hm - 275) / 25, 2));
    const double cmp7 = std::pow(cmp, 7);
    const double rc = 2 * std::sqrt(cmp7 / (cmp7 + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * std::pow(lm - 50, 2) / std::sqrt(20 + std::pow(lm - 50, 2));
    const double sc = 1 + 0.045 * cmp, sh = 1 + 0.015 * cmp * t;
    const double rt = -std::sin(rad(2 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) +
                     rt * (dC / sc) * (dH / sh));
}

inline double DeltaE2000(Color p, Color q, Vision v) {
    return DeltaE2000(LabSeenBy(p, v), LabSeenBy(q, v));
}

}  // namespace flasko::test
