/*
 * Forwards both interstitial calls to the installed source or, while none is set, to AdManager,
 * choosing anew on every call.
 */
#include "view/InterstitialAds.h"

#include "ads/AdManager.h"

namespace flasko {

bool InterstitialAds::InterstitialLoaded() {
    return _source ? _source->InterstitialLoaded() : AdManager::Instance().InterstitialLoaded();
}

void InterstitialAds::ShowInterstitial(InterstitialType type) {
    if (_source) {
        _source->ShowInterstitial(type);
    } else {
        AdManager::Instance().ShowInterstitial(type);
    }
}

}  // namespace flasko
