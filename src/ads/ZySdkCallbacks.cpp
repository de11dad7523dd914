/*
 * Turns one JSON text from the ad plugin into a call on the matching listener list. The
 * constructor registers a handler with the native message router and the destructor takes it away
 * again. Each text is logged, parsed and checked to be an object with a text type, then compared
 * with three special types, a table of events that carry an ad id, a table of failures that carry
 * an ad id and an error, and last the reward. The first match ends the search, and a text that
 * fails a check goes to the debug log instead of a listener.
 */
#include "ads/ZySdkCallbacks.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "ads/ZyAdConstants.h"
#include "ads/ZyLogger.h"
#include "engine/JsonInput.h"
#include "engine/NativeMessageRouter.h"

namespace flasko {

namespace {

using Json = nlohmann::json;

// A text field of the event, or nothing when it is missing or not a text.
std::optional<std::string> Text(const Json& event, std::string_view key) {
    const auto it = event.find(key);
    // A number or null under the key counts as missing too, so callers have one test for both
    // cases; an empty text is still a value.
    if (it == event.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// The reward amount as an int: a whole number or a text holding one; −1 otherwise.
int Amount(const Json& event) {
    const auto it = event.find(Messages::CallbackPropsRewardAmount);
    if (it == event.end()) return -1;
    if (it->is_number_integer()) {
        const auto value = it->get<int64_t>();
        // The range is checked before narrowing, so 3000000000 gives -1 rather than a wrapped int.
        // A number written as 10.0 is a float in JSON and never gets here, so it gives -1 as well.
        return value >= INT32_MIN && value <= INT32_MAX ? static_cast<int>(value) : -1;
    }
    if (it->is_string()) {
        const auto& text = it->get_ref<const std::string&>();
        int value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The parse must use up the whole text: "25" gives 25, while "25 coins", "2.5", "+5" and "
        // 5" give -1, as does a number too large for int.
        if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) return value;
    }
    return -1;
}

// Returns void so that a handler can log the reason and leave in one return statement.
void Dropped(std::string_view why, const std::string& text) {
    ZyLogger::D(std::string("OnZyCallback dropped (") + std::string(why) + "): " + text);
}

}  // namespace

ZySdkCallbacks::ZySdkCallbacks() {
    // The handler captures this, so the registration must not outlive the object; the destructor
    // removes it under the same pair of names.
    NativeMessageRouter::Instance().Register(ObjectName, MethodName,
                                             [this](const std::string& text) { OnZyCallback(text); });
}

ZySdkCallbacks::~ZySdkCallbacks() {
    NativeMessageRouter::Instance().UnRegister(ObjectName, MethodName);
}

void ZySdkCallbacks::OnZyCallback(const std::string& text) {
    ZyLogger::D("OnZyCallback:" + text);
    const Json event = ParseJsonInput(text);
    // Field lookups below rely on an object, so an array or a bare number stops here.
    if (!event.is_object()) return Dropped("not a JSON object", text);
    const auto type = Text(event, Messages::CallbackPropsType);
    if (!type) return Dropped("no type", text);

    if (*type == "OnSdkInitializedCallback") {
        OnSdkInitializedEvent.Invoke();
        return;
    }
    if (*type == "OnConsentCheckResult") {
        const auto it = event.find(Messages::CallbackPropsIsSubjectToGdpr);
        // The event is raised even without a usable flag: a missing field, or the text "true"
        // instead of a boolean, is passed on as false.
        OnConsentCheckResultEvent.Invoke(it != event.end() && it->is_boolean() && it->get<bool>());
        return;
    }
    if (*type == "OnConsentDialogDismiss") {
        OnConsentDialogDismissEvent.Invoke();
        return;
    }

    // Pairs a type text with a pointer to the member list it raises, so the table can be a
    // compile-time constant and is bound to this object only at the call.
    struct Simple {
        std::string_view type;
        AdEvent ZySdkCallbacks::*list;
    };
    static constexpr Simple simple[] = {
        {"OnInterstitialLoadedCallback", &ZySdkCallbacks::OnInterstitialLoadedEvent},
        {"OnInterstitialDisplayedCallback", &ZySdkCallbacks::OnInterstitialDisplayedEvent},
        {"OnInterstitialClickedCallback", &ZySdkCallbacks::OnInterstitialClickedEvent},
        {"OnInterstitialOpenedCallback", &ZySdkCallbacks::OnInterstitialOpenedEvent},
        {"OnInterstitialClosedCallback", &ZySdkCallbacks::OnInterstitialClosedEvent},
        {"OnRvLoadedCallback", &ZySdkCallbacks::OnRvLoadedEvent},
        {"OnRvDisplayedCallback", &ZySdkCallbacks::OnRvDisplayedEvent},
        {"OnRvClickedCallback", &ZySdkCallbacks::OnRvClickedEvent},
        {"OnRvOpenedCallback", &ZySdkCallbacks::OnRvOpenedEvent},
        {"OnRvClosedCallback", &ZySdkCallbacks::OnRvClosedEvent},
        {"OnBannerLoadedCallback", &ZySdkCallbacks::OnBannerLoadedEvent},
        {"OnBannerClickedCallback", &ZySdkCallbacks::OnBannerClickedEvent},
        {"OnBannerOpenedCallback", &ZySdkCallbacks::OnBannerOpenedEvent},
        {"OnBannerClosedCallback", &ZySdkCallbacks::OnBannerClosedEvent},
        {"OnBannerExpandedCallback", &ZySdkCallbacks::OnBannerExpandedEvent},
        {"OnBannerCollapsedCallback", &ZySdkCallbacks::OnBannerCollapsedEvent},
        {"OnMRecLoadedCallback", &ZySdkCallbacks::OnMRecLoadedEvent},
        {"OnMRecClickedCallback", &ZySdkCallbacks::OnMRecClickedEvent},
        {"OnMRecOpenedCallback", &ZySdkCallbacks::OnMRecOpenedEvent},
        {"OnMRecClosedCallback", &ZySdkCallbacks::OnMRecClosedEvent},
        {"OnMRecExpandedCallback", &ZySdkCallbacks::OnMRecExpandedEvent},
        {"OnMRecCollapsedCallback", &ZySdkCallbacks::OnMRecCollapsedEvent},
    };
    // A separate table is needed because these lists take two arguments and so have another member
    // type.
    struct Failure {
        std::string_view type;
        AdFailure ZySdkCallbacks::*list;
    };
    static constexpr Failure failures[] = {
        {"OnInterstitialLoadFailedCallback", &ZySdkCallbacks::OnInterstitialLoadFailedEvent},
        {"OnInterstitialDisplayFailedCallback", &ZySdkCallbacks::OnInterstitialDisplayFailedEvent},
        {"OnRvLoadFailedCallback", &ZySdkCallbacks::OnRvLoadFailedEvent},
        {"OnRvDisplayFailedCallback", &ZySdkCallbacks::OnRvDisplayFailedEvent},
        {"OnBannerLoadFailedCallback", &ZySdkCallbacks::OnBannerLoadFailedEvent},
        {"OnMRecLoadFailedCallback", &ZySdkCallbacks::OnMRecLoadFailedEvent},
    };

    for (const auto& entry : simple) {
        if (entry.type != *type) continue;
        // The id is read only after the type has matched, so an event of an unknown type is
        // reported as such and not as one lacking an id.
        const auto id = Text(event, Messages::CallbackPropsAdid);
        if (!id) return Dropped("no ad_id", text);
        (this->*entry.list).Invoke(*id);
        return;
    }
    for (const auto& entry : failures) {
        if (entry.type != *type) continue;
        const auto id = Text(event, Messages::CallbackPropsAdid);
        const auto error = Text(event, Messages::CallbackPropsError);
        // When both fields are missing, only the ad id is named in the log.
        if (!id || !error) return Dropped(!id ? "no ad_id" : "no error", text);
        (this->*entry.list).Invoke(*id, *error);
        return;
    }
    if (*type == "OnRvRewardedCallback") {
        const auto id = Text(event, Messages::CallbackPropsAdid);
        const auto label = Text(event, Messages::CallbackPropsRewardLabel);
        if (!id || !label) return Dropped(!id ? "no ad_id" : "no reward_label", text);
        // An unreadable amount does not drop the reward: listeners get the id and label with -1 as
        // the amount.
        OnRvRewardedEvent.Invoke(*id, *label, Amount(event));
        return;
    }
    Dropped("unknown type", text);
}

}  // namespace flasko
