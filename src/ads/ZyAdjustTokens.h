#pragma once
// The Adjust event tokens the ad SDK reports its revenue events with. Built through the builder,
// which refuses a set with a missing token (the Fb token may be empty).
#include <string>

namespace flasko {

class ZyAdjustTokens {
public:
    class Builder {
    public:
        Builder& TokenOfTop10(std::string token);
        Builder& TokenOfTop20(std::string token);
        Builder& TokenOfTop30(std::string token);
        Builder& TokenOfTop40(std::string token);
        Builder& TokenOfTop50(std::string token);
        Builder& TokenOfTop60(std::string token);
        Builder& TokenOfADImpressionRevenue(std::string token);
        Builder& TokenOfTotalAdsRevenue001(std::string token);
        Builder& TokenOfTotalAdsRevenueFb(std::string token);
        Builder& TokenOfTotalAdsRevenueM(std::string token);
        Builder& TokenOfTotalAdsRevenueN(std::string token);
        // std::invalid_argument "Lack of token for event:<event name>" for the first empty
        // token, in field order (the Fb token is not checked).
        ZyAdjustTokens Build() const;

    private:
        friend class ZyAdjustTokens;
        std::string _top10, _top20, _top30, _top40, _top50, _top60;
        std::string _adImpressionRevenue, _totalAdsRevenue001, _totalAdsRevenueFb;
        std::string _totalAdsRevenueM, _totalAdsRevenueN;
    };

    const std::string& Top10Token() const { return _b._top10; }
    const std::string& Top20Token() const { return _b._top20; }
    const std::string& Top30Token() const { return _b._top30; }
    const std::string& Top40Token() const { return _b._top40; }
    const std::string& Top50Token() const { return _b._top50; }
    const std::string& Top60Token() const { return _b._top60; }
    const std::string& ADImpressionRevenueToken() const { return _b._adImpressionRevenue; }
    const std::string& TotalAdsRevenue001Token() const { return _b._totalAdsRevenue001; }
    const std::string& TotalAdsRevenueFbToken() const { return _b._totalAdsRevenueFb; }
    const std::string& TotalAdsRevenueMToken() const { return _b._totalAdsRevenueM; }
    const std::string& TotalAdsRevenueNToken() const { return _b._totalAdsRevenueN; }

private:
    explicit ZyAdjustTokens(Builder tokens) : _b(std::move(tokens)) {}
    Builder _b;
};

}  // namespace flasko
