/*
 * Turns the packaged text tables into typed rows and holds the result for lookups. Init runs
 * LoadTable for each table, which fetches the text resource and hands it to ParseTable; that
 * splits it into lines, wraps each data line in a Columns and lets the Read overload for the row
 * type build the row and its key. A defect at any stage surfaces as a PackagedDataError that
 * travels up through Init before any member table is replaced. Rows own their strings, while the
 * parsing helpers work on views into the loaded text.
 */
#include "profile/TemplateManager.h"

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "core/PackagedDataError.h"
#include "engine/Numbers.h"
#include "engine/Resources.h"

namespace flasko {

namespace {

constexpr size_t kHeaderLines = 3;  // column names, column types, notes

// Counts '\r' as space, so a number or flag cell that ends in a leftover carriage return still
// parses: "12\r" reads as 12.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Leaves out untouched on failure. The flasko:: qualifier is needed: inside this unnamed namespace
// the plain name finds only this two-argument helper, not the one-argument parser it relies on.
bool ParseInt(std::string_view text, int& out) {
    const std::optional<int> v = flasko::ParseInt(Trim(text));
    if (v) out = *v;
    return v.has_value();
}

bool ParseFloat(std::string_view text, float& out) {
    // Number text is culture-invariant: '.' as the decimal point whatever the system locale.
    const std::optional<float> v = flasko::ParseFloat(Trim(text));
    if (v) out = *v;
    return v.has_value();
}

// Accepts true and false in any letter case, with surrounding space; anything else, "1" and an
// empty cell included, returns false and leaves out as it was.
bool ParseBool(std::string_view text, bool& out) {
    text = Trim(text);
    // Only the cell's side is lowered, so word must be given in lower case.
    auto equalsNoCase = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
        return true;
    };
    // The comma operator stores the parsed value in out first, then returns true for "parsed"; the
    // next line likewise returns true while storing false.
    if (equalsNoCase("true")) return out = true, true;
    if (equalsNoCase("false")) return out = false, true;
    return false;
}

// The columns of one data line, read by position with the table's types.
class Columns {
public:
    Columns(std::string_view resource, size_t lineNumber, std::string_view line)
        : _resource(resource), _lineNumber(lineNumber) {
        size_t start = 0;
        // Runs one step past the end so that the last cell, which has no '|' after it, is closed
        // too. Empty cells are kept to hold the positions: "7||x" gives "7", "" and "x".
        for (size_t i = 0; i <= line.size(); ++i) {
            if (i == line.size() || line[i] == '|') {
                _cells.push_back(line.substr(start, i - start));
                start = i + 1;
            }
        }
    }

    // Text is returned exactly as stored, without trimming, unlike the number and flag readers;
    // spaces around a text id therefore become part of its key.
    std::string Text(size_t column, std::string_view name) const { return std::string(Cell(column, name)); }

    int Int(size_t column, std::string_view name) const {
        int v = 0;
        if (!ParseInt(Cell(column, name), v)) Fail(column, name, "is not an integer");
        return v;
    }

    float Float(size_t column, std::string_view name) const {
        float v = 0;
        if (!ParseFloat(Cell(column, name), v)) Fail(column, name, "is not a number");
        return v;
    }

    bool Bool(size_t column, std::string_view name) const {
        bool v = false;
        if (!ParseBool(Cell(column, name), v)) Fail(column, name, "is not true or false");
        return v;
    }

    // A blank cell is an empty list, not an error. Otherwise each comma-separated piece is trimmed
    // and parsed, so "5, 7" gives 5 and 7, and one bad piece rejects the whole cell.
    std::vector<int> IntList(size_t column, std::string_view name) const {
        std::vector<int> list;
        const std::string_view cell = Cell(column, name);
        if (Trim(cell).empty()) return list;
        size_t start = 0;
        for (size_t i = 0; i <= cell.size(); ++i) {
            if (i == cell.size() || cell[i] == ',') {
                int v = 0;
                if (!ParseInt(cell.substr(start, i - start), v))
                    Fail(column, name, "is not a list of integers");
                list.push_back(v);
                start = i + 1;
            }
        }
        return list;
    }

    [[noreturn]] void Error(const std::string& problem) const {
        throw PackagedDataError(std::string(_resource),
                                "line " + std::to_string(_lineNumber) + ": " + problem);
    }

private:
    // Every reader goes through this bounds check, so a short line is reported with its cell count
    // and the column wanted. Surplus cells at the end of a line are never looked at.
    std::string_view Cell(size_t column, std::string_view name) const {
        if (column >= _cells.size())
            Error("has " + std::to_string(_cells.size()) + " columns, column " + std::to_string(column) +
                  " (" + std::string(name) + ") is missing");
        return _cells[column];
    }

    // Indexes the cells directly, so call it only after Cell has accepted the same column.
    [[noreturn]] void Fail(size_t column, std::string_view name, const char* problem) const {
        Error("column " + std::to_string(column) + " (" + std::string(name) + ") " + problem + ": \"" +
              std::string(_cells[column]) + "\"");
    }

    // The resource name and the cells are views, so a Columns must not outlive the table text or
    // the name it was built from. ParseTable keeps one for a single line only.
    std::string_view _resource;
    size_t _lineNumber;
    std::vector<std::string_view> _cells;
};

// One reader per table: the row from its columns, and the row's dictionary key.
std::pair<std::string, AdanalyticTemplate> Read(const Columns& c, const AdanalyticTemplate*) {
    // The braces fill the fields in declaration order, so the column numbers here and the field
    // order in the struct must change together. Braced initialisers run left to right, so the
    // first defective column is the one reported.
    AdanalyticTemplate r{c.Text(0, "id"), c.Text(1, "iOSWord"), c.Text(2, "AndroidWord"),
                         c.Bool(3, "necessary"), c.Text(4, "note")};
    return {r.id, r};
}

std::pair<std::string, AnalyticTemplate> Read(const Columns& c, const AnalyticTemplate*) {
    AnalyticTemplate r{c.Text(0, "id"),       c.Text(1, "iOSWord"),   c.Text(2, "AndroidWord"),
                       c.Text(3, "param"),    c.Text(4, "paramType"), c.Text(5, "paramNote"),
                       c.Bool(6, "necessary")};
    return {r.id, r};
}

std::pair<std::string, AwardTemplate> Read(const Columns& c, const AwardTemplate*) {
    AwardTemplate r{c.Text(0, "id"),         c.Text(1, "name"),     c.Text(2, "note"),
                    c.Int(3, "itemType"),    c.Text(4, "itemIcon"), c.Int(5, "diamondPrice"),
                    c.Int(6, "unlockStage"), c.Text(7, "text")};
    return {r.id, r};
}

std::pair<std::string, BallTemplate> Read(const Columns& c, const BallTemplate*) {
    BallTemplate r{c.Int(0, "id"), c.Int(1, "index"), c.Int(2, "order")};
    // Integer ids are keyed by the parsed number, not the cell text: a cell " 7" is found under
    // "7", and a second row with "7" counts as a duplicate.
    return {std::to_string(r.id), r};
}

std::pair<std::string, IapTemplate> Read(const Columns& c, const IapTemplate*) {
    IapTemplate r;
    r.id = c.Int(0, "id");
    r.name = c.Text(1, "name");
    r.note = c.Text(2, "note");
    r.productId = c.Text(3, "productId");
    r.androidProductId = c.Text(4, "androidProductId");
    r.iosProductId = c.Text(5, "iosProductId");
    r.price = c.Float(6, "price");
    r.itemID = c.IntList(7, "itemID");
    r.itemNum = c.IntList(8, "itemNum");
    r.itemType = c.Text(9, "itemType");
    r.consumeType = c.Int(10, "consumeType");
    r.labelNum = c.Int(11, "labelNum");
    r.sort = c.Int(12, "sort");
    return {std::to_string(r.id), r};
}

std::pair<std::string, ItemTemplate> Read(const Columns& c, const ItemTemplate*) {
    ItemTemplate r{c.Int(0, "id"), c.Text(1, "name"), c.Text(2, "note"), c.Text(3, "icon"),
                   c.Text(4, "text")};
    return {std::to_string(r.id), r};
}

std::pair<std::string, LanguageTemplate> Read(const Columns& c, const LanguageTemplate*) {
    LanguageTemplate r{c.Text(0, "id"), c.Text(1, "en"), c.Text(2, "cn"), c.Text(3, "pt"), c.Text(4, "fr"),
                       c.Text(5, "de"), c.Text(6, "sp"), c.Text(7, "ru"), c.Text(8, "jp")};
    return {r.id, r};
}

std::pair<std::string, PlugTemplate> Read(const Columns& c, const PlugTemplate*) {
    PlugTemplate r{c.Text(0, "id"), c.Text(1, "name"), c.Int(2, "order"), c.Int(3, "unlockLevel"),
                   c.Bool(4, "isOutside")};
    return {r.id, r};
}

std::pair<std::string, TubeunlocklevelTemplate> Read(const Columns& c, const TubeunlocklevelTemplate*) {
    TubeunlocklevelTemplate r{c.Int(0, "id"), c.Int(1, "index"), c.Int(2, "unlockLevel")};
    return {std::to_string(r.id), r};
}

// A line starting with '|' has an empty first column and hence no id, so it is passed over instead
// of becoming a row with an empty key.
bool IsSkipped(std::string_view line) {
    return line.empty() || line == "\r" || line.starts_with("|") || line.starts_with("//") ||
           line.starts_with("##");
}

// Splits on the full CRLF pair only; a lone '\n' stays inside its line. The result has at least
// one element, since the remainder after the last break is added even when empty: "a\r\nb" gives
// "a" and "b", "" gives one empty line.
std::vector<std::string_view> SplitCrLf(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (true) {
        const size_t at = text.find("\r\n", start);
        if (at == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, at - start));
        start = at + 2;
    }
}

}  // namespace

template <class Row>
TemplateTable<Row> TemplateManager::ParseTable(std::string_view text, std::string_view resource) {
    TemplateTable<Row> table;
    // The files end with one extra line break; the loader drops its last character.
    if (!text.empty()) text.remove_suffix(1);
    // When the text ends in two line breaks, dropping the final '\n' leaves a last line of just
    // "\r", which IsSkipped ignores.
    const auto lines = SplitCrLf(text);
    // Fewer lines than the header (a file without CRLF breaks is one line) is a broken table,
    // not an empty one: the game would show raw text keys.
    if (lines.size() < kHeaderLines)
        throw PackagedDataError(std::string(resource),
                                "has " + std::to_string(lines.size()) + " lines; the header alone needs " +
                                    std::to_string(kHeaderLines) + " (CRLF line breaks)");
    // A table with exactly the header lines is valid and comes out empty.
    for (size_t i = kHeaderLines; i < lines.size(); ++i) {
        if (IsSkipped(lines[i])) continue;
        const Columns columns(resource, i + 1, lines[i]);
        // The null pointer is never dereferenced; its type alone selects the Read overload for
        // this row.
        auto [id, row] = Read(columns, static_cast<const Row*>(nullptr));
        // The id is passed as a copy, so it is still intact for the duplicate message.
        if (!table.Add(id, std::move(row))) columns.Error("duplicate id \"" + id + "\"");
    }
    return table;
}

template <class Row>
TemplateTable<Row> TemplateManager::LoadTable() {
    const std::string resource = "Template/" + std::string(TableName<Row>());
    if (!Resources::HasText(resource)) throw PackagedDataError(resource, "table resource is missing");
    return ParseTable<Row>(Resources::LoadText(resource), resource);
}

// The template bodies live in this file, so other files can link only to the instantiations listed
// here. A new row type needs a line below, a Read overload and a TableName branch.
#define FLASKO_TEMPLATE_TABLE(Row)                                                                    \
    template TemplateTable<Row> TemplateManager::ParseTable<Row>(std::string_view, std::string_view); \
    template TemplateTable<Row> TemplateManager::LoadTable<Row>();
FLASKO_TEMPLATE_TABLE(AdanalyticTemplate)
FLASKO_TEMPLATE_TABLE(AnalyticTemplate)
FLASKO_TEMPLATE_TABLE(AwardTemplate)
FLASKO_TEMPLATE_TABLE(BallTemplate)
FLASKO_TEMPLATE_TABLE(IapTemplate)
FLASKO_TEMPLATE_TABLE(ItemTemplate)
FLASKO_TEMPLATE_TABLE(LanguageTemplate)
FLASKO_TEMPLATE_TABLE(PlugTemplate)
FLASKO_TEMPLATE_TABLE(TubeunlocklevelTemplate)
#undef FLASKO_TEMPLATE_TABLE

void TemplateManager::Init() {
    // Load everything first, so a defective package leaves the previous tables in place.
    auto adanalytic = LoadTable<AdanalyticTemplate>();
    auto analytic = LoadTable<AnalyticTemplate>();
    auto award = LoadTable<AwardTemplate>();
    auto ball = LoadTable<BallTemplate>();
    auto iap = LoadTable<IapTemplate>();
    auto item = LoadTable<ItemTemplate>();
    auto language = LoadTable<LanguageTemplate>();
    auto plug = LoadTable<PlugTemplate>();
    auto tubeUnlockLevel = LoadTable<TubeunlocklevelTemplate>();
    // Nothing is assigned until all the loads have succeeded. After a repeated Init, row pointers
    // and references obtained earlier are no longer valid, because the old rows are released here.
    _adanalytic = std::move(adanalytic);
    _analytic = std::move(analytic);
    _award = std::move(award);
    _ball = std::move(ball);
    _iap = std::move(iap);
    _item = std::move(item);
    _language = std::move(language);
    _plug = std::move(plug);
    _tubeUnlockLevel = std::move(tubeUnlockLevel);
}

}  // namespace flasko
