// Checks of the packaged translation table itself.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Resources.h"
#include "engine/TextFormat.h"
#include "profile/GLanguageKey.h"
#include "profile/LanguageManager.h"
#include "profile/TemplateManager.h"

using namespace flasko;

namespace {

// The eight language columns in the order of the table's header row. The index is shared with
// kColumnNames, which supplies the name for failure messages, so the two arrays have to change
// together: index 3 is LanguageColumn::fr here and "fr" there.
constexpr std::array<LanguageColumn, 8> kColumns = {
    LanguageColumn::en, LanguageColumn::cn, LanguageColumn::pt, LanguageColumn::fr,
    LanguageColumn::de, LanguageColumn::sp, LanguageColumn::ru, LanguageColumn::jp};
constexpr std::array<const char*, 8> kColumnNames = {"en", "cn", "pt", "fr", "de", "sp", "ru", "jp"};

constexpr std::string_view kResource = "Template/LanguageTemplate";

std::string FileText() {
    return Resources::LoadText(kResource);
}

// Walks the text one sequence at a time. The lead byte tells how many continuation bytes follow,
// and those are then checked for their 10xxxxxx form. An empty text passes.
bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte choose the length. 0xC3 shifted right by 5 is 0x6, so one
        // more byte follows. A continuation byte such as 0xA9 in the lead position matches no case
        // and gets the marker 99.
        size_t extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 99;
        // The marker is tested first. The second test rejects a sequence cut off by the end of the
        // text, so s[i + k] below stays in range.
        if (extra == 99 || i + extra >= s.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
        }
        i += extra + 1;
    }
    return true;
}

// The "{n}" placeholders of a text, e.g. {"{0}"}.
std::set<std::string> Placeholders(std::string_view text) {
    std::set<std::string> found;
    // The search resumes one character after the opening brace, and an unclosed brace ends the
    // scan. The result is a set, so order and repeats do not count: "{0} of {0}" gives the same
    // result as "{0}".
    for (size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        const size_t close = text.find('}', open);
        if (close == std::string_view::npos) break;
        found.emplace(text.substr(open, close - open + 1));
    }
    return found;
}

// Copies the rows into a map for lookup by id, since the loaded table is a temporary that ends
// with the loop. If an id came twice, emplace would keep the first row.
std::unordered_map<std::string, LanguageTemplate> RowsById() {
    std::unordered_map<std::string, LanguageTemplate> byId;
    for (const auto& [id, row] : TemplateManager::LoadTable<LanguageTemplate>())
        byId.emplace(id, row);
    return byId;
}

}  // namespace

TEST(LanguageTemplateFile, IsWellFormedForTheLoader) {
    const std::string text = FileText();
    ASSERT_FALSE(text.empty()) << "missing " << kResource;
    EXPECT_TRUE(IsValidUtf8(text));
    // The column order is part of the format, and so is the absence of a byte order mark, since
    // the text must begin with "id".
    EXPECT_TRUE(text.starts_with("id|en|cn|pt|fr|de|sp|ru|jp\r\n"));
    // The file closes with an empty line, so the character lost to the loader is a line feed and
    // not part of the last row.
    EXPECT_TRUE(text.ends_with("\r\n\r\n")) << "the loader drops the last character of the file";

    // Every line ends in CRLF, and every row has exactly the nine columns: a "|" inside a text
    // would shift the cells after it.
    size_t lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        // Fatal, because without a line ending there is no position from which the loop could go
        // on.
        ASSERT_NE(std::string::npos, end) << "line " << lineNumber + 1 << " has no CRLF ending";
        const std::string_view line(text.data() + start, end - start);
        ++lineNumber;
        // The line was cut at the first CRLF, so a carriage return or line feed still inside it
        // stands alone.
        EXPECT_EQ(std::string_view::npos, line.find_first_of("\r\n"))
            << "stray line break in line " << lineNumber;
        if (lineNumber > 3 && !line.empty()) {
            size_t pipes = 0;
            for (char c : line)
                pipes += c == '|';
            EXPECT_EQ(8u, pipes) << "line " << lineNumber << ": " << line;
        }
        start = end + 2;
    }

    EXPECT_NO_THROW(TemplateManager::LoadTable<LanguageTemplate>());
}

// Compares keys and rows in both directions: a key without a row fails in the first loop, and a
// row without a key fails in the second.
TEST(LanguageTemplateFile, EveryKeyIsTranslatedInEveryColumn) {
    const auto byId = RowsById();
    std::set<std::string_view> keys(GLanguageKey::All().begin(), GLanguageKey::All().end());

    for (std::string_view key : GLanguageKey::All()) {
        auto it = byId.find(std::string(key));
        if (it == byId.end()) {
            ADD_FAILURE() << "no row for " << key;
            // Goes on to the next key, so one run reports the missing rows together.
            continue;
        }
        for (size_t c = 0; c < kColumns.size(); ++c) {
            const std::string& cell = LanguageManager::Cell(it->second, kColumns[c]);
            EXPECT_FALSE(cell.empty()) << key << " has no " << kColumnNames[c] << " text";
            // front() and back() need a non-empty string, and an empty cell has already been
            // reported.
            if (!cell.empty()) {
                EXPECT_NE(' ', cell.front()) << key << "/" << kColumnNames[c] << " starts with a blank";
                EXPECT_NE(' ', cell.back()) << key << "/" << kColumnNames[c] << " ends with a blank";
            }
        }
    }
    for (const auto& [id, row] : byId) {
        EXPECT_TRUE(keys.count(id)) << "row " << id << " is not a text key (misspelt?)";
    }
}

TEST(LanguageTemplateFile, PlaceholdersAgreeAcrossColumnsAndFormat) {
    // Three arguments give the indexes 0 to 2 a value. Texts with fewer placeholders leave the
    // rest unused.
    const std::vector<FormatArg> args = {FormatArg(7), FormatArg("Facebook"), FormatArg(3)};
    for (const auto& [id, row] : RowsById()) {
        // English is the reference. A translation may move or repeat a placeholder but may not
        // drop one or add another.
        const std::set<std::string> expected = Placeholders(row.en);
        for (size_t c = 0; c < kColumns.size(); ++c) {
            const std::string& cell = LanguageManager::Cell(row, kColumns[c]);
            EXPECT_EQ(expected, Placeholders(cell)) << id << "/" << kColumnNames[c] << ": " << cell;
            // A stray brace would make the caller's formatting fail.
            EXPECT_NO_THROW(FormatComposite(LanguageManager::Unescape(cell), args))
                << id << "/" << kColumnNames[c] << ": " << cell;
        }
    }
}

TEST(LanguageTemplateFile, FormattedKeysHaveTheirPlaceholder) {
    const auto byId = RowsById();
    for (std::string_view key : {GLanguageKey::common_level_number, GLanguageKey::common_level_hidden_number,
                                 GLanguageKey::toast_level_page_unlock, GLanguageKey::sync_migration_des}) {
        auto it = byId.find(std::string(key));
        ASSERT_NE(byId.end(), it) << key;
        // Compares the whole set, so an additional "{1}" fails as well as a missing "{0}". The
        // other languages are tied to English by the test above.
        EXPECT_EQ(std::set<std::string>{"{0}"}, Placeholders(it->second.en)) << key;
    }
}
