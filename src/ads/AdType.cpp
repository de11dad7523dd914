/*
 * Defines the fixed ad kinds and builds their text form from kind name and value.
 */
#include "ads/AdType.h"

namespace flasko {

// constinit has these built at compile time, so code running in another file's static
// initialization already finds them complete.
constinit const AdType AdType::Banner::Default{AdType::Kind::Banner, "Default"};
constinit const AdType AdType::MRec::Default{AdType::Kind::MRec, "Default"};
constinit const AdType AdType::Interstitial::Default{AdType::Kind::Interstitial, "Default"};
constinit const AdType AdType::Interstitial::Open{AdType::Kind::Interstitial, "Open"};
constinit const AdType AdType::RewardedVideo::MainRewarded{AdType::Kind::RewardedVideo, "MainRewarded"};

std::string_view AdType::KindName(Kind kind) {
    switch (kind) {
        case Kind::Banner:
            return "Banner";
        case Kind::MRec:
            return "MRec";
        case Kind::Interstitial:
            return "Interstitial";
        case Kind::RewardedVideo:
            return "RewardedVideo";
    }
    // Only a Kind cast from a number outside the enumerators gets here.
    return {};
}

std::string AdType::ToString() const {
    std::string text(KindName(_kind));
    text += '_';
    text += _value;
    return text;
}

}  // namespace flasko
