/*
 * Expands the header's key list into the array that All returns, and pins the number of keys at
 * compile time.
 */
#include "profile/GLanguageKey.h"

namespace flasko {

// Adding or removing a key stops the build until this number is changed too.
static_assert(GLanguageKey::Count == 162, "the text table has one row per key");

const std::array<std::string_view, GLanguageKey::Count>& GLanguageKey::All() {
#define FLASKO_LANGUAGE_KEY_ENTRY(name) GLanguageKey::name,
    static constexpr std::array<std::string_view, Count> keys = {
        FLASKO_LANGUAGE_KEYS(FLASKO_LANGUAGE_KEY_ENTRY)};
#undef FLASKO_LANGUAGE_KEY_ENTRY
    return keys;
}

}  // namespace flasko
