/*
 * Maps coin enum values to their member names, one switch per enum. Neither switch has a default,
 * so a compiler that warns about unhandled enumerators can point out a member added without a
 * name.
 */
#include "profile/CoinPath.h"

namespace flasko {

std::string_view EnumName(CoinPath value) {
    switch (value) {
        case CoinPath::none:
            return "none";
        case CoinPath::free:
            return "free";
        case CoinPath::iaa:
            return "iaa";
        case CoinPath::iap:
            return "iap";
        case CoinPath::theme:
            return "theme";
        case CoinPath::addtube:
            return "addtube";
    }
    // A number cast to the enum without a matching member, such as 9, ends here.
    return {};
}

std::string_view EnumName(CoinGetPath value) {
    switch (value) {
        case CoinGetPath::none:
            return "none";
        case CoinGetPath::giftbox:
            return "giftbox";
        case CoinGetPath::shop:
            return "shop";
        case CoinGetPath::daily1win:
            return "daily1win";
    }
    return {};
}

}  // namespace flasko
