#pragma once
// The server's digests and secrets, all from OpenSSL: random tokens, SHA-256 and MD5 in
// hexadecimal, HMAC-SHA256, PBKDF2 password hashes and a comparison that takes the same time
// whatever the inputs hold.
#include <cstdint>
#include <string>
#include <string_view>

namespace flasko::server {

// `bytes` random bytes from the system's generator, as lowercase hexadecimal. Throws
// std::runtime_error when the generator fails.
std::string RandomHex(size_t bytes);
// 64-bit random number (identifiers that must not be guessed in order).
uint64_t RandomNumber();

std::string Sha256Hex(std::string_view text);
std::string Md5Hex(std::string_view text);
// Raw 32-byte HMAC-SHA256 of `message` under `key`.
std::string HmacSha256(std::string_view key, std::string_view message);
// Raw 32-byte PBKDF2-HMAC-SHA256 of the password with its salt.
std::string Pbkdf2Sha256(std::string_view password, std::string_view salt, int iterations);

std::string ToHex(std::string_view bytes);
// Empty when `hex` is not an even number of hexadecimal digits.
std::string FromHex(std::string_view hex);
std::string Base64UrlEncode(std::string_view bytes);
// Empty on malformed text.
std::string Base64UrlDecode(std::string_view text);

bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace flasko::server
