/*
 * Stores clips as WAV files, loads them back and measures them. WriteWav assembles the complete
 * file in memory and then writes it out; ReadWav walks the chunks of a loaded file and accepts
 * other rates and channel counts than the writer produces. Numbers are packed and unpacked byte by
 * byte, so the little-endian layout does not depend on the host. Analyse, OctaveSpectrum and
 * Envelope work on plain float samples and keep no state between calls.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace flasko::soundgen {

namespace {

// Low byte first: 0x1234 is stored as 34 12. Put32 relies on this and sends its low half first.
void Put16(std::vector<uint8_t>& o, uint16_t v) {
    o.push_back(static_cast<uint8_t>(v & 0xFF));
    o.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& o, uint32_t v) {
    Put16(o, static_cast<uint16_t>(v & 0xFFFF));
    Put16(o, static_cast<uint16_t>(v >> 16));
}
// Copies exactly four characters without the terminator, so the tag must have at least four.
void PutTag(std::vector<uint8_t>& o, const char* tag) {
    o.insert(o.end(), tag, tag + 4);
}

// The caller must make sure four bytes exist at this offset. Going through uint8_t stops a char of
// 0x80 or more from being sign-extended into the higher bytes.
uint32_t Get32(const std::string& d, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(d[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(d[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(d[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(d[at + 3])) << 24;
}
uint16_t Get16(const std::string& d, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(d[at]) | static_cast<uint8_t>(d[at + 1]) << 8);
}

}  // namespace

bool WriteWav(const std::filesystem::path& path, const Buffer& samples, std::string& error) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> o;
    o.reserve(44 + dataBytes);
    PutTag(o, "RIFF");
    // The RIFF size leaves out its own tag and size field, hence 36 and not the 44 header bytes.
    // One second of sound has 88200 data bytes, giving 88236.
    Put32(o, 36 + dataBytes);
    PutTag(o, "WAVE");
    PutTag(o, "fmt ");
    Put32(o, 16);
    Put16(o, 1);  // PCM
    Put16(o, 1);  // mono
    Put32(o, kRate);
    // Bytes per second, then below it bytes per frame: one channel of two bytes.
    Put32(o, kRate * 2);
    Put16(o, 2);
    Put16(o, 16);
    PutTag(o, "data");
    Put32(o, dataBytes);
    for (float s : samples) {
        // Clamping comes first because a value beyond 16 bits would wrap to the opposite sign in
        // the cast. Full scale maps to 32767 and -32767, so -32768 is never written.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Put16(o, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        // The inner block closes the stream before the rename, which some platforms refuse for an
        // open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(o.data()), static_cast<std::streamsize>(o.size()));
        if (!out) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = "cannot replace " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

std::optional<WavInfo> ReadWav(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path.string();
        return std::nullopt;
    }
    const std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (d.size() < 12 || d.compare(0, 4, "RIFF") != 0 || d.compare(8, 4, "WAVE") != 0) {
        error = path.string() + " is not a WAV file";
        return std::nullopt;
    }
    WavInfo info;
    size_t at = 12;
    bool haveFormat = false;
    while (at + 8 <= d.size()) {
        const std::string tag = d.substr(at, 4);
        const uint32_t size = Get32(d, at + 4);
        const size_t body = at + 8;
        // Compares against the bytes left, so a huge size cannot overflow a sum. The loop
        // condition keeps body within the file, so the subtraction cannot wrap.
        if (size > d.size() - body) break;
        if (tag == "fmt " && size >= 16) {
            if (Get16(d, body) != 1) {
                error = path.string() + " is not PCM";
                return std::nullopt;
            }
            info.channels = Get16(d, body + 2);
            info.rate = static_cast<int>(Get32(d, body + 4));
            info.bits = Get16(d, body + 14);
            haveFormat = true;
        } else if (tag == "data" && haveFormat && info.bits == 16 && info.channels > 0) {
            // Stepping by whole frames and reading the first two bytes keeps only the first
            // channel; in stereo each step is 4 bytes. An incomplete last frame is dropped.
            const size_t frame = 2 * static_cast<size_t>(info.channels);
            for (size_t i = body; i + frame <= body + size; i += frame) {
                info.samples.push_back(static_cast<int16_t>(Get16(d, i)) / 32768.0f);
            }
            return info;
        }
        // Chunks are padded to an even length, so one of 5 bytes advances by 6. Unknown chunks are
        // passed over here, as is data that precedes its format or is not 16-bit.
        at = body + size + (size & 1);
    }
    error = path.string() + ": no 16-bit PCM data";
    return std::nullopt;
}

// An empty clip or a rate of zero or less gives all-zero stats, which also keeps the divisions
// below valid.
ClipStats Analyse(const Buffer& s, int rate) {
    ClipStats st;
    if (s.empty() || rate <= 0) return st;
    st.seconds = static_cast<float>(s.size()) / static_cast<float>(rate);
    double sum = 0, sq = 0;
    int crossings = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        st.peak = std::max(st.peak, std::fabs(s[i]));
        sum += s[i];
        sq += static_cast<double>(s[i]) * s[i];
        // The threshold is what a written full-scale sample reads back as, 32767 / 32768, so
        // clamped samples count too.
        if (std::fabs(s[i]) >= 32767.0f / 32768.0f) ++st.clipped;
        // Zero counts as positive, so falling from 0.1 to 0 is no crossing but going on to -0.1
        // is.
        if (i > 0 && (s[i - 1] < 0) != (s[i] < 0)) ++crossings;
    }
    st.dc = static_cast<float>(sum / static_cast<double>(s.size()));
    st.rms = static_cast<float>(std::sqrt(sq / static_cast<double>(s.size())));
    st.first = std::fabs(s.front());
    st.last = std::fabs(s.back());
    // At 44100 Hz this is 88 samples. Each pass compares one pair from the start and its mirror
    // image from the end.
    const size_t n = std::min(s.size(), static_cast<size_t>(rate / 500));
    for (size_t i = 1; i < n; ++i) {
        st.edgeStep = std::max(
            {st.edgeStep, std::fabs(s[i] - s[i - 1]), std::fabs(s[s.size() - i] - s[s.size() - 1 - i])});
    }
    st.zeroCrossRate = static_cast<float>(crossings) / st.seconds;
    return st;
}

}  // namespace flasko::soundgen

namespace flasko::soundgen {

std::vector<float> OctaveSpectrum(const Buffer& samples) {
    std::vector<float> energy;
    for (float centre = 125; centre <= 16000; centre *= 2) {
        // A fresh filter per band, so no history leaks from the previous one.
        Biquad band;
        band.SetBandpass(centre, 1.41f);
        double sum = 0;
        for (float s : samples) {
            const float y = band.Process(s);
            sum += static_cast<double>(y) * y;
        }
        energy.push_back(static_cast<float>(sum));
    }
    const float loudest = *std::max_element(energy.begin(), energy.end());
    // These are energies, so the factor is 10: a band with a tenth of the loudest energy shows
    // -10, and the loudest shows 0. Silence gives -120 in place of a logarithm of zero.
    for (float& e : energy)
        e = e > 0 && loudest > 0 ? 10 * std::log10(e / loudest) : -120.0f;
    return energy;
}

std::vector<float> Envelope(const Buffer& samples, int rate, float sliceSeconds) {
    std::vector<float> out;
    // At least one sample per slice, or the loop below would never advance. 50 ms at 44100 Hz is
    // 2205 samples.
    const size_t slice = std::max<size_t>(1, static_cast<size_t>(sliceSeconds * static_cast<float>(rate)));
    for (size_t i = 0; i < samples.size(); i += slice) {
        double sq = 0;
        const size_t end = std::min(samples.size(), i + slice);
        for (size_t k = i; k < end; ++k)
            sq += static_cast<double>(samples[k]) * samples[k];
        // Divides by the real slice length, so a short last slice does not read too quiet.
        const double rms = std::sqrt(sq / static_cast<double>(end - i));
        out.push_back(rms > 0 ? static_cast<float>(20 * std::log10(rms)) : -120.0f);
    }
    return out;
}

}  // namespace flasko::soundgen
