#pragma once
// The eight languages the game ships with their codes, and switching the game's texts to one.
#include <utility>

#include "profile/LanguageManager.h"

namespace flasko::test {

inline constexpr std::pair<SystemLanguage, const char*> kGameLanguages[] = {
    {SystemLanguage::English, "en"},    {SystemLanguage::ChineseSimplified, "cn"},
    {SystemLanguage::Portuguese, "pt"}, {SystemLanguage::French, "fr"},
    {SystemLanguage::German, "de"},     {SystemLanguage::Spanish, "sp"},
    {SystemLanguage::Russian, "ru"},    {SystemLanguage::Japanese, "jp"},
};

// `test` off goes back to the device's language.
inline void UseLanguage(SystemLanguage language, bool test = true) {
    LanguageManager::Instance().SetTestConfig(test, language);
    LanguageManager::Instance().Init();
}

}  // namespace flasko::test
