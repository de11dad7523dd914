/*
 * Generates the text keys, their number and their table from one macro list, so the three cannot
 * drift apart. The list takes another macro as X and applies it to each name; the class below
 * passes one macro that declares constants and one that counts, and All passes a third that fills
 * its array. A key's place in the list is its index in that array: common_level is 0,
 * common_level_classical is 1. Inserting a key in the middle therefore moves each later key up by
 * one, which matters to whatever relies on the position.
 */
#pragma once
// The text keys of every player-visible text. Each constant holds its own name, so code names a
// text only through these and a misspelt key does not compile. The list order is the table order.
#include <array>
#include <cstddef>
#include <string_view>

namespace flasko {

// X(name) once per key, in declaration order.
#define FLASKO_LANGUAGE_KEYS(X)             \
    X(common_level)                         \
    X(common_level_classical)               \
    X(common_level_special)                 \
    X(common_level_classical_description)   \
    X(common_level_special_description)     \
    X(common_level_special_comingSoon)      \
    X(common_level_hidden_number)           \
    X(common_level_number)                  \
    X(common_menu)                          \
    X(common_rate_us)                       \
    X(common_about)                         \
    X(common_next)                          \
    X(common_submit)                        \
    X(common_ok)                            \
    X(common_sound)                         \
    X(common_vibrate)                       \
    X(common_shop)                          \
    X(common_upgrade)                       \
    X(common_tube)                          \
    X(common_ball)                          \
    X(common_background)                    \
    X(common_total)                         \
    X(common_theme)                         \
    X(common_later)                         \
    X(common_use_now)                       \
    X(common_claim)                         \
    X(common_share)                         \
    X(common_magic_ball_des)                \
    X(common_coin)                          \
    X(common_coins)                         \
    X(common_confirm)                       \
    X(common_continue)                      \
    X(common_free)                          \
    X(common_cost)                          \
    X(common_plug)                          \
    X(common_enter_special)                 \
    X(common_waite_play)                    \
    X(common_claim_special)                 \
    X(common_enter_normal)                  \
    X(common_how_to_play)                   \
    X(game_menu_replay)                     \
    X(game_menu_undo)                       \
    X(game_menu_hint)                       \
    X(game_menu_add_tube)                   \
    X(about_term)                           \
    X(about_privacy)                        \
    X(about_privacy_settings)               \
    X(personalize_title)                    \
    X(personalize_content)                  \
    X(personalize_toggle)                   \
    X(personalize_link)                     \
    X(common_save)                          \
    X(rate_content)                         \
    X(game_complete_title)                  \
    X(game_complete_next_reward)            \
    X(game_complete_free_gift)              \
    X(game_complete_more_coin)              \
    X(game_guide_content_0)                 \
    X(game_guide_content_1)                 \
    X(game_guide_content_2)                 \
    X(game_guide_rotate)                    \
    X(game_guide_key)                       \
    X(game_guide_limit)                     \
    X(game_guide_rotate_content)            \
    X(game_guide_key_content)               \
    X(game_guide_limit_content_1)           \
    X(game_guide_img_times)                 \
    X(privacy_content)                      \
    X(feedback_title)                       \
    X(feedback_cell_title_)                 \
    X(feedback_cell_title_0)                \
    X(feedback_cell_title_1)                \
    X(feedback_cell_title_2)                \
    X(feedback_cell_title_3)                \
    X(feedback_intput_content_place_holder) \
    X(feedback_intput_email_place_holder)   \
    X(feedback_message_email)               \
    X(feedback_message_subtitle)            \
    X(toast_feedback_incorrect_email)       \
    X(toast_feedback_success)               \
    X(toast_feedback_fail)                  \
    X(toast_transfer_succeed)               \
    X(toast_no_coin)                        \
    X(toast_level_page_unlock)              \
    X(toast_no_undo_step)                   \
    X(toast_progress_restored)              \
    X(toast_progress_lost)                  \
    X(toast_plug_level)                     \
    X(removed_ad_title)                     \
    X(removed_ad_content)                   \
    X(removed_ad_content_remove)            \
    X(removed_ad_restore)                   \
    X(transfer_title)                       \
    X(transfer_setting_title)               \
    X(transfer_export_title)                \
    X(transfer_scan_title)                  \
    X(transfer_export_content)              \
    X(first_victory_title)                  \
    X(first_victory_Des)                    \
    X(reward_new_theme)                     \
    X(reward_newer_gift)                    \
    X(reward_theme_tip)                     \
    X(view_step_des)                        \
    X(view_ten_step)                        \
    X(view_all_step)                        \
    X(view_step_title)                      \
    X(view_presentating)                    \
    X(view_end_presentation)                \
    X(view_stop_presentation)               \
    X(theme_ball_and_bg_des)                \
    X(theme_tube_des)                       \
    X(theme_tube_complete)                  \
    X(sync_data_migration)                  \
    X(sync_migration_des)                   \
    X(sync_btn_signin_facebook)             \
    X(sync_btn_signin_apple)                \
    X(sync_cloud)                           \
    X(sync_local)                           \
    X(sync_upload)                          \
    X(sync_download)                        \
    X(sync_upload_des)                      \
    X(sync_download_des)                    \
    X(sync_state_syncing)                   \
    X(sync_state_failed)                    \
    X(sync_state_failed_des)                \
    X(sync_state_successed)                 \
    X(sync_state_successed_des)             \
    X(sync_state_synchronize_failed)        \
    X(sync_state_synchronize_failed_des)    \
    X(sync_state_cancel)                    \
    X(sync_login_failed_facebook)           \
    X(sync_login_failed_apple)              \
    X(sync_migration_log_out)               \
    X(sync_log_out_title)                   \
    X(sync_log_out_ok)                      \
    X(sync_log_out_cancel)                  \
    X(sync_log_out_description)             \
    X(sync_delete_account)                  \
    X(sync_delete_account_warn)             \
    X(sync_delete_account_detail)           \
    X(sync_delete_account_fail_detail)      \
    X(sync_delete_account_confirm)          \
    X(sync_delete_account_cancel)           \
    X(sync_delete_account_fail)             \
    X(sync_update_game_des)                 \
    X(signin_email)                         \
    X(signin_password)                      \
    X(signin_submit)                        \
    X(signin_create)                        \
    X(signin_wait)                          \
    X(signin_error_input)                   \
    X(signin_error_credentials)             \
    X(signin_error_taken)                   \
    X(signin_error_network)                 \
    X(extra_tube_title)                     \
    X(extra_tube_des)                       \
    X(FastMode)                             \
    X(setting_share_content)                \
    X(sp_unlock_level)                      \
    X(sp_unlock)                            \
    X(sp_tip_unlock)                        \
    X(setting_color_blind)

// Holds static members only, so no object of it is needed. The constants are views of string
// literals, which live as long as the program, so copies of them stay valid and nothing has to be
// freed. Comparing two keys compares their characters, not their addresses. Names must be unique
// in the list, because a repeated one would declare the same member twice and fail to compile; for
// the same reason a key cannot be called Count or All. Count has to be declared before All, since
// the array type that All returns uses it as its size.
class GLanguageKey {
public:
// The # operator turns the macro argument into a string literal, so X(common_ok) becomes a
// constant named common_ok whose value is "common_ok". Renaming a key in the list thus changes
// both the identifier, which the compiler checks at each use, and the text, which it does not
// check against data that stores the key as a string. A static constexpr member is implicitly
// inline from C++17 on, so these need no separate definition in a source file even though the
// header may be included in many places.
#define FLASKO_LANGUAGE_KEY_DECLARE(name) static constexpr std::string_view name = #name;
    // No semicolon follows because each expansion brings its own. The counting macro further down
    // turns each name into +1 instead, so a list of three keys would give 0 +1 +1 +1, which is 3,
    // as a compile-time constant. In the list itself each line but the last must end in a
    // backslash, and a double-slash comment there would swallow the keys after it, because lines
    // are joined before comments are removed. The helper macros are undefined right after use so
    // that their names do not leak into files that include this header.
    FLASKO_LANGUAGE_KEYS(FLASKO_LANGUAGE_KEY_DECLARE)
#undef FLASKO_LANGUAGE_KEY_DECLARE

#define FLASKO_LANGUAGE_KEY_COUNT(name) +1
    static constexpr std::size_t Count = 0 FLASKO_LANGUAGE_KEYS(FLASKO_LANGUAGE_KEY_COUNT);
#undef FLASKO_LANGUAGE_KEY_COUNT

    // Every key in declaration order.
    static const std::array<std::string_view, Count>& All();
};

}  // namespace flasko
