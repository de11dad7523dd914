#pragma once
// Where the packaged levels live and how their resources are named. The configuration
// (GameConfig) exposes the same values; they are kept here because the level store needs them.
#include <string>
#include <string_view>

#include "core/Records.h"

namespace flasko {

class LevelFiles {
public:
    static constexpr std::string_view LevelFolder = "Level";
    static constexpr std::string_view ExLevelFolder = "ExLevel";
    static constexpr std::string_view LevelFile = "Level_{0:00000}";
    static constexpr std::string_view ExLevelFile = "ExLevel_{0:00000}";
    static constexpr std::string_view LevelCountFile = "Level_Count";
    static constexpr std::string_view SpecialLevelCountFile = "SpecialCount";

    // "Level_00007" / "ExLevel_00007": at least five digits, more when the number needs them.
    static std::string LevelName(LevelType type, int levelIndex);
    // "Level/Level_00007".
    static std::string LevelPath(LevelType type, int levelIndex);

    // A count resource as a non-negative decimal integer (surrounding white space allowed).
    // Throws PackagedDataError when it is missing or holds anything else.
    static int ReadCount(std::string_view folder, std::string_view name);
    // The same rule on a text already loaded; `resource` names it in the error.
    static int ParseCount(std::string_view text, const std::string& resource);
};

}  // namespace flasko
