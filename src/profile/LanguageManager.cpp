/*
 * Turns the language rows into one key-to-text map for a single language and answers text lookups
 * from it. Init picks the language; BuildTextTable then takes that language's cell of each row and
 * resolves its escapes, so a lookup does no parsing. GetText falls back to the key itself, which
 * leaves a missing translation visible on screen, and FormatTextWith fills arguments into what
 * GetText found. SetTestConfig has to come before Init, and Init before the first lookup: until
 * then the map is empty and a lookup just returns its key.
 */
#include "profile/LanguageManager.h"

#include <optional>

#include "core/PackagedDataError.h"
#include "engine/BrioLog.h"
#include "profile/TemplateManager.h"

namespace flasko {

namespace {

// Reads digits from left to right, making room for four bits each time: "4e" gives 4, then 0x4E.
// One wrong character rejects the whole text. Callers here pass two or four digits, so the value
// stays within 0xFFFF.
std::optional<unsigned> HexValue(std::string_view digits) {
    unsigned value = 0;
    for (char c : digits) {
        value <<= 4;
        if (c >= '0' && c <= '9') {
            value |= static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            value |= static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            value |= static_cast<unsigned>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
    }
    return value;
}

// The lead byte carries the length and the top bits, each following byte six more bits. For 0xE9
// the second branch writes 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9. Surrogates are not filtered
// here; Unescape replaces lone ones before it calls.
void AppendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsHighSurrogate(unsigned u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(unsigned u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// The value of "\uHHHH" at text[at], or nullopt when it is not one.
std::optional<unsigned> UnicodeEscapeAt(std::string_view text, size_t at) {
    // The length test comes first so that both index reads and the substr below stay inside the
    // text; at may be the very end when Unescape looks for a second half.
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return std::nullopt;
    return HexValue(text.substr(at + 2, 4));
}

std::optional<char> SimpleEscape(char c) {
    switch (c) {
        case 'n':
            return '\n';
        case 't':
            return '\t';
        case 'r':
            return '\r';
        case 'a':
            return '\a';
        case 'b':
            return '\b';
        case 'f':
            return '\f';
        case 'v':
            return '\v';
        case 'e':
            // ESC is given by its number because \e is not a standard C++ escape.
            return '\x1B';
        default:
            return std::nullopt;
    }
}

}  // namespace

void LanguageManager::SetTestConfig(bool useTestConfig, SystemLanguage language) {
    _useTestConfig = useTestConfig;
    _testLanguage = language;
}

void LanguageManager::Init() {
    const SystemLanguage language = _useTestConfig ? _testLanguage : SystemLocale::Current();
    const auto& table = TemplateManager::Instance().GetLanguageTemplate();
    if (table.empty())
        BrioLog::Log(*this, "Language", "The language table is empty: every text shows its key");
    std::vector<LanguageTemplate> rows;
    rows.reserve(table.size());
    // Only the rows are copied; BuildTextTable goes by row.id, not by the key of this table.
    for (const auto& [id, row] : table)
        rows.push_back(row);
    Init(language, rows);
}

void LanguageManager::Init(SystemLanguage language, const std::vector<LanguageTemplate>& rows) {
    _language = language;
    _textDic = BuildTextTable(rows, language);
}

std::string LanguageManager::GetText(std::string_view key) const {
    if (key.empty()) return {};
    // The map is searched by std::string, so the view has to be copied first.
    auto it = _textDic.find(std::string(key));
    if (it == _textDic.end() || it->second.empty()) return std::string(key);
    return it->second;
}

// A FormatError ends here, so one bad translation cannot stop the screen that asks for it. The
// text stays outside the try block because both the log line and the fallback need it.
std::string LanguageManager::FormatTextWith(std::string_view key, std::span<const FormatArg> args) const {
    std::string text = GetText(key);
    try {
        return FormatComposite(text, args);
    } catch (const FormatError& error) {
        BrioLog::Log(*this, "Language", "Text of {0} does not fit its arguments ({1}): {2}", key,
                     error.what(), text);
        return text;
    }
}

// The three Chinese values share one column. Languages without a column, such as Thai or Turkish,
// read the English one.
LanguageColumn LanguageManager::ColumnOf(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
        case SystemLanguage::ChineseTraditional:
            return LanguageColumn::cn;
        case SystemLanguage::French:
            return LanguageColumn::fr;
        case SystemLanguage::German:
            return LanguageColumn::de;
        case SystemLanguage::Japanese:
            return LanguageColumn::jp;
        case SystemLanguage::Portuguese:
            return LanguageColumn::pt;
        case SystemLanguage::Russian:
            return LanguageColumn::ru;
        case SystemLanguage::Spanish:
            return LanguageColumn::sp;
        default:
            return LanguageColumn::en;
    }
}

// Does not run parallel to ColumnOf: French, German, Russian and Spanish have their own texts but
// send "en", while Indonesian, Thai, Turkish and Vietnamese send their own code but show English
// texts. "in" is the older code for Indonesian, today "id".
std::string_view LanguageManager::RequestCode(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
        case SystemLanguage::ChineseTraditional:
            return "zh";
        case SystemLanguage::Indonesian:
            return "in";
        case SystemLanguage::Japanese:
            return "ja";
        case SystemLanguage::Portuguese:
            return "pt";
        case SystemLanguage::Thai:
            return "th";
        case SystemLanguage::Turkish:
            return "tr";
        case SystemLanguage::Vietnamese:
            return "vi";
        default:
            return "en";
    }
}

// The result refers into row, so the row has to outlive it.
const std::string& LanguageManager::Cell(const LanguageTemplate& row, LanguageColumn column) {
    switch (column) {
        case LanguageColumn::cn:
            return row.cn;
        case LanguageColumn::pt:
            return row.pt;
        case LanguageColumn::fr:
            return row.fr;
        case LanguageColumn::de:
            return row.de;
        case LanguageColumn::sp:
            return row.sp;
        case LanguageColumn::ru:
            return row.ru;
        case LanguageColumn::jp:
            return row.jp;
        case LanguageColumn::en:
            break;
    }
    return row.en;
}

LanguageManager::TextTable LanguageManager::BuildTextTable(const std::vector<LanguageTemplate>& rows,
                                                           SystemLanguage language) {
    const LanguageColumn column = ColumnOf(language);
    TextTable table;
    table.reserve(rows.size());
    for (const LanguageTemplate& row : rows) {
        const std::string& cell = Cell(row, column);
        // The id is used as written, without Unescape, so the fallback matches the key exactly.
        std::string text = cell.empty() ? row.id : Unescape(cell);
        // emplace keeps an existing entry and reports false, so a repeated id is caught instead of
        // one text silently hiding the other.
        if (!table.emplace(row.id, std::move(text)).second) {
            throw PackagedDataError("Template/LanguageTemplate", "duplicate id \"" + row.id + "\"");
        }
    }
    return table;
}

// One pass in which each turn copies a byte or consumes an escape, and output is never read again:
// two backslashes and an n give a backslash and an n, not a line break. UTF-8 text passes through
// whole, since no byte of a multi-byte character equals a backslash.
std::string LanguageManager::Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // The second test keeps text[i + 1] below in range when the backslash is the last
        // character.
        if (c != '\\' || i + 1 == text.size()) {
            out += c;
            ++i;
            continue;
        }
        const char next = text[i + 1];
        if (auto simple = SimpleEscape(next)) {
            out += *simple;
            i += 2;
        } else if (next == 'x') {
            // The two digits name a code point, not a raw byte, so \xE9 adds two bytes. If they
            // are missing or wrong, just the \x is copied and what follows is read as ordinary
            // text.
            auto value = i + 4 <= text.size() ? HexValue(text.substr(i + 2, 2)) : std::nullopt;
            if (value) {
                AppendUtf8(out, *value);
                i += 4;
            } else {
                out += text.substr(i, 2);
                i += 2;
            }
        } else if (next == 'u') {
            auto unit = UnicodeEscapeAt(text, i);
            if (!unit) {
                out += text.substr(i, 2);
                i += 2;
                continue;
            }
            i += 6;
            unsigned cp = *unit;
            if (IsHighSurrogate(cp)) {
                auto low = UnicodeEscapeAt(text, i);
                if (low && IsLowSurrogate(*low)) {
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
                    i += 6;
                } else {
                    cp = 0xFFFD;
                }
            } else if (IsLowSurrogate(cp)) {
                cp = 0xFFFD;
            }
            AppendUtf8(out, cp);
        } else {
            out += next;  // \\, \", \' and any other escaped character stand for themselves
            i += 2;
        }
    }
    return out;
}

}  // namespace flasko
