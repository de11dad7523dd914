#pragma once
// Every player-visible text, looked up by key (GLanguageKey) in the device's language.
// The table is built once at start-up; a language change of the device shows at the next launch.
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/BrioSingleton.h"
#include "engine/SystemLanguage.h"
#include "engine/TextFormat.h"
#include "profile/Templates.h"

namespace flasko {

// The translation columns of the language table.
enum class LanguageColumn { en, cn, pt, fr, de, sp, ru, jp };

class LanguageManager : public BrioSingleton<LanguageManager> {
public:
    using TextTable = std::unordered_map<std::string, std::string>;

    // Developer builds: show `language` instead of the device's. Takes effect at Init().
    void SetTestConfig(bool useTestConfig, SystemLanguage language);

    // Builds the text table for the system language from the language rows that
    // TemplateManager loaded (it initialises first at start-up).
    void Init();
    // The same from given rows in a given language (tests, tools).
    void Init(SystemLanguage language, const std::vector<LanguageTemplate>& rows);

    // The key's text with its escapes resolved; the key itself when the table has no text for
    // it; the empty text for the empty key.
    std::string GetText(std::string_view key) const;

    // GetText, then "{0}"-style formatting. A translation whose placeholders do not fit the
    // arguments is logged and shown unformatted instead of failing.
    template <class... Args>
    std::string FormatText(std::string_view key, const Args&... args) const {
        const FormatArg list[] = {FormatArg(args)..., FormatArg(int64_t{0})};
        return FormatTextWith(key, std::span<const FormatArg>(list, sizeof...(Args)));
    }

    SystemLanguage Language() const { return _language; }
    // The two-letter language code our servers expect in requests.
    std::string SwitchLanguage() const { return std::string(RequestCode(_language)); }

    static LanguageColumn ColumnOf(SystemLanguage language);
    static std::string_view RequestCode(SystemLanguage language);
    static const std::string& Cell(const LanguageTemplate& row, LanguageColumn column);

    // Key to text for one language, in row order; an empty cell maps the key to itself (not to
    // the English text). Texts have their escapes resolved. A repeated id throws PackagedDataError.
    static TextTable BuildTextTable(const std::vector<LanguageTemplate>& rows, SystemLanguage language);

    // Resolves \n, \t, \r, \\, \", \', \a, \b, \f, \v, \e, \xHH and \uHHHH (surrogate pairs
    // combine); a backslash before any other character stands for that character. A malformed
    // \x or \u and a trailing backslash stay as written.
    static std::string Unescape(std::string_view text);

    ~LanguageManager() = default;

private:
    friend class BrioSingleton<LanguageManager>;
    LanguageManager() = default;

    std::string FormatTextWith(std::string_view key, std::span<const FormatArg> args) const;

    bool _useTestConfig = false;
    SystemLanguage _testLanguage = SystemLanguage::English;
    SystemLanguage _language = SystemLanguage::Unknown;
    TextTable _textDic;
};

}  // namespace flasko
