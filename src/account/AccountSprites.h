#pragma once
// The art of the account dialogs, by name ("sprites/<name>.svg").
#include <array>
#include <string_view>

namespace flasko::AccountSprites {

// The sync-state dialog's icon per state.
inline constexpr std::string_view Syncing = "img_data";
inline constexpr std::string_view Failed = "img_failed";
inline constexpr std::string_view Succeeded = "img_successed";
inline constexpr std::string_view NoNetwork = "img_wifi";
// The settings row, the comparison panel and its arrow, the sign-in card's fields.
inline constexpr std::string_view MenuIconCloud = "ic_menu_cloud";
inline constexpr std::string_view CompareBg = "img_compare_bg";
inline constexpr std::string_view CompareArrow = "ic_sync_arrow";
inline constexpr std::string_view InputBg = "img_input_line_bg";  // 760 x 120, a one-line field

inline constexpr std::array<std::string_view, 8> All{Syncing,       Failed,    Succeeded,    NoNetwork,
                                                     MenuIconCloud, CompareBg, CompareArrow, InputBg};

}  // namespace flasko::AccountSprites
