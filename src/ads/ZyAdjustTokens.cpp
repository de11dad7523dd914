/*
 * Collects the event tokens in a builder and turns them into a ZyAdjustTokens. The setters accept
 * any text and return the builder for chaining; emptiness is checked only in Build, so they can
 * run in any order and the last value set for a field wins. Build copies the builder, so changing
 * it afterwards leaves earlier results untouched.
 */
#include "ads/ZyAdjustTokens.h"

#include <stdexcept>
#include <string_view>
#include <utility>

#include "ads/ZyAdConstants.h"

namespace flasko {

#define FLASKO_TOKEN_SETTER(Name, field)                                        \
    ZyAdjustTokens::Builder& ZyAdjustTokens::Builder::Name(std::string token) { \
        field = std::move(token);                                               \
        return *this;                                                           \
    }
FLASKO_TOKEN_SETTER(TokenOfTop10, _top10)
FLASKO_TOKEN_SETTER(TokenOfTop20, _top20)
FLASKO_TOKEN_SETTER(TokenOfTop30, _top30)
FLASKO_TOKEN_SETTER(TokenOfTop40, _top40)
FLASKO_TOKEN_SETTER(TokenOfTop50, _top50)
FLASKO_TOKEN_SETTER(TokenOfTop60, _top60)
FLASKO_TOKEN_SETTER(TokenOfADImpressionRevenue, _adImpressionRevenue)
FLASKO_TOKEN_SETTER(TokenOfTotalAdsRevenue001, _totalAdsRevenue001)
FLASKO_TOKEN_SETTER(TokenOfTotalAdsRevenueFb, _totalAdsRevenueFb)
FLASKO_TOKEN_SETTER(TokenOfTotalAdsRevenueM, _totalAdsRevenueM)
FLASKO_TOKEN_SETTER(TokenOfTotalAdsRevenueN, _totalAdsRevenueN)
#undef FLASKO_TOKEN_SETTER

ZyAdjustTokens ZyAdjustTokens::Builder::Build() const {
    // Pointers to the fields avoid copying the tokens for the check. Row order decides which gap
    // is reported: with _top20 and _top40 both empty, the exception names EventTop20. A new
    // required token needs a row here.
    const std::pair<const std::string*, std::string_view> required[] = {
        {&_top10, ZyAdEvents::EventTop10},
        {&_top20, ZyAdEvents::EventTop20},
        {&_top30, ZyAdEvents::EventTop30},
        {&_top40, ZyAdEvents::EventTop40},
        {&_top50, ZyAdEvents::EventTop50},
        {&_top60, ZyAdEvents::EventTop60},
        {&_adImpressionRevenue, ZyAdEvents::EventADImpressionRevenue},
        {&_totalAdsRevenue001, ZyAdEvents::EventTotalAdsRevenue},
        {&_totalAdsRevenueM, ZyAdEvents::EventTotalAdsRevenueM},
        {&_totalAdsRevenueN, ZyAdEvents::EventTotalAdsRevenueN},
    };
    for (const auto& [token, event] : required) {
        if (token->empty()) throw std::invalid_argument("Lack of token for event:" + std::string(event));
    }
    return ZyAdjustTokens(*this);
}

}  // namespace flasko
