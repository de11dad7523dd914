#pragma once
// The ad SDK's enumerations, the integer codes the plugin takes for them, and its text constants
// (remote-config keys, revenue event names, the show-limitation reason, the JSON keys of events).
#include <string_view>

namespace flasko {

enum class LoadAdStatus { Idle = 0, Loading = 1, Success = 2, Showing = 3, Shown = 4, Failed = 5 };
enum class Mediation { Max = 0, Admob = 1 };
enum class GdprTool { Max = 0, GoogleUmp = 1 };
enum class AdPosition {
    BottomCenter = 0,
    Centered = 1,
    TopCenter = 2,
    BottomLeft = 3,
    BottomRight = 4,
    CenterLeft = 5,
    CenterRight = 6,
    TopLeft = 7,
    TopRight = 8,
};
enum class CountedEvent { Top10 = 0, Top20 = 1, Top30 = 2, Top40 = 3, Top50 = 4, Top60 = 5 };

std::string_view EnumName(LoadAdStatus value);
std::string_view EnumName(Mediation value);

// The codes passed to the plugin: 1 for AdMob / Google UMP and 0 otherwise; a position's value
// when it is 1 to 8 and 0 otherwise; a counted event's value + 1 (−1 for anything else).
int MediationCode(Mediation mediation);
int GdprToolCode(GdprTool tool);
int PositionCode(AdPosition position);
int CountedEventCode(CountedEvent event);
// The plugin's platform code read back: 1 is AdMob, anything else MAX.
Mediation MediationFromCode(int code);
// A position code read back; codes outside 0 to 8 read as BottomCenter.
AdPosition PositionFromCode(int code);

struct ZyRemoteConfigKeys {
    static constexpr std::string_view AdSdkMediation = "ad_md_style";
    static constexpr std::string_view AdSdkEnableBanner = "adsdk_enable_banner";
    static constexpr std::string_view AdSdkEnableMRec = "adsdk_enable_mrec";
    static constexpr std::string_view AdSdkEnableInterstitial = "adsdk_enable_interstitial";
    static constexpr std::string_view AdSdkEnableRewarded = "adsdk_enable_rewarded";
};

struct ZyAdEvents {
    static constexpr std::string_view EventTop10 = "AdLTV_OneDay_Top10Percent";
    static constexpr std::string_view EventTop20 = "AdLTV_OneDay_Top20Percent";
    static constexpr std::string_view EventTop30 = "AdLTV_OneDay_Top30Percent";
    static constexpr std::string_view EventTop40 = "AdLTV_OneDay_Top40Percent";
    static constexpr std::string_view EventTop50 = "AdLTV_OneDay_Top50Percent";
    static constexpr std::string_view EventTop60 = "AdLTV_OneDay_Top60Percent";
    static constexpr std::string_view EventADImpressionRevenue = "Ad_Impression_Revenue";
    static constexpr std::string_view EventTotalAdsRevenue = "Total_Ads_Revenue_001";
    static constexpr std::string_view EventTotalAdsRevenueM = "Total_Ads_Revenue_m";
    static constexpr std::string_view EventTotalAdsRevenueN = "Total_Ads_Revenue_n";
};

struct ZyAdShowLimitation {
    static constexpr std::string_view ADNotReady = "Ad Not Ready";
};

// The JSON keys of a plugin event.
struct Messages {
    static constexpr std::string_view CallbackPropsType = "type";
    static constexpr std::string_view CallbackPropsADEventKey = "ad_event_key";
    static constexpr std::string_view CallbackPropsADEventParams = "ad_event_params";
    static constexpr std::string_view CallbackPropsAdid = "ad_id";
    static constexpr std::string_view CallbackPropsError = "error";
    static constexpr std::string_view CallbackPropsRewardLabel = "reward_label";
    static constexpr std::string_view CallbackPropsRewardAmount = "reward_amount";
    static constexpr std::string_view CallbackPropsIsSubjectToGdpr = "isSubjectToGDPR";
};

}  // namespace flasko
