// Every JSON the game reads from outside: the depth-limited parse itself, the remote config, the
// push messages (a server's page or a profile's inbox), the attribution file, the packaged pour
// angles, the cloud profile and the player's properties, the ad plugin's events and the desktop
// ad plugin's settings.
#include "FuzzSupport.h"
#include "account/SyncDataInfo.h"
#include "account/UserInfoManager.h"
#include "ads/ZySdkCallbacks.h"
#include "core/PackagedDataError.h"
#include "engine/JsonInput.h"
#include "engine/Log.h"
#include "platform/adjust/AdjustStandIn.h"
#include "platform/firebase/FirebaseStandIn.h"
#include "platform/zyad/AdPluginConfig.h"
#include "view/DumpWaterScriptable.h"

using namespace flasko;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (Log::SetSink([](LogLevel, std::string_view) {}), true);
    (void)quiet;
    const std::string text = fuzz::Text(data, size);
    const auto json = ParseJsonInput(text);
    if (!json.is_discarded()) fuzz::Require(ParseJsonInput(json.dump()) == json, "parsed JSON reads back");
    SyncDataInfo cloud;
    if (SyncDataInfo::FromJson(text, cloud) == SyncDataInfo::ReadResult::Ok) {
        SyncDataInfo again;
        fuzz::Require(
            SyncDataInfo::FromJson(cloud.ToJson(), again) == SyncDataInfo::ReadResult::Ok && again == cloud,
            "a cloud copy that was taken writes and reads back the same");
    }
    fuzz::Require(
        UserInfoData::FromJson(UserInfoData::FromJson(text).ToJson()) == UserInfoData::FromJson(text),
        "the player's properties write and read back the same");
    FirebaseStandIn::ParseRemoteConfig(text);
    FirebaseStandIn::ParseMessages(text, "fuzz");
    AdjustStandIn::ParseAttribution(text);
    ZySdkCallbacks::Instance().OnZyCallback(text);
    const auto plugin = AdPluginConfig::Parse(text);
    fuzz::Require(plugin.config.has_value() != !plugin.error.empty(), "ad_plugin.json is read or refused");
    try {
        DumpWaterScriptable::Parse(text, "Fuzz/PourAngles");
    } catch (const PackagedDataError&) {
    }
    return 0;
}
