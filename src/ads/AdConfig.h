#pragma once
// The ad unit table (eight Android units: banner, MREC, interstitial and rewarded video for MAX,
// then the same four for AdMob) and the account settings of the ad SDK: the plugin's classes,
// the unit ids, the two fixed revenue tokens, and whether the game starts the SDK at all.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdData.h"

namespace flasko {

struct AdConfigSettings {
    // The plugin's entry class and its Adjust token builder (fully qualified names).
    std::string PluginClassName = "com.zy.adsdk.ZySdkBridge";
    std::string TokenBuilderClassName = "com.zy.adsdk.ZyAdjustTokensBuilder";
    // MAX unit ids: 16 hexadecimal characters.
    std::string MaxBannerId = "b7e24f0c19a3d658";
    std::string MaxMrecId = "4c0d9e81f27a3b65";
    std::string MaxInterstitialId = "e91a6c3f08b24d77";
    std::string MaxRewardedId = "2fd835a0c6e1b94a";
    // AdMob ad unit ids.
    std::string AdmobBannerId = "ca-app-pub-7310284655120937/1843006521";
    std::string AdmobMrecId = "ca-app-pub-7310284655120937/5590679842";
    std::string AdmobInterstitialId = "ca-app-pub-7310284655120937/9026351174";
    std::string AdmobRewardedId = "ca-app-pub-7310284655120937/3378914260";
    // The "total ads revenue" M and N Adjust event tokens (six characters each).
    std::string TotalAdsRevenueMToken = "q4mz8r";
    std::string TotalAdsRevenueNToken = "v7kd2x";
    // Off: the game never starts the ad SDK (no ad of any kind).
    bool AdsEnabled = true;
};

class AdConfig {
public:
    static const AdConfigSettings& Settings();
    // Rebuilds the unit table from the new ids.
    static void ApplySettings(AdConfigSettings settings);

    static const std::vector<std::unique_ptr<AdData>>& AdUnitConfigArray();
    // The units of the plugin's current mediation, and the others, in list order.
    static std::vector<const AdData*> CurrMediationAdUnitConfigArray();
    static std::vector<const AdData*> OppMediationAdUnitConfigArray();
    // The first current-mediation unit of that kind (or with that id); null when there is none.
    static const AdData* GetAdData(const AdType& adType);
    static const AdType* GetAdTypeById(std::string_view id);
    static const AdData* GetAdDataById(std::string_view id);
};

}  // namespace flasko
