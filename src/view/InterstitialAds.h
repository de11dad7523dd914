#pragma once
// What the screens that show an interstitial ask of the ad logic: whether one is ready, and to
// show one. AdManager answers, unless another source is put in place (tests, tools).
#include <memory>

#include "ads/AdTypes.h"
#include "engine/BrioSingleton.h"

namespace flasko {

class InterstitialSource {
public:
    virtual ~InterstitialSource() = default;
    virtual bool InterstitialLoaded() = 0;
    virtual void ShowInterstitial(InterstitialType type) = 0;
};

class InterstitialAds : public BrioSingleton<InterstitialAds> {
public:
    bool InterstitialLoaded();
    void ShowInterstitial(InterstitialType type);
    // Null goes back to AdManager.
    void SetSource(std::unique_ptr<InterstitialSource> source) { _source = std::move(source); }

private:
    friend class BrioSingleton<InterstitialAds>;
    InterstitialAds() = default;
    std::unique_ptr<InterstitialSource> _source;
};

}  // namespace flasko
