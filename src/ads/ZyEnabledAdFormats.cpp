/*
 * Records one flag per ad format through chained setters; Build copies all four into a new value
 * and leaves the builder reusable.
 */
#include "ads/ZyEnabledAdFormats.h"

namespace flasko {

ZyEnabledAdFormats::Builder& ZyEnabledAdFormats::Builder::IsBannerEnabled(bool enabled) {
    _banner = enabled;
    return *this;
}

ZyEnabledAdFormats::Builder& ZyEnabledAdFormats::Builder::IsMRecEnabled(bool enabled) {
    _mrec = enabled;
    return *this;
}

ZyEnabledAdFormats::Builder& ZyEnabledAdFormats::Builder::IsInterEnabled(bool enabled) {
    _inter = enabled;
    return *this;
}

ZyEnabledAdFormats::Builder& ZyEnabledAdFormats::Builder::IsRewardedEnabled(bool enabled) {
    _rewarded = enabled;
    return *this;
}

ZyEnabledAdFormats ZyEnabledAdFormats::Builder::Build() const {
    // Starts with every format enabled, so a flag added to the builder must be copied here too, or
    // its setting would be lost.
    ZyEnabledAdFormats formats;
    formats._banner = _banner;
    formats._mrec = _mrec;
    formats._inter = _inter;
    formats._rewarded = _rewarded;
    return formats;
}

}  // namespace flasko
