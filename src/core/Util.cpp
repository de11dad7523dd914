/*
 * Deciphers and enciphers level text, and holds a set of small text, colour and random helpers.
 * Decrypt passes its text through Base64Decode, a whole-block check and RunCipher; Encrypt goes
 * the opposite way through RunCipher and Base64Encode. Both directions share one key for the
 * process and, on each thread, one OpenSSL context that is keyed again only when the key or the
 * direction changes. Failures on the cipher path surface as CipherError, the digit reader throws
 * standard exceptions, and the colour and e-mail helpers answer with a plain value instead.
 */
#include "core/Util.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <random>

namespace flasko {

namespace {

// A static inside a function is built on first use, so the key is ready even for callers that run
// during static initialisation.
std::string& KeySlot() {
    static std::string key(Util::DefaultCipherKey);
    return key;
}

// The key length alone picks the AES variant. SetCipherKey accepts a string of any length, so a
// wrong one is reported here, when the key is first used.
const EVP_CIPHER* CipherFor(size_t keyBytes) {
    switch (keyBytes) {
        case 16:
            return EVP_aes_128_ecb();
        case 24:
            return EVP_aes_192_ecb();
        case 32:
            return EVP_aes_256_ecb();
        default:
            throw CipherError("cipher key must be 16, 24 or 32 bytes");
    }
}

// One context per thread, kept with its key: making and keying a context costs more than
// deciphering a level file.
struct CipherContext {
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> ctx{nullptr, EVP_CIPHER_CTX_free};
    std::string key;
    // -1 matches neither direction (0 or 1), so the next RunCipher has to key the context in full.
    int encrypt = -1;
};

std::string RunCipher(std::string_view input, bool encrypt) {
    const std::string& key = KeySlot();
    thread_local CipherContext cached;
    if (!cached.ctx) {
        cached.ctx.reset(EVP_CIPHER_CTX_new());
        if (!cached.ctx) throw CipherError("cipher context unavailable");
    }
    EVP_CIPHER_CTX* ctx = cached.ctx.get();
    const int enc = encrypt ? 1 : 0;
    // A full keying is needed only for a new key or direction. Otherwise the branch below passes
    // no cipher and no key, which keeps the key schedule and drops state left by the last message,
    // including one that ended in an exception.
    if (cached.key != key || cached.encrypt != enc) {
        // CipherFor or the initialisation may throw. Without this mark the cache would still claim
        // the old key and direction for a context that may no longer hold them.
        cached.encrypt = -1;  // until it is keyed again
        const auto* k = reinterpret_cast<const unsigned char*>(key.data());
        if (EVP_CipherInit_ex(ctx, CipherFor(key.size()), nullptr, k, nullptr, enc) != 1)
            throw CipherError("cipher initialisation failed");
        cached.key = key;
        cached.encrypt = enc;
    } else if (EVP_CipherInit_ex(ctx, nullptr, nullptr, nullptr, nullptr, enc) != 1) {
        throw CipherError("cipher initialisation failed");  // (the same key, a fresh state)
    }
    EVP_CIPHER_CTX_set_padding(ctx, 1);
    // The output can outgrow the input by at most one block: 16 plain bytes encipher to 32, since
    // a full block of padding is added. The 32 spare bytes cover that, and the resize below cuts
    // the rest.
    std::string out(input.size() + 32, '\0');
    int len1 = 0, len2 = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx, o, &len1, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1)
        throw CipherError("cipher update failed");
    // When deciphering, the padding of the last block is checked here, so a wrong key normally
    // shows up at this call and not in the update.
    if (EVP_CipherFinal_ex(ctx, o + len1, &len2) != 1)
        throw CipherError("deciphered data is not correctly padded");
    out.resize(static_cast<size_t>(len1 + len2));
    return out;
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Sextet of each Base64 character; -1 for characters that are not, -2 for white space, -3 for '='.
constexpr std::array<signed char, 256> kSextets = [] {
    // Built at compile time from kAlphabet, so the encoder and the decoder cannot disagree.
    std::array<signed char, 256> t{};
    t.fill(-1);
    for (int i = 0; i < 64; ++i)
        t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
    for (unsigned char c : {' ', '\t', '\r', '\n'})
        t[c] = -2;
    t['='] = -3;
    return t;
}();

}  // namespace

void Util::SetCipherKey(std::string key) {
    KeySlot() = std::move(key);
}
const std::string& Util::CipherKey() {
    return KeySlot();
}

// Each three bytes become four characters of six bits: "Man" gives "TWFu". The reserve rounds up
// to whole groups, so 4 bytes reserve 8 characters.
std::string Util::Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t n = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    // One or two bytes are left over; the missing low bits are zero and '=' fills the group. "M"
    // gives "TQ==" and "Ma" gives "TWE=".
    if (i + 1 == bytes.size()) {
        uint32_t n = uint8_t(bytes[i]) << 16;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        uint32_t n = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

// Works in two passes: the first counts the characters that matter and remembers the last one, the
// second decodes. Knowing the count in advance sizes the buffer and tells whether a '=' stands at
// the end.
std::string Util::Base64Decode(std::string_view text) {
    // White space is allowed anywhere; the rest comes in groups of four, with padding only as
    // the last one or two characters.
    size_t chars = 0;
    char last = 0;
    for (char c : text) {
        if (kSextets[static_cast<unsigned char>(c)] == -2) continue;
        ++chars;
        last = c;
    }
    if (chars % 4 != 0) throw CipherError("Base64 text length is not a multiple of 4");
    std::string out(chars / 4 * 3, '\0');
    size_t written = 0, seen = 0, pad = 0;
    uint32_t group = 0;
    int inGroup = 0;
    for (char c : text) {
        const int v = kSextets[static_cast<unsigned char>(c)];
        if (v == -2) continue;
        ++seen;
        if (v == -1) throw CipherError("invalid Base64 character");
        if (v == -3) {
            // A '=' may be the last character, or the one before it if the last is '=' too. In
            // "TQ==" the first '=' has seen 3 of 4 and passes; in "T===" the first has seen 2 and
            // throws.
            if (seen != chars && !(seen + 1 == chars && last == '='))
                throw CipherError("misplaced Base64 padding");
            ++pad;
            // Padding shifts in six zero bits, so the group still fills 24 bits and is written out
            // as three bytes.
            group <<= 6;
        } else {
            group = (group << 6) | static_cast<uint32_t>(v);
        }
        if (++inGroup == 4) {
            out[written++] = static_cast<char>((group >> 16) & 0xFF);
            out[written++] = static_cast<char>((group >> 8) & 0xFF);
            out[written++] = static_cast<char>(group & 0xFF);
            group = 0;
            inGroup = 0;
        }
    }
    // Each '=' stands for one surplus byte: "TQ==" wrote three bytes with pad 2 and keeps one.
    // Empty text yields an empty string.
    out.resize(written - std::min(pad, written));
    return out;
}

std::string Util::Decrypt(std::string_view base64Text) {
    const std::string bytes = Base64Decode(base64Text);
    // Zero bytes would pass the modulo test, so emptiness is checked separately. Even an empty
    // plain text enciphers to one block of 16 bytes.
    if (bytes.empty() || bytes.size() % 16 != 0) throw CipherError("enciphered data is not whole AES blocks");
    return RunCipher(bytes, false);
}

std::string Util::Encrypt(std::string_view plainText) {
    return Base64Encode(RunCipher(plainText, true));
}

std::string Util::CalculateMD5Hash(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(text.data(), text.size(), digest, &len, EVP_md5(), nullptr);
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        // High half first, so the byte 10 becomes "0a" and leading zeros are kept.
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

CancellationSource Util::Delay(float second, std::function<void()> callback) {
    return WallClockDelay::Schedule(static_cast<int>(second * 1000.0f), std::move(callback));
}

Color Util::ColorHtmlString(std::string_view htmlStr, float alpha) {
    // HTML colour forms: RGB, RGBA, RRGGBB, RRGGBBAA (hex digits after '#').
    auto hexv = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Checking every character first lets the channel lambda use hexv without handling -1. A
    // leading '#' is not a hex digit and so ends in the black fallback.
    for (char c : htmlStr)
        if (hexv(c) < 0) return Color(0, 0, 0, alpha);
    const size_t n = htmlStr.size();
    auto channel = [&](size_t i, bool doubled) {
        // A single digit is repeated: 8 becomes 8 * 17 = 136, the same as the pair "88".
        return doubled ? (hexv(htmlStr[i]) * 17) / 255.0f
                       : (hexv(htmlStr[i]) * 16 + hexv(htmlStr[i + 1])) / 255.0f;
    };
    // The alpha digits of the four and eight digit forms must be valid hex, but their value is
    // ignored in favour of the argument.
    if (n == 3 || n == 4) return Color(channel(0, true), channel(1, true), channel(2, true), alpha);
    if (n == 6 || n == 8) return Color(channel(0, false), channel(2, false), channel(4, false), alpha);
    return Color(0, 0, 0, alpha);
}

// Takes at most ten characters after the last slash: "a/0123456789xy.png" gives "0123456789". A
// trailing slash gives an empty string.
std::string Util::ImgId(std::string_view imgUrl) {
    const size_t slash = imgUrl.rfind('/');
    std::string_view tail = slash == std::string_view::npos ? imgUrl : imgUrl.substr(slash + 1);
    return std::string(tail.substr(0, 10));
}

bool Util::IsEmail(std::string_view text) {
    // ^\s*([A-Za-z0-9_-]+(\.\w+)*@(\w+\.)+\w{2,5})\s*$, matched by hand.
    auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    // Splits at the first '@'. A second one falls into the domain, where it is not a word
    // character and fails the match.
    const size_t at = text.find('@');
    if (text.empty() || at == std::string_view::npos) return false;
    auto segments = [](std::string_view s) {
        std::vector<std::string_view> parts;
        size_t start = 0;
        // Runs one step past the end so that the last piece is pushed too. Empty pieces are kept,
        // which is how "a..b" and a missing local part get rejected.
        for (size_t i = 0; i <= s.size(); ++i) {
            if (i == s.size() || s[i] == '.') {
                parts.push_back(s.substr(start, i - start));
                start = i + 1;
            }
        }
        return parts;
    };
    const auto local = segments(text.substr(0, at));
    const auto domain = segments(text.substr(at + 1));
    for (size_t i = 0; i < local.size(); ++i) {
        if (local[i].empty()) return false;
        for (char c : local[i])
            if (!(isWord(c) || (i == 0 && c == '-'))) return false;
    }
    if (domain.size() < 2) return false;
    for (const auto& part : domain) {
        if (part.empty()) return false;
        for (char c : part)
            if (!isWord(c)) return false;
    }
    return domain.back().size() >= 2 && domain.back().size() <= 5;
}

// Joins all digits into one number and skips everything else, a minus sign included: "Level 12-3"
// gives 123.
int Util::ExtractFigure(std::string_view text) {
    long long value = 0;
    bool any = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            any = true;
            value = value * 10 + (c - '0');
            // Checked after each digit, so value never exceeds the int range before the next
            // multiplication and the long long cannot overflow.
            if (value > 2147483647LL) throw std::out_of_range("figure does not fit an integer");
        }
    }
    if (!any) throw std::invalid_argument("text holds no digits");
    return static_cast<int>(value);
}

bool Util::RandomBool() {
    // Seeded once, on the first call; later calls continue the same sequence.
    static std::mt19937 rng{std::random_device{}()};
    return (rng() & 1u) != 0;
}

}  // namespace flasko
