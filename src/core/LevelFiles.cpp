/*
 * Builds the resource names of level files and reads the count resources. LevelPath joins a folder
 * to LevelName, and ReadCount loads a text and hands it to ParseCount, so both refuse a bad count
 * by the same rule.
 */
#include "core/LevelFiles.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "core/PackagedDataError.h"
#include "engine/Resources.h"
#include "engine/TextFormat.h"

namespace flasko {

std::string LevelFiles::LevelName(LevelType type, int levelIndex) {
    // A minus sign would upset the zero padding below, so negative numbers go through the pattern.
    if (levelIndex < 0) return Format(type == LevelType::Special ? ExLevelFile : LevelFile, levelIndex);
    // The same text as the pattern gives, without parsing it for each of thousands of files.
    std::string name(type == LevelType::Special ? "ExLevel_" : "Level_");
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, levelIndex).ptr;
    // 7 gets four zeros; 123456 has six digits and gives -1, which max turns into 0 before the
    // cast could make it a huge count.
    name.append(static_cast<size_t>(std::max<std::ptrdiff_t>(0, 5 - (end - digits))), '0');
    name.append(digits, end);
    return name;
}

std::string LevelFiles::LevelPath(LevelType type, int levelIndex) {
    std::string path(type == LevelType::Special ? ExLevelFolder : LevelFolder);
    path += '/';
    path += LevelName(type, levelIndex);
    return path;
}

int LevelFiles::ReadCount(std::string_view folder, std::string_view name) {
    std::string resource(folder);
    resource += '/';
    resource += name;
    if (!Resources::HasText(resource)) throw PackagedDataError(resource, "count resource is missing");
    return ParseCount(Resources::LoadText(resource), resource);
}

int LevelFiles::ParseCount(std::string_view text, const std::string& resource) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    if (text.empty()) throw PackagedDataError(resource, "count resource is empty");
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            throw PackagedDataError(
                resource, "count is not a non-negative decimal integer: \"" + std::string(text) + "\"");
        value = value * 10 + (c - '0');
        // Testing after every digit keeps value within int before the next multiplication, so a
        // long run of digits cannot overflow long long.
        if (value > std::numeric_limits<int>::max()) throw PackagedDataError(resource, "count is too large");
    }
    return static_cast<int>(value);
}

}  // namespace flasko
