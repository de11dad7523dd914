/*
 * Wraps OpenSSL's digests, key derivation and random generator, and converts between raw bytes and
 * text. The hashing and random functions throw std::runtime_error when OpenSSL reports a failure,
 * while the two decoders answer malformed text with an empty string. HmacSha256 and Pbkdf2Sha256
 * return raw bytes, which callers pass through ToHex or Base64UrlEncode when they need text. No
 * state is kept between calls here.
 */
#include "Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace flasko::server {

namespace {

// The buffer has room for OpenSSL's largest digest; only the `length` bytes that EVP_Digest
// reports are turned into hexadecimal.
std::string Digest(const EVP_MD* md, std::string_view text) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), out, &length, md, nullptr) != 1)
        throw std::runtime_error("digest failed");
    return ToHex(std::string_view(reinterpret_cast<const char*>(out), length));
}

constexpr char kBase64Url[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Gives the position of c in kBase64Url, or -1. The two must agree: 'a' is 26 here and stands at
// index 26 there. The padding sign '=' also gives -1.
int Base64UrlValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

}  // namespace

// The text is twice as long as the count asked for: RandomHex(16) gives 32 digits.
std::string RandomHex(size_t bytes) {
    std::string raw(bytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1)
        throw std::runtime_error("the random generator failed");
    std::string hex = ToHex(raw);
    // The raw bytes are wiped before their memory is released; OPENSSL_cleanse is used because a
    // plain fill could be optimised away.
    OPENSSL_cleanse(raw.data(), raw.size());
    return hex;
}

uint64_t RandomNumber() {
    uint64_t n = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&n), sizeof n) != 1)
        throw std::runtime_error("the random generator failed");
    return n;
}

std::string Sha256Hex(std::string_view text) {
    return Digest(EVP_sha256(), text);
}

std::string Md5Hex(std::string_view text) {
    return Digest(EVP_md5(), text);
}

std::string HmacSha256(std::string_view key, std::string_view message) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), out, &length))
        throw std::runtime_error("HMAC failed");
    return std::string(reinterpret_cast<const char*>(out), length);
}

// The size of `out` is also the key length asked of OpenSSL, so changing it changes every derived
// value.
std::string Pbkdf2Sha256(std::string_view password, std::string_view salt, int iterations) {
    std::string out(32, '\0');
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), static_cast<int>(out.size()),
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return out;
}

std::string ToHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    // The unsigned type keeps c >> 4 within 0 to 15; a negative char would index outside kDigits.
    // Byte 0xAB gives "ab".
    for (unsigned char c : bytes) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    return hex;
}

// An empty result can mean empty input as well as malformed input, so a caller that must tell them
// apart has to look at the input.
std::string FromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) return {};
    auto value = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = value(hex[i]), lo = value(hex[i + 1]);
        if (hi < 0 || lo < 0) return {};
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

std::string Base64UrlEncode(std::string_view bytes) {
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap round for inputs shorter than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t n = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
        out += kBase64Url[(n >> 18) & 63];
        out += kBase64Url[(n >> 12) & 63];
        out += kBase64Url[(n >> 6) & 63];
        out += kBase64Url[n & 63];
    }
    // One or two bytes left over give two or three characters without '=' padding. The single byte
    // 0x4D (77) gives 77 >> 2 = 19, 'T', then its low two bits shifted up, 16, 'Q': "TQ".
    if (i + 1 == bytes.size()) {
        const uint32_t n = uint8_t(bytes[i]) << 16;
        out += kBase64Url[(n >> 18) & 63];
        out += kBase64Url[(n >> 12) & 63];
    } else if (i + 2 == bytes.size()) {
        const uint32_t n = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8);
        out += kBase64Url[(n >> 18) & 63];
        out += kBase64Url[(n >> 12) & 63];
        out += kBase64Url[(n >> 6) & 63];
    }
    return out;
}

std::string Base64UrlDecode(std::string_view text) {
    // Four characters carry three bytes, and a remainder of one holds only six bits, too few for a
    // byte.
    if (text.size() % 4 == 1) return {};
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        const int v = Base64UrlValue(c);
        if (v < 0) return {};
        // `count` is the number of bits not yet written out. For "TQ" the bits reach 19 * 64 + 16
        // = 1232 with count 12; a byte is taken as 1232 >> 4 = 77 and the four bits left are
        // dropped. Older bits shifted off the top have already been written.
        bits = (bits << 6) | static_cast<uint32_t>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    // Different lengths return at once, so only the contents of equally long inputs are compared
    // in constant time.
    if (a.size() != b.size()) return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace flasko::server
