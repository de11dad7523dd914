/*
 * Finds a region code by cutting a locale text at its separators and testing the parts that follow
 * the language. Detect picks the text, from the environment first and from SDL second, and both
 * routes end in Parse. Parse leaves the question of what counts as a locale to
 * SystemLocale::Parse.
 */
#include "engine/SystemCountry.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/SystemLanguage.h"

namespace flasko {

namespace {

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
char ToUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool AllOf(std::string_view text, bool (*test)(char)) {
    for (char c : text) {
        if (!test(c)) return false;
    }
    return true;
}

}  // namespace

std::string SystemCountry::Parse(std::string_view locale) {
    // A text the language parser does not take as a locale has no region either.
    if (!SystemLocale::Parse(locale)) return {};
    while (!locale.empty() && (locale.front() == ' ' || locale.front() == '\t'))
        locale.remove_prefix(1);
    while (!locale.empty() && (locale.back() == ' ' || locale.back() == '\t'))
        locale.remove_suffix(1);
    locale = locale.substr(0, locale.find('@'));
    locale = locale.substr(0, locale.find('.'));
    size_t start = 0;
    bool first = true;
    while (start <= locale.size()) {
        const size_t end = locale.find_first_of("_-", start);
        const std::string_view part = locale.substr(start, end == std::string_view::npos ? end : end - start);
        if (!first) {
            if (part.size() == 2 && AllOf(part, IsLetter)) return {ToUpper(part[0]), ToUpper(part[1])};
            if (part.size() == 3 && AllOf(part, IsDigit)) return std::string(part);
            if (!(part.size() == 4 && AllOf(part, IsLetter)))
                return {};  // only a script comes before the region
        }
        // The first part is the language and is never tested, so "pt" alone gives no region
        // although it has two letters.
        first = false;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return {};
}

std::string SystemCountry::Detect() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first variable set settles it even without a region: LC_ALL=C returns empty and LANG
        // is not read.
        if (value && *value) return Parse(value);
    }
    std::string country;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // SDL gives the country on its own; "xx" stands in for a language so that the text passes
        // as a locale.
        if (locales[0].country) country = Parse(std::string("xx_") + locales[0].country);
        SDL_free(locales);
    }
    return country;
}

}  // namespace flasko
