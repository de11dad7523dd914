/*
 * Parses a text table whose lines end in "\r\n" and whose cells are separated by "|". Load fetches
 * the packaged text and hands it to Parse, which drops the header lines, skips blank and comment
 * lines, and copies the first nine cells of each remaining line into a row. A short line or a
 * repeated id stops the whole load, so a caller never gets part of a table.
 */
#include "profile/LanguageTemplateLoader.h"

#include <stdexcept>
#include <string>
#include <unordered_set>

#include "engine/Resources.h"

namespace flasko {

namespace {

constexpr size_t kHeaderLines = 3;
constexpr size_t kColumns = 9;

// The parts are views into text, which must outlive them. A text without the separator comes back
// as one part, and an empty text as one empty part. The separator must not be empty, or the search
// would never advance.
std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    parts.push_back(text.substr(start));
    return parts;
}

// A line that starts with "|" has an empty id cell, so it cannot be looked up and counts as a
// comment.
bool IsSkipped(std::string_view line) {
    return line.empty() || line == "\r" || line.starts_with("|") || line.starts_with("//") ||
           line.starts_with("##");
}

}  // namespace

std::vector<LanguageTemplate> LanguageTemplateLoader::Load() {
    if (!Resources::HasText(ResourcePath)) {
        throw std::runtime_error("missing packaged table " + std::string(ResourcePath));
    }
    return Parse(Resources::LoadText(ResourcePath));
}

std::vector<LanguageTemplate> LanguageTemplateLoader::Parse(std::string_view text) {
    // Every table ends with one extra line break; its last character is not part of any row.
    if (!text.empty()) text.remove_suffix(1);
    // A table ending in "\r\n\r\n" has just lost its last "\n", so the final piece is a lone "\r",
    // which IsSkipped drops.
    const std::vector<std::string_view> lines = Split(text, "\r\n");
    std::vector<LanguageTemplate> rows;
    if (lines.size() <= kHeaderLines) return rows;

    std::unordered_set<std::string> ids;
    for (size_t i = kHeaderLines; i < lines.size(); ++i) {
        if (IsSkipped(lines[i])) continue;
        const std::vector<std::string_view> cells = Split(lines[i], "|");
        if (cells.size() < kColumns) {
            // i counts from 0 and includes the header, so i + 1 is the line number an editor
            // shows.
            throw std::runtime_error("LanguageTemplate line " + std::to_string(i + 1) + " has " +
                                     std::to_string(cells.size()) + " columns, expected " +
                                     std::to_string(kColumns));
        }
        // Cells are assigned by position: the column order of the table has to match the member
        // order of LanguageTemplate. Cells after the ninth are ignored.
        LanguageTemplate row{std::string(cells[0]), std::string(cells[1]), std::string(cells[2]),
                             std::string(cells[3]), std::string(cells[4]), std::string(cells[5]),
                             std::string(cells[6]), std::string(cells[7]), std::string(cells[8])};
        if (!ids.insert(row.id).second) {
            throw std::runtime_error("LanguageTemplate line " + std::to_string(i + 1) + " repeats the id " +
                                     row.id);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace flasko
