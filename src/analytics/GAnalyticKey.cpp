/*
 * Expands the event list macro into an array, and from that array builds a fresh map of items
 * marked with the token tables' necessary flag. The tables are read at the time of the call, so
 * they have to be loaded first. Separately, it picks the impression event for a rewarded
 * placement.
 */
#include "analytics/GAnalyticKey.h"

#include "profile/TemplateManager.h"

namespace flasko {

// Adding or removing an event in the macro changes Count and stops the build here, a reminder to
// bring the token rows into line along with the number.
static_assert(GAnalyticKey::Count == 108, "every catalogue name has one token row");

const std::array<std::string_view, GAnalyticKey::Count>& GAnalyticKey::All() {
#define FLASKO_ANALYTIC_KEY_ENTRY(name) GAnalyticKey::name,
    // Static storage keeps the returned reference valid after the call.
    static constexpr std::array<std::string_view, Count> keys = {
        FLASKO_ANALYTIC_KEYS(FLASKO_ANALYTIC_KEY_ENTRY)};
#undef FLASKO_ANALYTIC_KEY_ENTRY
    return keys;
}

GAnalyticKey::AnalyticKeyDic GAnalyticKey::AllKeyDic() {
    const auto& templates = TemplateManager::Instance();
    const auto& adRows = templates.GetAdanalyticTemplate();
    const auto& eventRows = templates.GetAnalyticTemplate();
    AnalyticKeyDic dic;
    for (const std::string_view name : All()) {
        AnalyticKeyItem item{std::string(name)};
        // The ad table wins: a name found in both takes the ad row's flag, even when that is false
        // and the other is true.
        if (const auto* row = adRows.Find(name))
            item.Necessary = row->necessary;
        else if (const auto* row2 = eventRows.Find(name))
            item.Necessary = row2->necessary;
        // The key is copied from item.Name before the item is moved, because a pair constructs its
        // first member first.
        dic.emplace(item.Name, std::move(item));
    }
    return dic;
}

std::string_view GAnalyticKey::RewardedLog(RewardedVideoType type, AdStatus status) {
    if (status != AdStatus::UIShow) return {};
    switch (type) {
        case RewardedVideoType::GameAddTube:
            return Ad_add_tune_show;
        case RewardedVideoType::Undo:
            return Ad_undo_show;
        case RewardedVideoType::Theme:
            return Ad_theme_show;
        case RewardedVideoType::FirstVictory:
            return Ad_firstwin_show;
        case RewardedVideoType::ViewEightStep:
            return Ad_solve_eight_show;
        case RewardedVideoType::ViewAllStep:
            return Ad_solve_all_show;
        case RewardedVideoType::GameComplete:
            return Ad_giftbox_show;
        // These placements have no impression event. Naming them instead of using a default keeps
        // the switch complete for compiler warnings.
        case RewardedVideoType::None:
        case RewardedVideoType::MagicBall:
            break;
    }
    return {};
}

std::string_view GAnalyticKey::InterstitialLog(InterstitialType, AdStatus) {
    return {};
}

}  // namespace flasko
