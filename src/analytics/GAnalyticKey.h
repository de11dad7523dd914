#pragma once
// The analytics event catalogue. Each constant holds its own name, so code names an event only
// through these; the declaration order is the order the catalogue check walks.
#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "ads/AdTypes.h"

namespace flasko {

// X(name) once per event, in declaration order.
#define FLASKO_ANALYTIC_KEYS(X)           \
    /* rewarded-ad button impressions */  \
    X(Ad_add_tune_show)                   \
    X(Ad_undo_show)                       \
    X(Ad_theme_show)                      \
    X(Ad_firstwin_show)                   \
    X(Ad_solve_eight_show)                \
    X(Ad_solve_all_show)                  \
    X(Ad_giftbox_show)                    \
    /* consent */                         \
    X(show_sdk_consent_privacy)           \
    X(show_sdk_consent_option)            \
    X(click_sdk_consent_save_accept)      \
    X(click_sdk_consent_save_reject)      \
    X(click_sdk_consent_accept)           \
    X(click_sdk_consent_more)             \
    X(consent_gdpr_yes)                   \
    X(consent_gdpr_no)                    \
    /* tracking permission */             \
    X(ATT_start)                          \
    X(ATT_authorized)                     \
    X(ATT_denied)                         \
    X(idfa_user)                          \
    X(Nonidfa_user)                       \
    /* keys of the ad revenue tokens */   \
    X(Total_Ads_Revenue_001)              \
    X(Ad_Impression_Revenue)              \
    X(AdLTV_OneDay_Top10Percent)          \
    X(AdLTV_OneDay_Top20Percent)          \
    X(AdLTV_OneDay_Top30Percent)          \
    X(AdLTV_OneDay_Top40Percent)          \
    X(AdLTV_OneDay_Top50Percent)          \
    X(AdLTV_OneDay_Top60Percent)          \
    /* ad lifecycle */                    \
    X(Ad_total_interstitial_show)         \
    X(Ad_rewarded_video_click)            \
    X(Ad_rewarded_video_show)             \
    X(Ad_rewarded_video_showing)          \
    X(Ad_rewarded_video_end)              \
    X(TotalAdsRevenueFbToken)             \
    /* app and play */                    \
    X(first_install)                      \
    X(app_startup)                        \
    X(privacy_click)                      \
    X(game_ball_click)                    \
    X(level_enter)                        \
    X(game_add_tube_click)                \
    X(game_undo_click)                    \
    X(game_restart_click)                 \
    X(game_viewstep_click)                \
    X(view8step_click)                    \
    X(view8step_show)                     \
    X(viewallstep_click)                  \
    X(viewallstep_show)                   \
    X(level_clear)                        \
    X(level_restart)                      \
    X(level_fail)                         \
    X(endpage_next_click)                 \
    /* level milestones */                \
    X(level_complete_1)                   \
    X(level_complete_2)                   \
    X(level_complete_3)                   \
    X(level_complete_4)                   \
    X(level_complete_5)                   \
    X(level_complete_6)                   \
    X(level_complete_7)                   \
    X(level_complete_8)                   \
    X(level_complete_9)                   \
    X(level_complete_10)                  \
    X(level_complete_20)                  \
    X(level_complete_30)                  \
    X(level_complete_40)                  \
    X(level_complete_50)                  \
    X(level_complete_60)                  \
    X(level_complete_70)                  \
    X(level_complete_80)                  \
    X(level_complete_90)                  \
    X(level_complete_100)                 \
    X(level_complete_150)                 \
    X(level_complete_200)                 \
    X(level_complete_500)                 \
    X(level_complete_1000)                \
    X(level_complete_2000)                \
    /* economy */                         \
    X(get_theme_success)                  \
    X(get_coins)                          \
    X(prop_get)                           \
    X(token_get)                          \
    X(token_used)                         \
    /* plugs, hidden levels, tutorials */ \
    X(plugclaim_show)                     \
    X(plugclaim_use)                      \
    X(plugclaim_later)                    \
    X(hiddenlevel_unlock_show)            \
    X(hiddenlevel_unlock_next_click)      \
    X(limiting_tutorial_show)             \
    X(limiting_tutorial_close)            \
    X(keylock_tutorial_show)              \
    X(keylock_tutorial_close)             \
    /* account and cloud data */          \
    X(data_transfer_click)                \
    X(data_transfer_close)                \
    X(data_transfer_signin)               \
    X(data_transfer_signin_success)       \
    X(data_transfer_signin_fail)          \
    X(data_transfer_signin_cancel)        \
    X(data_upload_click)                  \
    X(data_upload_success)                \
    X(data_upload_fail)                   \
    X(data_upload_cancel)                 \
    X(data_download_click)                \
    X(data_download_success)              \
    X(data_download_fail)                 \
    X(data_download_cancel)               \
    X(account_logout)                     \
    X(account_logout_success)             \
    X(account_logout_cancel)              \
    /* notifications */                   \
    X(notification_grant)                 \
    X(notification_reject)

class GAnalyticKey {
public:
#define FLASKO_ANALYTIC_KEY_DECLARE(name) static constexpr std::string_view name = #name;
    FLASKO_ANALYTIC_KEYS(FLASKO_ANALYTIC_KEY_DECLARE)
#undef FLASKO_ANALYTIC_KEY_DECLARE

#define FLASKO_ANALYTIC_KEY_COUNT(name) +1
    static constexpr std::size_t Count = 0 FLASKO_ANALYTIC_KEYS(FLASKO_ANALYTIC_KEY_COUNT);
#undef FLASKO_ANALYTIC_KEY_COUNT

    // One event name of the catalogue, as the catalogue check tracks it.
    struct AnalyticKeyItem {
        std::string Name;
        bool Necessary = false;  // the name's token row says the event is expected to be sent
        bool Logged = false;     // the event was sent in this run
    };
    using AnalyticKeyDic = std::map<std::string, AnalyticKeyItem, std::less<>>;

    // Every name in declaration order.
    static const std::array<std::string_view, Count>& All();

    // A fresh item per name. Necessary comes from the name's row in the ad-analytics table, else
    // the analytics table (both loaded by TemplateManager); a name with no row is not necessary.
    static AnalyticKeyDic AllKeyDic();

    // The rewarded-button impression event of a placement; only UIShow names one. Empty otherwise.
    static std::string_view RewardedLog(RewardedVideoType type, AdStatus status);
    // Interstitials have no events of their own: always empty.
    static std::string_view InterstitialLog(InterstitialType type, AdStatus status);
};

using AnalyticKeyItem = GAnalyticKey::AnalyticKeyItem;

}  // namespace flasko
