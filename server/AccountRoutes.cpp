// The account server: an anonymous token per installation, its binding to a Facebook or Apple
// identity (proved by an identity token of our identity service), one cloud copy per account,
// unbinding and deletion. Tokens are kept only as SHA-256 digests.
//   POST   /api/user/register         X-CLIENT; form package_name
//   POST   /api/user/bindFacebook     both headers; form uid, name, avatar, accessToken, identityToken
//   POST   /api/user/bindApple        both headers; form uid, name, identityToken, authorizationCode
//   GET    /api/accountData           both headers -> {"data": cloud copy or ""}
//   POST   /api/accountData/force     both headers; form data (a JSON object)
//   GET    /api/user/unbind           both headers
//   DELETE /api/user                  both headers
#include <nlohmann/json.hpp>

#include <ctime>

#include "Crypto.h"
#include "HttpReply.h"
#include "IdentityToken.h"
#include "Routes.h"
#include "engine/JsonInput.h"

namespace flasko::server {

namespace {

// Registers the account routes on the HTTP server. A handler turns a request away at the first
// check it fails, in the order body size, headers, session, form fields, and only then changes the
// store. The helpers write the error reply themselves, so a caller that gets false or no session
// must return without replying again. The session found from the token leads to the account
// through its optional user id, which is empty until a bind succeeds. Both bind routes share one
// function and differ only in the provider name.
constexpr size_t kMaxClient = 64;
constexpr size_t kMaxPackage = 128;
constexpr size_t kMaxUserId = 128;

// The empty name needs its own test, because the character search finds nothing wrong in an empty
// string.
bool ValidPackageName(const std::string& name) {
    if (name.empty() || name.size() > kMaxPackage) return false;
    return name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-") ==
           std::string::npos;
}

// "android/1.0.0" -> 1; "ios/..." -> 2; "web/..." -> 3; anything else 0.
int PlatformOf(const std::string& client) {
    // Without a slash, find gives npos and substr takes the whole text, so a bare "ios" also
    // counts as 2. The comparison is case-sensitive.
    const std::string kind = client.substr(0, client.find('/'));
    if (kind == "android") return 1;
    if (kind == "ios") return 2;
    if (kind == "web") return 3;
    return 0;
}

// Everything after the first slash: "android/1.0.0" gives "1.0.0", and "web" gives an empty
// string.
std::string VersionOf(const std::string& client) {
    const size_t slash = client.find('/');
    return slash == std::string::npos ? std::string() : client.substr(slash + 1);
}

// The checks every request makes: the X-CLIENT header.
bool CheckClient(const httplib::Request& req, httplib::Response& res) {
    const std::string client = req.get_header_value("X-CLIENT");
    if (client.empty()) {
        Reply(res, 400, "the X-CLIENT header is missing");
        return false;
    }
    if (client.size() > kMaxClient) {
        Reply(res, 400, "the X-CLIENT header is too long");
        return false;
    }
    return true;
}

// The session of the request's token header; a reply has been written when there is none.
std::optional<Session> RequireSession(RouteContext& context, const httplib::Request& req,
                                      httplib::Response& res) {
    if (!CheckClient(req, res)) return std::nullopt;
    const std::string token = req.get_header_value("X-SNB-SESSION-TOKEN");
    if (token.empty()) {
        Reply(res, 401, "the X-SNB-SESSION-TOKEN header is missing");
        return std::nullopt;
    }
    // An overlong token is refused before it is hashed or looked up, with the same answer as an
    // unknown one.
    if (token.size() > 256) {
        Reply(res, 403, "unknown session");
        return std::nullopt;
    }
    // The store is searched by digest, so this hash must stay the same as the one used at
    // registration, or existing sessions would no longer be found.
    std::optional<Session> session = context.store.FindSession(Sha256Hex(token));
    if (!session) Reply(res, 403, "unknown session");
    return session;
}

// The provider comes from the route, not from the form.
void Bind(RouteContext& context, const httplib::Request& req, httplib::Response& res,
          const std::string& provider) {
    if (req.body.size() > context.settings.formMaxBytes) return Reply(res, 413, "the form is too long");
    std::optional<Session> session = RequireSession(context, req, res);
    if (!session) return;
    const auto form = ReadForm(req);
    if (!form) return Reply(res, 400, "the body must be form fields");
    const std::string uid = Field(*form, "uid");
    if (uid.empty() || uid.size() > kMaxUserId) return Reply(res, 400, "\"uid\" is missing or too long");
    const std::string identityToken = Field(*form, "identityToken");
    if (identityToken.empty()) return Reply(res, 400, "\"identityToken\" is missing");
    const auto identity =
        VerifyIdentityToken(context.identityKey, identityToken, static_cast<int64_t>(std::time(nullptr)));
    // A valid token is not enough: its provider must match the route and its user id the uid in
    // the form. Otherwise a person could prove one identity and bind the session to another's
    // account. All three failures get one reply, which does not tell them apart.
    if (!identity || identity->provider != provider || identity->userId != uid)
        return Reply(res, 401, "the identity token does not prove this user id");
    // The session was found earlier in this request, but the store can still refuse the bind, and
    // that is answered like an unknown session.
    if (!context.store.BindSession(session->id, provider, uid)) return Reply(res, 403, "unknown session");
    Reply(res, 200, "ok");
}

}  // namespace

// The handlers keep a reference to the context, so it must outlive the server's use of them.
void AddAccountRoutes(httplib::Server& server, RouteContext& context) {
    server.Post("/api/user/register", [&context](const httplib::Request& req, httplib::Response& res) {
        if (req.body.size() > context.settings.formMaxBytes) return Reply(res, 413, "the form is too long");
        if (!CheckClient(req, res)) return;
        const auto form = ReadForm(req);
        if (!form) return Reply(res, 400, "the body must be form fields");
        const std::string package = Field(*form, "package_name");
        if (!ValidPackageName(package))
            return Reply(res, 400, "\"package_name\" is missing or not a package name");
        const std::string client = req.get_header_value("X-CLIENT");
        // The plain token leaves only in this reply, while the store is given its digest. A client
        // that loses the token has to register again.
        const std::string token = RandomHex(32);
        const Session session = context.store.CreateSession(Sha256Hex(token), package, client);
        // The session id is sent under two names, id and device_id.
        Reply(res, 200, "ok",
              {{"token", token},
               {"id", session.id},
               {"device_id", session.id},
               {"project_code", "flasko"},
               {"package_name", package},
               {"game_id", 1},
               {"platform", PlatformOf(client)},
               {"version", VersionOf(client)}});
    });

    server.Post("/api/user/bindFacebook", [&context](const httplib::Request& req, httplib::Response& res) {
        Bind(context, req, res, "facebook");
    });
    server.Post("/api/user/bindApple", [&context](const httplib::Request& req, httplib::Response& res) {
        Bind(context, req, res, "apple");
    });

    server.Get("/api/accountData", [&context](const httplib::Request& req, httplib::Response& res) {
        std::optional<Session> session = RequireSession(context, req, res);
        if (!session) return;
        // Stays empty both for a session that is not bound and for an account with no copy yet, so
        // a client gets status 200 and "" in either case.
        std::string data;
        if (session->userId) {
            std::optional<Account> account = context.store.FindAccount(*session->userId);
            if (!account) return Reply(res, 403, "unknown session");
            data = account->data.value_or("");
        }
        Reply(res, 200, "ok", {{"data", data}});
    });

    server.Post("/api/accountData/force", [&context](const httplib::Request& req, httplib::Response& res) {
        // A first limit on the raw body, checked before any lookup or parsing, with 1024 bytes to
        // spare for the rest of the form. The exact limit applies to the decoded field further
        // down.
        if (req.body.size() > context.settings.cloudDataMaxBytes + 1024)
            return Reply(res, 413, "the cloud copy is too long");
        std::optional<Session> session = RequireSession(context, req, res);
        if (!session) return;
        const auto form = ReadForm(req);
        if (!form) return Reply(res, 400, "the body must be form fields");
        auto data = form->find("data");
        if (data == form->end()) return Reply(res, 400, "\"data\" is missing");
        if (data->second.size() > context.settings.cloudDataMaxBytes)
            return Reply(res, 413, "the cloud copy is too long");
        // An array such as [1] or a bare number is refused. The parsed value serves only for this
        // check; what is stored is the text as it was sent.
        if (!ParseJsonInput(data->second).is_object())
            return Reply(res, 400, "\"data\" is not a JSON object");
        // Checked after the data, so an unbound session that sends a malformed copy gets 400 and
        // not 409.
        if (!session->userId) return Reply(res, 409, "the session is not bound to an account");
        if (!context.store.SetCloudData(*session->userId, data->second))
            return Reply(res, 403, "unknown session");
        Reply(res, 200, "ok", {{"data", ""}});
    });

    server.Get("/api/user/unbind", [&context](const httplib::Request& req, httplib::Response& res) {
        std::optional<Session> session = RequireSession(context, req, res);
        if (!session) return;
        // The session id is enough here, and the reply is 200 whether or not the session was
        // bound.
        context.store.UnbindSession(session->id);
        Reply(res, 200, "ok");
    });

    server.Delete("/api/user", [&context](const httplib::Request& req, httplib::Response& res) {
        std::optional<Session> session = RequireSession(context, req, res);
        if (!session) return;
        // A bound session asks for its whole account to be deleted; an unbound one has no account,
        // so only the session itself goes.
        if (session->userId) {
            context.store.DeleteAccount(*session->userId);
        } else {
            context.store.DeleteSession(session->id);
        }
        Reply(res, 200, "ok");
    });
}

}  // namespace flasko::server
