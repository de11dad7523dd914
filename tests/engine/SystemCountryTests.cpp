/*
 * Checks how a country code is taken from a locale string and from the process environment.
 * Parsing is tested on plain strings, with an empty result meaning no region. Detection reads
 * LC_ALL, LC_MESSAGES and LANG, so that test holds a guard object that saves the three and
 * restores them when it leaves scope.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/SystemCountry.h"

namespace flasko {
namespace {

TEST(SystemCountryTest, RegionOfALocale) {
    struct Case {
        const char* locale;
        const char* country;
    };
    // The region comes out in upper case, and a script such as Hant is skipped to reach TW. Three
    // digits pass as a region (419), three letters do not (USA).
    const Case cases[] = {
        {"en_US.UTF-8", "US"},
        {"pt_BR", "BR"},
        {"de-at", "AT"},
        {"zh_Hant_TW.UTF-8", "TW"},
        {"sr_RS@latin", "RS"},
        {"es_419", "419"},
        {" fr_CA ", "CA"},
        {"en", ""},
        {"C", ""},
        {"C.UTF-8", ""},
        {"POSIX", ""},
        {"en_USA", ""},
        {"", ""},
        {"not a locale!", ""},
        {"en__US", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemCountry::Parse(c.locale), c.country) << '"' << c.locale << '"';
}

// Sets the locale variables for one test and puts the previous values back.
class CountryLocaleEnvironment {
public:
    CountryLocaleEnvironment() {
        for (int i = 0; i < 3; ++i) {
            // The value is copied into a string because later setenv or unsetenv calls may
            // invalidate the pointer getenv returned.
            const char* value = std::getenv(kNames[i]);
            _saved[i] = value ? std::optional<std::string>(value) : std::nullopt;
        }
    }
    // A variable that was absent is removed again, not left as an empty string.
    ~CountryLocaleEnvironment() {
        for (int i = 0; i < 3; ++i)
            Set(kNames[i], _saved[i] ? _saved[i]->c_str() : nullptr);
    }
    static void Set(const char* name, const char* value) {
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }

private:
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> _saved[3];
};

TEST(SystemCountryTest, FirstSetLocaleVariableDecides) {
    // Must exist before the first Set call, or the changed values would be saved as the old ones.
    CountryLocaleEnvironment environment;
    CountryLocaleEnvironment::Set("LC_ALL", nullptr);
    CountryLocaleEnvironment::Set("LC_MESSAGES", "de_AT.UTF-8");
    CountryLocaleEnvironment::Set("LANG", "en_US.UTF-8");
    EXPECT_EQ(SystemCountry::Detect(), "AT");

    CountryLocaleEnvironment::Set("LC_ALL", "fr_CA.UTF-8");
    EXPECT_EQ(SystemCountry::Detect(), "CA");

    CountryLocaleEnvironment::Set("LC_ALL", "");  // set but empty counts as not set
    EXPECT_EQ(SystemCountry::Detect(), "AT");

    CountryLocaleEnvironment::Set("LC_MESSAGES", "C.UTF-8");  // decides, and names no region
    EXPECT_EQ(SystemCountry::Detect(), "");
}

}  // namespace
}  // namespace flasko
