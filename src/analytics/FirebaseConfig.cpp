/*
 * Holds the packaged remote-config defaults in one table, built on first use and unchanged
 * afterwards. FindDefault searches that same table, so the pointers it returns stay valid until
 * the program's static objects are destroyed.
 */
#include "analytics/FirebaseConfig.h"

#include <string>

namespace flasko {

const std::vector<FirebaseConfig::DefaultEntry>& FirebaseConfig::RemoteConfigDefaultDic() {
    // The type written here decides what the entry holds: 10000.0f is kept as a float and
    // int32_t{20} as an integer.
    static const std::vector<DefaultEntry> defaults = {
        {"interstitial_ad_scene", int32_t{2}}, {"update_popup", std::string()},
        {"boolean_gdpr_show", false},          {"use_amazon_logic", false},
        {"ball_theme_ab_test", int32_t{0}},    {"magic_ball_ab_test", false},
        {"AdLTV_OneDay_Top10Percent", 0.4f},   {"AdLTV_OneDay_Top20Percent", 0.3f},
        {"AdLTV_OneDay_Top30Percent", 0.2f},   {"AdLTV_OneDay_Top40Percent", 0.1f},
        {"AdLTV_OneDay_Top50Percent", 0.08f},  {"AdLTV_OneDay_Top60Percent", 0.05f},
        {"adsdk_enable_banner", true},         {"adsdk_enable_interstitial", true},
        {"adsdk_enable_rewarded", true},       {"adsdk_enable_mrec", true},
        {"adsdk_fb_threshold", 10000.0f},      {"adsdk_delay_init_time", int32_t{20}},
    };
    return defaults;
}

// The key must match exactly, including case.
const RemoteConfigValue* FirebaseConfig::FindDefault(std::string_view key) {
    for (const auto& [name, value] : RemoteConfigDefaultDic())
        if (name == key) return &value;
    return nullptr;
}

}  // namespace flasko
