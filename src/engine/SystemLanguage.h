#pragma once
// The language the device is set to, read once by the game at start-up.
// On the desktop it comes from the POSIX locale variables, or from --lang.
#include <optional>
#include <string>
#include <string_view>

namespace flasko {

enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown,
};

class SystemLocale {
public:
    // The override when one is set, otherwise Detect().
    static SystemLanguage Current();

    // LC_ALL, LC_MESSAGES, LANG: the first one that is set and not empty decides; with none of
    // them set, the platform's preferred locale. Unknown when nothing names a language.
    static SystemLanguage Detect();

    // --lang: a locale ("pt_BR.UTF-8", "zh-TW"), a language code ("de"), one of the game's
    // column names ("cn", "jp", "sp") or a language name ("German"). False, and no change,
    // when the text is not a locale at all.
    static bool SetOverride(std::string_view code);
    static void ClearOverride();

    // The language of a locale text; nullopt when the text is not a locale. A well-formed locale
    // of a language not listed above, and the "C"/"POSIX" locales, give Unknown.
    static std::optional<SystemLanguage> Parse(std::string_view code);

    static std::string_view NameOf(SystemLanguage language);
};

}  // namespace flasko
