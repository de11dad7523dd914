#pragma once
// What the rewarded-video buttons ask of the ad logic: whether a video is ready, and to show one.
// AdManager answers, unless another source is put in place (tests, tools).
#include <functional>
#include <memory>

#include "ads/AdTypes.h"
#include "engine/BrioSingleton.h"

namespace flasko {

class RewardedVideoSource {
public:
    virtual ~RewardedVideoSource() = default;
    virtual bool RewardedVideoLoaded() = 0;
    virtual void ShowRewardVideo(RewardedVideoType type, std::function<void(bool)> onReward) = 0;
};

class RewardedVideoAds : public BrioSingleton<RewardedVideoAds> {
public:
    bool RewardedVideoLoaded();
    void ShowRewardVideo(RewardedVideoType type, std::function<void(bool)> onReward);
    // Null goes back to AdManager.
    void SetSource(std::unique_ptr<RewardedVideoSource> source) { _source = std::move(source); }

private:
    friend class BrioSingleton<RewardedVideoAds>;
    RewardedVideoAds() = default;
    std::unique_ptr<RewardedVideoSource> _source;
};

}  // namespace flasko
