// The identity service behind the desktop sign-in stand-ins for Facebook and Apple: an account
// is an e-mail and a password (kept only as a salted PBKDF2 hash; the e-mail only as a digest),
// with one provider user id per provider. Signing in answers that id and a signed identity token.
//   POST /api/identity/create   form email, password, provider ("facebook" or "apple")
//   POST /api/identity/signin   form email, password, provider
//   -> {"provider_user_id": ..., "identity_token": ..., "expires_at": ...}
#include <cctype>
#include <ctime>
#include <string>

#include "Crypto.h"
#include "HttpReply.h"
#include "IdentityToken.h"
#include "Routes.h"

namespace flasko::server {

namespace {

// The limits are also written out in ReadCredentials' refusal message, which has to change with
// them.
constexpr size_t kMinPassword = 8;
constexpr size_t kMaxPassword = 256;

std::string NormalisedEmail(std::string email) {
    while (!email.empty() && std::isspace(static_cast<unsigned char>(email.back())))
        email.pop_back();
    size_t start = 0;
    while (start < email.size() && std::isspace(static_cast<unsigned char>(email[start])))
        ++start;
    email.erase(0, start);
    for (char& c : email)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return email;
}

bool PlausibleEmail(const std::string& email) {
    if (email.size() < 3 || email.size() > 254) return false;
    const size_t at = email.find('@');
    if (at == 0 || at == std::string::npos || at + 1 >= email.size() ||
        email.find('@', at + 1) != std::string::npos)
        return false;
    for (char c : email)
        if (std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c)))
            return false;
    return email.find('.', at) != std::string::npos;
}

// The prefix makes the digest differ from a plain SHA-256 of the address. Changing it, or the
// normalising before it, would leave stored accounts unfindable.
std::string EmailDigest(const std::string& email) {
    return Sha256Hex("flasko-identity-email:" + email);
}

// The iteration count and salt are stored beside the hash, so a changed setting affects new
// accounts while older ones can still be checked. The raw 16 bytes are what is hashed; their
// hexadecimal form is what is stored, and PasswordMatches has to reverse that.
std::string HashPassword(const std::string& password, int iterations) {
    const std::string salt = FromHex(RandomHex(16));
    return "pbkdf2-sha256$" + std::to_string(iterations) + "$" + ToHex(salt) + "$" +
           ToHex(Pbkdf2Sha256(password, salt, iterations));
}

bool PasswordMatches(const std::string& password, const std::string& stored) {
    // pbkdf2-sha256$<iterations>$<salt>$<hash>
    const size_t a = stored.find('$'), b = stored.find('$', a + 1), c = stored.find('$', b + 1);
    // When a '$' is missing, npos + 1 wraps to 0 and the later searches start again from the
    // front; this check catches that before the positions are used.
    if (a == std::string::npos || b == std::string::npos || c == std::string::npos) return false;
    if (stored.substr(0, a) != "pbkdf2-sha256") return false;
    const int iterations = std::stoi(stored.substr(a + 1, b - a - 1));
    const std::string salt = FromHex(stored.substr(b + 1, c - b - 1));
    // The hash is computed again with the stored count and salt, and compared as lowercase
    // hexadecimal, the form HashPassword wrote.
    return ConstantTimeEquals(ToHex(Pbkdf2Sha256(password, salt, iterations)), stored.substr(c + 1));
}

// The remainder is at most 8999999999999999, so the sum stays between 1000000000000000 and
// 9999999999999999 and the length is fixed.
std::string NewFacebookUserId() {
    // 16 digits, as the provider's own ids look.
    return std::to_string(1000000000000000ull + RandomNumber() % 9000000000000000ull);
}

// Adding the lower bound keeps each number's width: a remainder of 23456 gives 123456, so the
// first part is "000123456". 32 hexadecimal digits and a four-digit number follow.
std::string NewAppleUserId() {
    return "000" + std::to_string(100000 + RandomNumber() % 900000) + "." + RandomHex(16) + "." +
           std::to_string(1000 + RandomNumber() % 9000);
}

// As returned by ReadCredentials, the email is normalised and the provider is one of the two known
// names; the password is exactly as sent.
struct Credentials {
    std::string email, password, provider;
};

// Reads and checks the form; a reply has been written when it is refused.
std::optional<Credentials> ReadCredentials(RouteContext& context, const httplib::Request& req,
                                           httplib::Response& res) {
    if (req.body.size() > context.settings.formMaxBytes) {
        Reply(res, 413, "the form is too long");
        return std::nullopt;
    }
    const auto form = ReadForm(req);
    if (!form) {
        Reply(res, 400, "the body must be form fields");
        return std::nullopt;
    }
    // Missing fields arrive here as empty texts and are refused by the checks below, so they need
    // no test of their own.
    Credentials c{NormalisedEmail(Field(*form, "email")), Field(*form, "password"), Field(*form, "provider")};
    if (!PlausibleEmail(c.email)) {
        Reply(res, 400, "\"email\" is not an e-mail address");
        return std::nullopt;
    }
    if (c.password.size() < kMinPassword || c.password.size() > kMaxPassword) {
        Reply(res, 400, "\"password\" must have 8 to 256 characters");
        return std::nullopt;
    }
    if (c.provider != "facebook" && c.provider != "apple") {
        Reply(res, 400, "\"provider\" must be facebook or apple");
        return std::nullopt;
    }
    return c;
}

// Any provider other than "facebook" gets the Apple id, which relies on ReadCredentials having
// refused other names. The expiry is computed once, so the token is issued from the same value the
// reply shows.
void ReplySignedIn(RouteContext& context, httplib::Response& res, const IdentityRecord& record,
                   const std::string& provider, int status, std::string_view message) {
    Identity identity;
    identity.provider = provider;
    identity.userId = provider == "facebook" ? record.facebookUserId : record.appleUserId;
    identity.expiresAt =
        static_cast<int64_t>(std::time(nullptr)) + context.settings.identityTokenLifetimeSeconds;
    Reply(res, status, message,
          {{"provider_user_id", identity.userId},
           {"identity_token", IssueIdentityToken(context.identityKey, identity)},
           {"expires_at", identity.expiresAt}});
}

}  // namespace

void AddIdentityRoutes(httplib::Server& server, RouteContext& context) {
    server.Post("/api/identity/create", [&context](const httplib::Request& req, httplib::Response& res) {
        std::optional<Credentials> c = ReadCredentials(context, req, res);
        if (!c) return;
        IdentityRecord record;
        record.emailDigest = EmailDigest(c->email);
        record.passwordHash = HashPassword(c->password, context.settings.passwordIterations);
        // Both provider ids are made whichever provider was asked for, so the account can later
        // sign in through the other one and gets a lasting id there too.
        record.facebookUserId = NewFacebookUserId();
        record.appleUserId = NewAppleUserId();
        // A false result is taken to mean that the e-mail already has an account; nothing is
        // signed in that case.
        if (!context.store.AddIdentity(record)) return Reply(res, 409, "an account with this e-mail exists");
        ReplySignedIn(context, res, record, c->provider, 200, "created");
    });

    server.Post("/api/identity/signin", [&context](const httplib::Request& req, httplib::Response& res) {
        std::optional<Credentials> c = ReadCredentials(context, req, res);
        if (!c) return;
        std::optional<IdentityRecord> record = context.store.FindIdentity(EmailDigest(c->email));
        // An unknown e-mail costs the same hash as a wrong password, so neither answer tells which.
        static const std::string kDummy = HashPassword("not a password", context.settings.passwordIterations);
        // PasswordMatches stands before `&& record` so that the hash runs even without a record.
        // The second test is still needed: a password equal to the dummy's would match, yet there
        // is no account to sign in.
        const bool matches = PasswordMatches(c->password, record ? record->passwordHash : kDummy) && record;
        if (!matches) return Reply(res, 401, "wrong e-mail or password");
        ReplySignedIn(context, res, *record, c->provider, 200, "ok");
    });
}

}  // namespace flasko::server
