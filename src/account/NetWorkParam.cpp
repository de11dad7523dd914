/*
 * Builds the JSON text of a feedback message. The short FeedBackParam gathers what changes from
 * call to call, namely the device snapshot, the time and the salt, and hands it to the long one,
 * which depends on its arguments alone and so gives the same text for the same input. The time
 * goes into the body and into the signature, so both must come from one value.
 */
#include "account/NetWorkParam.h"

#include <ctime>

#include "account/NetworkUtil.h"
#include "analytics/FirebaseManager.h"
#include "core/Util.h"
#include "profile/GameConfig.h"
#include "profile/LanguageManager.h"
#include "profile/PlatformUtil.h"
#include "profile/StatusManager.h"

namespace flasko {

namespace {

// The offset is the one in force on 1970-01-01, not today's, so daylight saving now has no effect
// on it.
int64_t OffsetOnTheEpoch() {
    const std::time_t epoch = 0;
    std::tm local{};
    localtime_r(&epoch, &local);
    return static_cast<int64_t>(local.tm_gmtoff);
}

// Changes ASCII letters only, whatever the locale, and leaves the other bytes of a UTF-8 text
// alone.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace

FeedbackDevice FeedbackDevice::Current() {
    FeedbackDevice d;
    d.appversion = DeviceInfo::AppVersion();
    d.installversion = StatusManager::InstallVersion();
    d.device = DeviceInfo::Model();
    d.operatingSystem = DeviceInfo::OperatingSystem();
    d.reachability = DeviceInfo::Reachability();
    // Without an analytics id, uid is sent as an empty text.
    d.uid = FirebaseManager::Instance().UserPseudoId().value_or("");
    d.language = LanguageManager::Instance().SwitchLanguage();
    d.country = PlatformUtil::GetCurrentCountry();
    d.package = GameConfig::Settings().PackageId;
    return d;
}

int64_t NetWorkParam::ConvertDateTimeToLong(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<milliseconds>(time.time_since_epoch()).count();
    // At UTC+8 the offset is 28800 s, so 1700000000500 ms becomes 1699971200500 and the result is
    // 1699971200.
    const int64_t ms = sinceEpoch - OffsetOnTheEpoch() * 1000;
    return ms / 1000;  // C++ division truncates toward zero
}

std::string NetWorkParam::Signature(int64_t time, const std::string& salt) {
    return Util::CalculateMD5Hash(std::to_string(time) + salt);
}

std::string NetWorkParam::FeedBackParam(const std::string& email, const std::string& desc,
                                        const std::vector<std::string>& options,
                                        const nlohmann::ordered_json& otherInfo) {
    return FeedBackParam(email, desc, options, otherInfo, FeedbackDevice::Current(),
                         ConvertDateTimeToLong(std::chrono::system_clock::now()), NetworkUtil::MD5Key());
}

std::string NetWorkParam::FeedBackParam(const std::string& email, const std::string& desc,
                                        const std::vector<std::string>& options,
                                        const nlohmann::ordered_json& otherInfo, const FeedbackDevice& device,
                                        int64_t time, const std::string& salt) {
    using Json = nlohmann::ordered_json;
    // ordered_json writes keys in the order they are set here, so moving an assignment changes the
    // text.
    Json body = Json::object();
    body["option"] = Json::array({Json{{"title", "1"}, {"answer", options}}});
    body["content"] = Json::array({Json{{"title", "1"}, {"answer", Json::array({desc})}}});
    body["appversion"] = device.appversion;
    body["installversion"] = device.installversion;
    body["device"] = device.device;
    // Without a "/" find gives npos and substr keeps the whole text.
    body["sysversion"] = device.operatingSystem.substr(0, device.operatingSystem.find('/'));
    switch (device.reachability) {
        case NetworkReachability::NotReachable:
            body["networktype"] = "NoNet";
            break;
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            body["networktype"] = "Mobile Net";
            break;
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            body["networktype"] = "WIFI";
            break;
    }
    body["email"] = email;
    body["uid"] = device.uid;
    body["language"] = Upper(device.language);
    body["country"] = device.country;
    body["time"] = time;
    body["package"] = device.package;
    body["subscribe"] = 0;
    body["shield_ad"] = 0;
    // other_infor is a JSON text inside a string, not a nested object, so it is dumped on its own
    // first.
    body["other_infor"] = otherInfo.dump(-1, ' ', false, Json::error_handler_t::replace);
    body["signature"] = Signature(time, salt);
    return body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace flasko
