#pragma once
// One ad unit of the unit table: its kind, its id (an account setting), the mediation it
// belongs to and whether it loads by itself. The subclass decides the format.
#include <string>

#include "ads/AdType.h"
#include "ads/ZyAdConstants.h"

namespace flasko {

enum class AdFormat { Banner, MRec, Interstitial, RewardedVideo };

class AdData {
public:
    AdData(const flasko::AdType& type, std::string id, flasko::Mediation mediation)
        : AdType(&type), Id(std::move(id)), Mediation(mediation) {}
    virtual ~AdData() = default;

    virtual AdFormat Format() const = 0;

    const flasko::AdType* AdType;
    std::string Id;
    flasko::Mediation Mediation;
    bool AutoLoad = true;
};

class BannerData : public AdData {
public:
    BannerData(const flasko::AdType& type, std::string id, flasko::Mediation mediation, AdPosition position)
        : AdData(type, std::move(id), mediation), BannerPosition(position) {}
    AdFormat Format() const override { return AdFormat::Banner; }
    AdPosition BannerPosition;
};

class MRecData : public AdData {
public:
    MRecData(const flasko::AdType& type, std::string id, flasko::Mediation mediation, AdPosition position)
        : AdData(type, std::move(id), mediation), MrecPosition(position) {}
    AdFormat Format() const override { return AdFormat::MRec; }
    AdPosition MrecPosition;
};

class InterstitialData : public AdData {
public:
    using AdData::AdData;
    AdFormat Format() const override { return AdFormat::Interstitial; }
};

class RewardedVideoData : public AdData {
public:
    using AdData::AdData;
    AdFormat Format() const override { return AdFormat::RewardedVideo; }
};

}  // namespace flasko
