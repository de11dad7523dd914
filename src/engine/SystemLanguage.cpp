/*
 * Turns a locale text into a language value and finds that text for the device. Current returns
 * the override if there is one and otherwise runs Detect, which tries the environment and then
 * SDL. All these routes, the override included, go through SystemLocale::Parse, which compares
 * full language names first, then checks the shape of the text, then looks up the code table.
 * Parse keeps two outcomes apart: nullopt for a text that is not a locale, and Unknown for a
 * locale whose language the table lacks. The override is the only state kept between calls.
 */
#include "engine/SystemLanguage.h"

#include <SDL.h>

#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

namespace flasko {

namespace {

// Read in both directions: Parse matches the names without regard to case, and NameOf looks up by
// value. The size is written out, so a new language needs a higher count as well as a new row.
constexpr std::array<std::pair<SystemLanguage, std::string_view>, 43> kNames = {{
    {SystemLanguage::Afrikaans, "Afrikaans"},
    {SystemLanguage::Arabic, "Arabic"},
    {SystemLanguage::Basque, "Basque"},
    {SystemLanguage::Belarusian, "Belarusian"},
    {SystemLanguage::Bulgarian, "Bulgarian"},
    {SystemLanguage::Catalan, "Catalan"},
    {SystemLanguage::Chinese, "Chinese"},
    {SystemLanguage::Czech, "Czech"},
    {SystemLanguage::Danish, "Danish"},
    {SystemLanguage::Dutch, "Dutch"},
    {SystemLanguage::English, "English"},
    {SystemLanguage::Estonian, "Estonian"},
    {SystemLanguage::Faroese, "Faroese"},
    {SystemLanguage::Finnish, "Finnish"},
    {SystemLanguage::French, "French"},
    {SystemLanguage::German, "German"},
    {SystemLanguage::Greek, "Greek"},
    {SystemLanguage::Hebrew, "Hebrew"},
    {SystemLanguage::Hungarian, "Hungarian"},
    {SystemLanguage::Icelandic, "Icelandic"},
    {SystemLanguage::Indonesian, "Indonesian"},
    {SystemLanguage::Italian, "Italian"},
    {SystemLanguage::Japanese, "Japanese"},
    {SystemLanguage::Korean, "Korean"},
    {SystemLanguage::Latvian, "Latvian"},
    {SystemLanguage::Lithuanian, "Lithuanian"},
    {SystemLanguage::Norwegian, "Norwegian"},
    {SystemLanguage::Polish, "Polish"},
    {SystemLanguage::Portuguese, "Portuguese"},
    {SystemLanguage::Romanian, "Romanian"},
    {SystemLanguage::Russian, "Russian"},
    {SystemLanguage::SerboCroatian, "SerboCroatian"},
    {SystemLanguage::Slovak, "Slovak"},
    {SystemLanguage::Slovenian, "Slovenian"},
    {SystemLanguage::Spanish, "Spanish"},
    {SystemLanguage::Swedish, "Swedish"},
    {SystemLanguage::Thai, "Thai"},
    {SystemLanguage::Turkish, "Turkish"},
    {SystemLanguage::Ukrainian, "Ukrainian"},
    {SystemLanguage::Vietnamese, "Vietnamese"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional"},
    {SystemLanguage::Unknown, "Unknown"},
}};

// ISO 639 codes (plus the retired "in" and "iw" that older systems still report, and the
// game's own column names "cn", "jp" and "sp").
constexpr std::array<std::pair<std::string_view, SystemLanguage>, 50> kCodes = {{
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},       {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},       {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},        {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},      {"ko", SystemLanguage::Korean},
    {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},     {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},     {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},       {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},    {"cn", SystemLanguage::ChineseSimplified},
    {"jp", SystemLanguage::Japanese},      {"sp", SystemLanguage::Spanish},
}};

// The static is created on first use, so it is ready whenever the first caller comes. It is handed
// out by reference because SetOverride and ClearOverride write to the same object that Current
// reads.
std::optional<SystemLanguage>& OverrideSlot() {
    static std::optional<SystemLanguage> language;
    return language;
}

// Plain ASCII ranges, unlike the <cctype> functions, do not depend on the C locale and accept
// negative char values.
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiAlnum(char c) {
    return IsAsciiLetter(c) || (c >= '0' && c <= '9');
}
char ToLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = ToLower(c);
    return out;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Picks the script of Chinese from the parts after the language, which must already be in lower
// case. The first part that decides wins, so "zh_Hant_CN" is Traditional because "hant" comes
// before "cn". With no such part the result stays plain Chinese.
SystemLanguage Chinese(const std::vector<std::string>& subtags) {
    for (const std::string& tag : subtags) {
        if (tag == "hans" || tag == "cn" || tag == "sg" || tag == "my")
            return SystemLanguage::ChineseSimplified;
        if (tag == "hant" || tag == "tw" || tag == "hk" || tag == "mo")
            return SystemLanguage::ChineseTraditional;
    }
    return SystemLanguage::Chinese;
}

// Nullopt means unset or empty and lets Detect try the next variable. A value that is set but does
// not parse becomes Unknown instead, which ends the search there.
std::optional<SystemLanguage> FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return SystemLocale::Parse(value).value_or(SystemLanguage::Unknown);
}

std::optional<SystemLanguage> FromPlatform() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return std::nullopt;
    std::optional<SystemLanguage> found;
    // Only the first entry is used, since SDL lists the locales in order of preference.
    if (locales[0].language) {
        std::string code = locales[0].language;
        // The country may be null. When present it is joined on so that Parse can tell "zh_TW"
        // from "zh_CN".
        if (locales[0].country) code += std::string("_") + locales[0].country;
        found = SystemLocale::Parse(code);
    }
    SDL_free(locales);
    return found;
}

}  // namespace

SystemLanguage SystemLocale::Current() {
    if (const auto& language = OverrideSlot()) return *language;
    return Detect();
}

SystemLanguage SystemLocale::Detect() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (auto language = FromEnvironment(name)) return *language;
    }
    return FromPlatform().value_or(SystemLanguage::Unknown);
}

bool SystemLocale::SetOverride(std::string_view code) {
    // Parsed before anything is stored, so a rejected text leaves an earlier override in place.
    // "C" does parse, and stores Unknown as the override.
    auto language = Parse(code);
    if (!language) return false;
    OverrideSlot() = *language;
    return true;
}

void SystemLocale::ClearOverride() {
    OverrideSlot().reset();
}

std::optional<SystemLanguage> SystemLocale::Parse(std::string_view code) {
    code = Trimmed(code);
    // "ll_CC.codeset@modifier": only the language and the region or script matter.
    code = code.substr(0, code.find('@'));
    // When a mark is missing, find gives npos and substr keeps the whole text. "de_DE.UTF-8@euro"
    // becomes "de_DE.UTF-8" and then "de_DE".
    code = code.substr(0, code.find('.'));
    if (code.empty()) return std::nullopt;

    const std::string lowered = Lowered(code);
    // Has to come before the length check below, which would turn the single letter "c" into
    // nullopt.
    if (lowered == "c" || lowered == "posix") return SystemLanguage::Unknown;
    // Names are compared before the text is cut up, because "german" is too long to pass as a
    // language code.
    for (const auto& [language, name] : kNames) {
        if (lowered == Lowered(name)) return language;
    }

    std::vector<std::string> parts;
    std::string part;
    for (char c : lowered) {
        if (c == '_' || c == '-') {
            parts.push_back(std::move(part));
            // A moved-from string has an unspecified value, so it is cleared before it collects
            // the next part.
            part.clear();
        } else {
            part += c;
        }
    }
    // The last part has no separator after it. This push also means parts is never empty, so
    // front() is valid below.
    parts.push_back(std::move(part));

    const std::string& primary = parts.front();
    if (primary.size() < 2 || primary.size() > 3) return std::nullopt;
    for (char c : primary) {
        if (!IsAsciiLetter(c)) return std::nullopt;
    }
    for (size_t i = 1; i < parts.size(); ++i) {
        // An empty part comes from a doubled or trailing separator, as in "en__US" or "en_", and
        // makes the whole text invalid.
        if (parts[i].empty() || parts[i].size() > 8) return std::nullopt;
        for (char c : parts[i]) {
            if (!IsAsciiAlnum(c)) return std::nullopt;
        }
    }

    for (const auto& [tag, language] : kCodes) {
        if (primary != tag) continue;
        if (language == SystemLanguage::Chinese) {
            // The copy starts after the language, so only the script, region and later parts are
            // judged.
            return Chinese(std::vector<std::string>(parts.begin() + 1, parts.end()));
        }
        return language;
    }
    // The shape was right but the code is not in the table, as with "cy_GB".
    return SystemLanguage::Unknown;
}

std::string_view SystemLocale::NameOf(SystemLanguage language) {
    // The view returned points into a string literal, so it stays valid for the whole run.
    for (const auto& [value, name] : kNames) {
        if (value == language) return name;
    }
    return "Unknown";
}

}  // namespace flasko
