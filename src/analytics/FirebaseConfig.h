#pragma once
// The remote-config defaults: registered with Remote Config and used whenever a value cannot be
// read. Every key a getter reads has a default of that getter's type.
#include <string_view>
#include <utility>
#include <vector>

#include "analytics/RemoteConfigValue.h"

namespace flasko {

class FirebaseConfig {
public:
    using DefaultEntry = std::pair<std::string_view, RemoteConfigValue>;

    // In table order.
    static const std::vector<DefaultEntry>& RemoteConfigDefaultDic();
    // The default of a key, or null for a key without one.
    static const RemoteConfigValue* FindDefault(std::string_view key);
};

// Names of the remote-config keys the game itself reads.
class GFirebaseKey {
public:
    static constexpr std::string_view interstitial_ad_scene = "interstitial_ad_scene";
    static constexpr std::string_view update_popup = "update_popup";
    static constexpr std::string_view boolean_gdpr_show = "boolean_gdpr_show";
    static constexpr std::string_view use_amazon_logic = "use_amazon_logic";
    static constexpr std::string_view ball_theme_ab_test = "ball_theme_ab_test";
    static constexpr std::string_view magic_ball_ab_test = "magic_ball_ab_test";
    static constexpr std::string_view AdSdk_Log_Level = "adsdk_log_level";
};

}  // namespace flasko
