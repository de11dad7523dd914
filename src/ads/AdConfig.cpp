/*
 * Holds the account settings and the ad units built from them in one shared table, and looks units
 * up for the mediation the SDK reports as current. The mediation is asked on each lookup, so the
 * same type or id can give another answer after it changes. ApplySettings replaces the units, so
 * pointers obtained before it must not be used afterwards.
 */
#include "ads/AdConfig.h"

#include "ads/ZyAdSdk.h"

namespace flasko {

namespace {

struct Table {
    AdConfigSettings settings;
    std::vector<std::unique_ptr<AdData>> units;
};

std::vector<std::unique_ptr<AdData>> Build(const AdConfigSettings& s) {
    std::vector<std::unique_ptr<AdData>> units;
    // The pairs point at strings inside s and are used only during this call. Each row belongs to
    // one mediation, and the indexes below rely on the column order banner, MREC, interstitial,
    // rewarded.
    const std::pair<Mediation, const std::string*> ids[][4] = {
        {{Mediation::Max, &s.MaxBannerId},
         {Mediation::Max, &s.MaxMrecId},
         {Mediation::Max, &s.MaxInterstitialId},
         {Mediation::Max, &s.MaxRewardedId}},
        {{Mediation::Admob, &s.AdmobBannerId},
         {Mediation::Admob, &s.AdmobMrecId},
         {Mediation::Admob, &s.AdmobInterstitialId},
         {Mediation::Admob, &s.AdmobRewardedId}},
    };
    for (const auto& row : ids) {
        const Mediation m = row[0].first;
        units.push_back(std::make_unique<BannerData>(AdType::Banner::Default, *row[0].second, m,
                                                     AdPosition::BottomCenter));
        units.push_back(
            std::make_unique<MRecData>(AdType::MRec::Default, *row[1].second, m, AdPosition::BottomCenter));
        units.push_back(std::make_unique<InterstitialData>(AdType::Interstitial::Default, *row[2].second, m));
        units.push_back(
            std::make_unique<RewardedVideoData>(AdType::RewardedVideo::MainRewarded, *row[3].second, m));
    }
    return units;
}

Table& TheTable() {
    static Table table{AdConfigSettings{}, Build(AdConfigSettings{})};
    return table;
}

std::vector<const AdData*> WithMediation(bool current) {
    const Mediation now = ZyAdSdk::GetMediation();
    std::vector<const AdData*> list;
    for (const auto& unit : TheTable().units) {
        // Comparing the match with the flag serves both lists: true keeps the units of the current
        // mediation, false keeps the others.
        if ((unit->Mediation == now) == current) list.push_back(unit.get());
    }
    return list;
}

}  // namespace

const AdConfigSettings& AdConfig::Settings() {
    return TheTable().settings;
}

void AdConfig::ApplySettings(AdConfigSettings settings) {
    Table& table = TheTable();
    // Build must run before the move below, which takes the id strings out of settings.
    table.units = Build(settings);
    table.settings = std::move(settings);
}

const std::vector<std::unique_ptr<AdData>>& AdConfig::AdUnitConfigArray() {
    return TheTable().units;
}

std::vector<const AdData*> AdConfig::CurrMediationAdUnitConfigArray() {
    return WithMediation(true);
}

std::vector<const AdData*> AdConfig::OppMediationAdUnitConfigArray() {
    return WithMediation(false);
}

const AdData* AdConfig::GetAdData(const AdType& adType) {
    for (const AdData* unit : CurrMediationAdUnitConfigArray()) {
        // Compares addresses, not contents: pass the shared object itself, such as
        // AdType::Banner::Default, because a copy would match nothing.
        if (unit->AdType == &adType) return unit;
    }
    return nullptr;
}

const AdType* AdConfig::GetAdTypeById(std::string_view id) {
    const AdData* unit = GetAdDataById(id);
    return unit ? unit->AdType : nullptr;
}

const AdData* AdConfig::GetAdDataById(std::string_view id) {
    for (const AdData* unit : CurrMediationAdUnitConfigArray()) {
        if (unit->Id == id) return unit;
    }
    return nullptr;
}

}  // namespace flasko
