#pragma once
// Why the coin balance changed, and where earned coins came from. Values are fixed; the member
// names are what analytics reports.
#include <string_view>

namespace flasko {

enum class CoinPath { none = 0, free = 1, iaa = 2, iap = 3, theme = 4, addtube = 5 };

enum class CoinGetPath { none = 0, giftbox = 1, shop = 2, daily1win = 3 };

// The member's name ("addtube"); the empty text for a value outside the enumeration.
std::string_view EnumName(CoinPath value);
std::string_view EnumName(CoinGetPath value);

}  // namespace flasko
