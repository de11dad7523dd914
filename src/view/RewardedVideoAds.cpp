/*
 * Passes both requests on to the source set with SetSource, or to AdManager while there is none;
 * each call chooses afresh, so a swap takes effect at once.
 */
#include "view/RewardedVideoAds.h"

#include "ads/AdManager.h"

namespace flasko {

bool RewardedVideoAds::RewardedVideoLoaded() {
    return _source ? _source->RewardedVideoLoaded() : AdManager::Instance().RewardedVideoLoaded();
}

void RewardedVideoAds::ShowRewardVideo(RewardedVideoType type, std::function<void(bool)> onReward) {
    if (_source) {
        _source->ShowRewardVideo(type, std::move(onReward));
    } else {
        AdManager::Instance().ShowRewardVideo(type, std::move(onReward));
    }
}

}  // namespace flasko
