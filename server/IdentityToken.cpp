/*
 * Makes and checks signed identity tokens. Issuing encodes the claims as base64url JSON and
 * appends a MAC over that encoded text; verifying recomputes the MAC with the same key and decodes
 * the claims only after it matches.
 */
#include "IdentityToken.h"

#include <nlohmann/json.hpp>

#include "Crypto.h"
#include "engine/JsonInput.h"

namespace flasko::server {

namespace {

// Mixed into every MAC here, so a MAC made with the same key for another purpose does not match an
// identity token.
constexpr std::string_view kContext = "flasko-identity-v1.";

std::string Mac(std::string_view key, std::string_view payload) {
    return Base64UrlEncode(HmacSha256(key, std::string(kContext) + std::string(payload)));
}

}  // namespace

std::string IssueIdentityToken(std::string_view key, const Identity& identity) {
    nlohmann::ordered_json claims = {
        {"p", identity.provider}, {"u", identity.userId}, {"e", identity.expiresAt}};
    const std::string payload = Base64UrlEncode(claims.dump());
    return payload + "." + Mac(key, payload);
}

std::optional<Identity> VerifyIdentityToken(std::string_view key, std::string_view token, int64_t now) {
    if (token.size() > 2048) return std::nullopt;
    // The base64url alphabet has no '.', so the first one ends the payload.
    const size_t dot = token.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string_view payload = token.substr(0, dot);
    if (!ConstantTimeEquals(token.substr(dot + 1), Mac(key, payload))) return std::nullopt;
    const nlohmann::json claims = ParseJsonInput(Base64UrlDecode(payload));
    if (!claims.is_object()) return std::nullopt;
    const auto p = claims.find("p"), u = claims.find("u"), e = claims.find("e");
    if (p == claims.end() || u == claims.end() || e == claims.end() || !p->is_string() || !u->is_string() ||
        !e->is_number_integer())
        return std::nullopt;
    Identity identity{p->get<std::string>(), u->get<std::string>(), e->get<int64_t>()};
    // The expiry moment itself counts as expired: with expiresAt 1000, now 999 passes and now 1000
    // fails.
    if (identity.expiresAt <= now) return std::nullopt;
    return identity;
}

}  // namespace flasko::server
