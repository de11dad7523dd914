#pragma once
// The identity service's signed statement "this provider user id signed in": what the desktop
// sign-in stand-ins hand to the game and the game hands back when it binds its account token.
// Text form: base64url(JSON {"p": provider, "u": user id, "e": expiry}) "." base64url(HMAC-SHA256).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace flasko::server {

struct Identity {
    std::string provider;  // "facebook" or "apple"
    std::string userId;
    int64_t expiresAt = 0;
};

std::string IssueIdentityToken(std::string_view key, const Identity& identity);
// Nothing when the token is malformed, forged, or expired at `now`.
std::optional<Identity> VerifyIdentityToken(std::string_view key, std::string_view token, int64_t now);

}  // namespace flasko::server
