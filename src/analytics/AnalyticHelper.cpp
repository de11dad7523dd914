/*
 * Translates the app's analytics calls into calls on the Adjust, analytics and Facebook SDK
 * objects it owns, and raises its own events when Adjust answers. Parameters are turned into text
 * on the way down, and an attribution becomes an ordered list of pairs on the way up. The SDK
 * objects have to be set before the matching start or log call, because a call that finds none is
 * skipped and not kept for later.
 */
#include "analytics/AnalyticHelper.h"

#include <charconv>

#include "analytics/AnalyticConfig.h"
#include "engine/BrioLog.h"

namespace flasko {

namespace {

std::vector<std::pair<std::string, std::string>> TextParameters(const AnalyticParams* params) {
    std::vector<std::pair<std::string, std::string>> list;
    // A null pointer means an event without parameters and gives an empty list.
    if (!params) return list;
    list.reserve(params->size());
    for (const auto& [key, value] : *params)
        list.emplace_back(key, value.ToText());
    return list;
}

}  // namespace

void AnalyticHelper::InitAdjust(const std::string& appToken, bool product) {
    if (_adjust) {
        AdjustConfig config;
        config.appToken = appToken;
        config.environment = product ? AdjustEnvironment::Production : AdjustEnvironment::Sandbox;
        config.logLevel = product ? AdjustLogLevel::Info : AdjustLogLevel::Verbose;
        // Through the singleton, not `this`: the SDK may answer after a profile reset.
        config.attributionChanged = [](const AdjustAttribution& attribution) {
            AnalyticHelper::Instance().OnAttributionChanged(attribution);
        };
        // Adjust is started before it is asked for the id, and the attribution callback is already
        // in the config by then.
        _adjust->Start(config);
        BrioLog::Log(*this, "Adjust", "Init Succeed");
        _adjust->GetGoogleAdId([](const std::string& id) { AnalyticHelper::Instance().OnGoogleAdId(id); });
    }
    // Independent of the block above: the analytics SDK starts even when no Adjust SDK is set.
    if (_analyticSdk) {
        const auto& settings = AnalyticConfig::Settings();
        _analyticSdk->Init(settings.AnalyticSdkAppId, settings.AnalyticSdkServerUrl);
    }
}

void AnalyticHelper::AdjustLogEvent(const std::string& token, const AnalyticParams* params) {
    if (!_adjust) return;
    AdjustEvent event;
    event.token = token;
    event.callbackParameters = TextParameters(params);
    _adjust->TrackEvent(event);
}

void AnalyticHelper::AdjustTrackRevenue(const std::string& token, const AnalyticParams* params) {
    if (!_adjust) return;
    AdjustEvent event;
    event.token = token;
    double amount = 0;
    std::string currency;
    if (params) {
        // Entries may come in any order, since the revenue is put together after the loop. For
        // example value "0.99", currency "USD" and place "shop" give a revenue of 0.99 USD and one
        // callback parameter, place.
        for (const auto& [key, value] : *params) {
            const std::string text = value.ToText();
            if (key == "value") {
                const auto r = std::from_chars(text.data(), text.data() + text.size(), amount);
                if (r.ec != std::errc() || r.ptr != text.data() + text.size()) {
                    // A bad amount must not take the event down with it: track it without revenue.
                    BrioLog::Log(*this, "Adjust", "Revenue value is not a number:{0}", text);
                    // The reset is needed because from_chars stores what it could read: "1.5abc"
                    // leaves 1.5 in amount although the text is rejected.
                    amount = 0;
                }
            } else if (key == "currency") {
                currency = text;
            } else {
                event.callbackParameters.emplace_back(key, text);
            }
        }
    }
    // With only one half of the pair present the event goes out without revenue, and the lone
    // value or currency is not passed on as a callback parameter either.
    if (amount != 0 && !currency.empty()) event.revenue = std::make_pair(amount, currency);
    _adjust->TrackEvent(event);
}

void AnalyticHelper::InitFacebook() {
    if (!_facebook) return;
    _facebook->Init(AnalyticConfig::Settings().FacebookAppId,
                    [] { AnalyticHelper::Instance().OnFacebookInitComplete(); });
}

void AnalyticHelper::OnFacebookInitComplete() {
    // Set before ActivateApp, so code run by that call already sees Facebook as started.
    _facebookInitialized = true;
    BrioLog::Log(*this, "Facebook", "Init Succeed");
    BrioLog::Log(*this, "Facebook", "AppId:{0}", AnalyticConfig::Settings().FacebookAppId);
    if (_facebook) _facebook->ActivateApp();
}

void AnalyticHelper::OnGoogleAdId(const std::string& id) {
    BrioLog::Log(*this, "Adjust", "getGoogleAdId:{0}", id);
    AdjustGetGoogleAdIdEvent.Invoke(id);
}

void AnalyticHelper::OnAttributionChanged(const AdjustAttribution& attribution) {
    BrioLog::Log(*this, "Adjust", "Attribution Changed");
    // Converted once, so the log lines and the listeners see the same pairs in the same order.
    const AttributionMap map = ToAttributionMap(attribution);
    for (const auto& [key, value] : map)
        BrioLog::Log(*this, "Adjust", "Key:{0}, Value:{1}", key, value);
    AdjustAttributionChangedEvent.Invoke(map);
}

AttributionMap AnalyticHelper::ToAttributionMap(const AdjustAttribution& a) {
    AttributionMap map;
    auto add = [&map](const char* key, const std::optional<std::string>& value) {
        // Absent fields leave no pair behind, while a field sent as an empty text keeps its key.
        if (value) map.emplace_back(key, *value);
    };
    add("trackerName", a.trackerName);
    add("trackerToken", a.trackerToken);
    add("network", a.network);
    add("campaign", a.campaign);
    add("adgroup", a.adgroup);
    add("creative", a.creative);
    add("clickLabel", a.clickLabel);
    add("adid", a.adid);
    return map;
}

}  // namespace flasko
