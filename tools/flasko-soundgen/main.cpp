// flasko-soundgen: synthesises the game's sound effects into a folder of WAV files
// (44.1 kHz, 16-bit, mono), or analyses WAV files to check them without listening.
//   flasko-soundgen OUT_DIR
//   flasko-soundgen --analyse FILE...
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "Clips.h"
#include "Wav.h"

using namespace flasko::soundgen;

namespace {

// Amplitude to decibels: 0.5 gives about -6. Zero has no logarithm, so it prints as -120, the same
// floor the spectrum and envelope use.
float Db(float v) {
    return v > 0 ? 20 * std::log10(v) : -120.0f;
}

// Expects a successfully loaded file. All figures except the header line describe its first
// channel, since that is all ReadWav keeps.
void PrintStats(const std::string& name, const WavInfo& wav) {
    const ClipStats s = Analyse(wav.samples, wav.rate);
    std::printf("%s: %d Hz, %d bit, %d channel(s)\n", name.c_str(), wav.rate, wav.bits, wav.channels);
    std::printf(
        "  %.3f s  peak %.1f dBFS  rms %.1f dBFS  dc %+.5f  ends %.4f/%.4f  edge step %.4f  clipped %d\n",
        s.seconds, Db(s.peak), Db(s.rms), s.dc, s.first, s.last, s.edgeStep, s.clipped);
    std::printf("  octaves 125 Hz..16 kHz (dB):");
    for (float e : OctaveSpectrum(wav.samples))
        std::printf(" %.0f", e);
    std::printf("\n  loudness per 50 ms (dBFS):");
    for (float e : Envelope(wav.samples, wav.rate, 0.05f))
        std::printf(" %.0f", e);
    std::printf("\n");
}

// Returns the exit code for wrong arguments, so callers can return it directly; --help ignores it
// and exits with 0.
int Usage() {
    std::fprintf(stderr, "usage: flasko-soundgen OUT_DIR\n       flasko-soundgen --analyse FILE...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    if (std::strcmp(argv[1], "--help") == 0) {
        Usage();
        return 0;
    }
    if (std::strcmp(argv[1], "--analyse") == 0) {
        if (argc < 3) return Usage();
        // A file that cannot be read is reported and counted, but the remaining ones are still
        // analysed. The exit code is 1 if at least one failed.
        int failures = 0;
        for (int i = 2; i < argc; ++i) {
            std::string error;
            const auto wav = ReadWav(argv[i], error);
            if (!wav) {
                std::fprintf(stderr, "flasko-soundgen: %s\n", error.c_str());
                ++failures;
                continue;
            }
            PrintStats(std::filesystem::path(argv[i]).filename().string(), *wav);
        }
        return failures ? 1 : 0;
    }
    // Whatever else the first argument is, it is taken as the output folder. A folder that already
    // exists is not an error.
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "flasko-soundgen: cannot create %s: %s\n", out.string().c_str(),
                     ec.message().c_str());
        return 1;
    }
    for (const ClipRecipe& clip : AllClips()) {
        // The clip is rendered in full before its file is touched. The first write failure ends
        // the run, leaving the clips written so far in place.
        const Buffer samples = clip.make();
        std::string error;
        if (!WriteWav(out / (std::string(clip.name) + ".wav"), samples, error)) {
            std::fprintf(stderr, "flasko-soundgen: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
