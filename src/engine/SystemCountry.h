#pragma once
// The country the device is set to, as the region of its locale ("US" for en_US.UTF-8).
// On the desktop it comes from the same POSIX locale variables as the system language.
#include <string>
#include <string_view>

namespace flasko {

class SystemCountry {
public:
    // LC_ALL, LC_MESSAGES, LANG: the first one that is set and not empty decides; with none of
    // them set, the platform's preferred locale. Empty when the locale names no region.
    static std::string Detect();

    // The region of a locale text, upper-case: two letters ("pt_BR" -> "BR") or a three-digit
    // area ("es_419"). A script ("zh_Hant_TW") is skipped. Empty when there is none, or when
    // the text is not a locale.
    static std::string Parse(std::string_view locale);
};

}  // namespace flasko
