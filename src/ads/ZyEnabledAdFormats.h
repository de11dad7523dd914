/*
 * Holds four independent on/off flags that are filled through the nested Builder and then read
 * through getters. The value has no setters, so changing it means assigning a whole new one.
 */
#pragma once
// Which ad formats the plugin's remote configuration enables; every field starts true.
namespace flasko {

class ZyEnabledAdFormats {
public:
    class Builder {
    public:
        Builder& IsBannerEnabled(bool enabled);
        Builder& IsMRecEnabled(bool enabled);
        Builder& IsInterEnabled(bool enabled);
        Builder& IsRewardedEnabled(bool enabled);
        ZyEnabledAdFormats Build() const;

    private:
        // These defaults match those of the outer class, so building without calling a setter
        // equals default construction.
        bool _banner = true;
        bool _mrec = true;
        bool _inter = true;
        bool _rewarded = true;
    };

    ZyEnabledAdFormats() = default;

    bool IsBannerEnabled() const { return _banner; }
    bool IsMRecEnabled() const { return _mrec; }
    bool IsInterEnabled() const { return _inter; }
    bool IsRewardedEnabled() const { return _rewarded; }
    bool IsAnyEnabled() const { return _banner || _mrec || _inter || _rewarded; }

private:
    bool _banner = true;
    bool _mrec = true;
    bool _inter = true;
    bool _rewarded = true;
};

}  // namespace flasko
