#include "core/Util.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <random>

namespace flasko {

namespace {

std::string& KeySlot() {
    static std::string key(Util::DefaultCipherKey);
    return key;
}

const EVP_CIPHER* CipherFor(size_t keyBytes) {
    switch (keyBytes) {
        case 16: return EVP_aes_128_ecb();
        case 24: return EVP_aes_192_ecb();
        case 32: return EVP_aes_256_ecb();
        default: throw CipherError("cipher key must be 16, 24 or 32 bytes");
    }
}

std::string RunCipher(std::string_view input, bool encrypt) {
    const std::string& key = KeySlot();
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx) throw CipherError("cipher context unavailable");
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    if (EVP_CipherInit_ex(ctx.get(), CipherFor(key.size()), nullptr, k, nullptr, encrypt ? 1 : 0) != 1)
        throw CipherError("cipher initialisation failed");
    EVP_CIPHER_CTX_set_padding(ctx.get(), 1);
    std::string out(input.size() + 32, '\0');
    int len1 = 0, len2 = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &len1, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1)
        throw CipherError("cipher update failed");
    if (EVP_CipherFinal_ex(ctx.get(), o + len1, &len2) != 1)
        throw CipherError("deciphered data is not correctly padded");
    out.resize(static_cast<size_t>(len1 + len2));
    return out;
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int DecodeChar(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

void Util::SetCipherKey(std::string key) { KeySlot() = std::move(key); }
const std::string& Util::CipherKey() { return KeySlot(); }

std::string Util::Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t n = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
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

std::string Util::Base64Decode(std::string_view text) {
    std::string chars;
    chars.reserve(text.size());
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;  // whitespace is allowed anywhere
        chars += c;
    }
    if (chars.size() % 4 != 0) throw CipherError("Base64 text length is not a multiple of 4");
    size_t pad = 0;
    if (!chars.empty() && chars.back() == '=') ++pad;
    if (chars.size() > 1 && chars[chars.size() - 2] == '=') ++pad;
    std::string out;
    out.reserve(chars.size() / 4 * 3);
    for (size_t i = 0; i < chars.size(); i += 4) {
        uint32_t n = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = chars[i + k];
            int v;
            if (c == '=') {
                if (i + 4 != chars.size() || k < 4 - pad) throw CipherError("misplaced Base64 padding");
                v = 0;
            } else {
                v = DecodeChar(c);
                if (v < 0) throw CipherError("invalid Base64 character");
            }
            n = (n << 6) | static_cast<uint32_t>(v);
        }
        out += static_cast<char>((n >> 16) & 0xFF);
        out += static_cast<char>((n >> 8) & 0xFF);
        out += static_cast<char>(n & 0xFF);
    }
    out.erase(out.size() - std::min(pad, out.size()));  // pad <= 2 and out holds >= 3 per group
    return out;
}

std::string Util::Decrypt(std::string_view base64Text) {
    const std::string bytes = Base64Decode(base64Text);
    if (bytes.empty() || bytes.size() % 16 != 0) throw CipherError("enciphered data is not whole AES blocks");
    return RunCipher(bytes, false);
}

std::string Util::Encrypt(std::string_view plainText) { return Base64Encode(RunCipher(plainText, true)); }

std::string Util::CalculateMD5Hash(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(text.data(), text.size(), digest, &len, EVP_md5(), nullptr);
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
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
    for (char c : htmlStr)
        if (hexv(c) < 0) return Color(0, 0, 0, alpha);
    const size_t n = htmlStr.size();
    auto channel = [&](size_t i, bool doubled) {
        return doubled ? (hexv(htmlStr[i]) * 17) / 255.0f : (hexv(htmlStr[i]) * 16 + hexv(htmlStr[i + 1])) / 255.0f;
    };
    if (n == 3 || n == 4) return Color(channel(0, true), channel(1, true), channel(2, true), alpha);
    if (n == 6 || n == 8) return Color(channel(0, false), channel(2, false), channel(4, false), alpha);
    return Color(0, 0, 0, alpha);
}

std::string Util::ImgId(std::string_view imgUrl) {
    const size_t slash = imgUrl.rfind('/');
    std::string_view tail = slash == std::string_view::npos ? imgUrl : imgUrl.substr(slash + 1);
    return std::string(tail.substr(0, 10));
}

bool Util::IsEmail(std::string_view text) {
    // ^\s*([A-Za-z0-9_-]+(\.\w+)*@(\w+\.)+\w{2,5})\s*$, matched by hand.
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    const size_t at = text.find('@');
    if (text.empty() || at == std::string_view::npos) return false;
    auto segments = [](std::string_view s) {
        std::vector<std::string_view> parts;
        size_t start = 0;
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

int Util::ExtractFigure(std::string_view text) {
    long long value = 0;
    bool any = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            any = true;
            value = value * 10 + (c - '0');
            if (value > 2147483647LL) throw std::out_of_range("figure does not fit an integer");
        }
    }
    if (!any) throw std::invalid_argument("text holds no digits");
    return static_cast<int>(value);
}

bool Util::RandomBool() {
    static std::mt19937 rng{std::random_device{}()};
    return (rng() & 1u) != 0;
}

}  // namespace flasko
