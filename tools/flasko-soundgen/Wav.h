#pragma once
// 16-bit mono PCM WAV files and the numbers used to check a clip without listening to it.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Synth.h"

namespace flasko::soundgen {

// Writes through a temporary file and a rename, so a build never leaves half a clip behind.
bool WriteWav(const std::filesystem::path& path, const Buffer& samples, std::string& error);

struct WavInfo {
    int rate = 0, channels = 0, bits = 0;
    Buffer samples;  // the first channel, -1..1
};
std::optional<WavInfo> ReadWav(const std::filesystem::path& path, std::string& error);

struct ClipStats {
    float seconds = 0;
    float peak = 0;  // largest |sample|
    float rms = 0;
    float dc = 0;               // mean
    float first = 0, last = 0;  // |sample| at each end: a clip should start and stop at silence
    float edgeStep = 0;         // largest sample-to-sample step in the first and last 2 ms (a click)
    int clipped = 0;            // samples at full scale
    float zeroCrossRate = 0;    // crossings per second: a rough brightness
};
ClipStats Analyse(const Buffer& samples, int rate);

// Share of the energy per octave band (centres 125 Hz .. 16 kHz), in dB below the loudest band.
std::vector<float> OctaveSpectrum(const Buffer& samples);
// RMS per slice of the clip, in dBFS: its loudness over time.
std::vector<float> Envelope(const Buffer& samples, int rate, float sliceSeconds);

}  // namespace flasko::soundgen
