#pragma once
// Level files on disk: names, enciphered records, count files.
#include <filesystem>
#include <string>

#include "core/Records.h"

namespace flasko {

class LevelFolder {
public:
    // The game's names (LevelFiles): "Level_00007", "Level_123456", "ExLevel_00007".
    static std::string LevelName(int levelIndex);
    static std::string ExLevelName(int levelIndex);

    // Exact bytes; throws std::runtime_error naming the file when it cannot be read or written.
    static std::string ReadFile(const std::filesystem::path& path);
    static void WriteFile(const std::filesystem::path& path, const std::string& text);

    // A count file: a decimal integer (surrounding whitespace allowed); throws PackagedDataError
    // (a std::runtime_error) naming the file when it is not one.
    static int ReadCount(const std::filesystem::path& path);

    // Deciphers and parses; throws std::runtime_error naming the file on any fault.
    static LevelData ReadLevel(const std::filesystem::path& path);
    static ExtraLevelData ReadExLevel(const std::filesystem::path& path);
    static std::string Encipher(const LevelData& level);
    static std::string Encipher(const ExtraLevelData& level);
};

}  // namespace flasko
