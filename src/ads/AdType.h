#pragma once
// An ad kind: a fixed instance per kind and value, compared by identity. Its text form is the
// kind's class name, "_" and the value ("RewardedVideo_MainRewarded").
#include <string>
#include <string_view>

namespace flasko {

class AdType {
public:
    enum class Kind { Banner, MRec, Interstitial, RewardedVideo };

    struct Banner {
        static const AdType Default;
    };
    struct MRec {
        static const AdType Default;
    };
    struct Interstitial {
        static const AdType Default;
        static const AdType Open;
    };
    struct RewardedVideo {
        static const AdType MainRewarded;
    };

    AdType(const AdType&) = delete;
    AdType& operator=(const AdType&) = delete;

    std::string_view value() const { return _value; }
    Kind GetKind() const { return _kind; }
    std::string ToString() const;
    static std::string_view KindName(Kind kind);

private:
    constexpr AdType(Kind kind, std::string_view value) : _kind(kind), _value(value) {}

    Kind _kind;
    std::string_view _value;
};

}  // namespace flasko
