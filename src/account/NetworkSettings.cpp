/*
 * Merges the network file and the command line into the addresses the game uses, then checks and
 * applies them. Apply collects the raw texts in Roots, works on copies of the game and analytics
 * settings, and installs those copies only after the addresses and the CA file have been accepted.
 * It then clears the values NetworkUtil has cached and hooks the attribution report to it, so
 * later requests use the new roots.
 */
#include "account/NetworkSettings.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>

#include "account/NetworkUtil.h"
#include "analytics/AnalyticConfig.h"
#include "analytics/AnalyticManager.h"
#include "engine/HttpClient.h"
#include "engine/JsonInput.h"
#include "profile/GameConfig.h"

namespace flasko {

namespace {

bool IsHttps(const std::string& url) {
    return url.rfind("https://", 0) == 0 && url.size() > 8 &&
           url.find_first_of(" \t\r\n") == std::string::npos;
}

// Roots get a closing slash and hosts lose theirs; an empty text stays empty in both helpers.
std::string WithSlash(std::string url) {
    if (!url.empty() && url.back() != '/') url += '/';
    return url;
}

std::string WithoutSlash(std::string url) {
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

struct Roots {
    std::string server, testRoot, productRoot, feedbackHost, adsHost, caFile;
};

}  // namespace

std::string NetworkSettings::Apply(const std::filesystem::path& profileFolder,
                                   const NetworkOverrides& overrides) {
    Roots r;
    const std::filesystem::path file = profileFolder / FileName;
    if (std::filesystem::exists(file)) {
        std::ifstream in(file, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const nlohmann::json json = ParseJsonInput(text);
        // Also taken when the text does not parse, as a discarded value is not an object.
        if (!json.is_object()) return file.string() + " is not a JSON object";
        for (const auto& [key, into] : {std::pair<const char*, std::string*>{"server", &r.server},
                                        {"server_ca", &r.caFile},
                                        {"URL_TEST_ROOT", &r.testRoot},
                                        {"URL_PRODUCT_ROOT", &r.productRoot},
                                        {"FEEDBACK_HOST", &r.feedbackHost},
                                        {"ADS_HOST", &r.adsHost}}) {
            auto it = json.find(key);
            // An absent key leaves its text empty, which later means that the configured value
            // stays. A null is not absent and gives the error below.
            if (it == json.end()) continue;
            if (!it->is_string()) return file.string() + ": \"" + key + "\" must be a text";
            *into = it->get<std::string>();
        }
    }
    // A server on the command line outranks the whole file: the single roots read from it are
    // cleared, or a FEEDBACK_HOST there would still win below.
    if (!overrides.server.empty()) {
        r.server = overrides.server;
        r.testRoot = r.productRoot = r.feedbackHost = r.adsHost = "";
    }
    if (!overrides.serverCa.empty()) r.caFile = overrides.serverCa.string();

    GameConfigSettings game = GameConfig::Settings();
    AnalyticSettings analytics = AnalyticConfig::Settings();
    // The common server goes in first so that a single root can replace it afterwards: with server
    // A and ADS_HOST B in the file, ads go to B and the rest to A.
    if (!r.server.empty()) {
        if (!IsHttps(r.server)) return "the server address '" + r.server + "' is not an https:// address";
        game.GameServerRoot = WithSlash(r.server);
        game.AccountTestRoot = game.AccountProductRoot = WithSlash(r.server);
        game.FeedbackHost = WithoutSlash(r.server);
        analytics.AdsHost = WithoutSlash(r.server);
    }
    const std::pair<const char*, std::string*> roots[] = {{"URL_TEST_ROOT", &r.testRoot},
                                                          {"URL_PRODUCT_ROOT", &r.productRoot},
                                                          {"FEEDBACK_HOST", &r.feedbackHost},
                                                          {"ADS_HOST", &r.adsHost}};
    for (const auto& [name, value] : roots)
        if (!value->empty() && !IsHttps(*value))
            return std::string(name) + " '" + *value + "' is not an https:// address";
    if (!r.testRoot.empty()) game.AccountTestRoot = WithSlash(r.testRoot);
    if (!r.productRoot.empty()) game.AccountProductRoot = WithSlash(r.productRoot);
    if (!r.feedbackHost.empty()) game.FeedbackHost = WithoutSlash(r.feedbackHost);
    if (!r.adsHost.empty()) analytics.AdsHost = WithoutSlash(r.adsHost);
    game.ServerCaFile = r.caFile;

    if (!HttpClient::SetExtraCaFile(r.caFile))
        return "the CA file '" + r.caFile + "' holds no readable certificate";
    try {
        AnalyticConfig::ApplySettings(std::move(analytics));
        GameConfig::ApplySettings(std::move(game));
    } catch (const std::exception& e) {
        return e.what();
    }
    // requestHead and MD5Key keep their first answer, so without this a value read earlier would
    // outlive the new settings.
    NetworkUtil::ResetSettings();
    InstallAttributionSender();
    return {};
}

void NetworkSettings::InstallAttributionSender() {
    // Starts from the hooks already set, so that replacing one keeps the others.
    AnalyticHooks hooks = AnalyticManager::Instance().Hooks();
    hooks.SendAttribution = [](const std::string& url, const FormFields& fields,
                               std::function<void(std::optional<AttributionReply>)> onReply) {
        FormBody form;
        form.fields = fields;
        NetworkUtil::SendPostRequest<NetworkUtil::ResponseData>(
            url, RequestParam(std::move(form)),
            [onReply = std::move(onReply)](std::optional<NetworkUtil::ResponseData> r) {
                if (!r) return onReply(std::nullopt);
                onReply(AttributionReply{r->ret, r->msg});
            });
    };
    AnalyticManager::Instance().SetHooks(std::move(hooks));
}

void NetworkSettings::Shutdown() {
    HttpClient::Shutdown(1.0);
}

}  // namespace flasko
