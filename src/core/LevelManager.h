#pragma once
// The packaged levels as a whole: how many normal levels exist, loading any level file by
// number, and two checks that report malformed level files in the log.
#include <optional>
#include <string>
#include <vector>

#include "core/PackagedDataError.h"
#include "core/Records.h"
#include "engine/BrioSingleton.h"

namespace flasko {

// A level file that deciphers and parses but holds a board the game refuses (no tubes, a colour
// it does not have, more layers than room).
class RefusedLevelError : public PackagedDataError {
public:
    using PackagedDataError::PackagedDataError;
};

class LevelManager : public BrioSingleton<LevelManager> {
public:
    // Reads "Level/Level_Count". Throws PackagedDataError when it is missing, not a count or 0.
    void Init();
    int TotalLevelCount() const { return _totalLevelCount; }

    // The deciphered JSON of a level; the empty text when the level has no file.
    // Throws PackagedDataError (naming the resource) for text that does not decipher.
    std::string GetDataJsonStr(LevelType levelType, int levelIndex) const;
    // None for a number beyond the count (or negative); PackagedDataError for a file that is
    // missing below the count, does not parse or holds an impossible board.
    std::optional<LevelData> GetLevelData(int levelIndex) const;
    std::optional<ExtraLevelData> GetExtraLevelData(int levelIndex) const;

    // Every colour of every normal level must occur 0 or 4 times; logs "Error Level:{0}" (tag
    // "LevelCheck") once per bad level (a refused board is bad too) and answers true when none
    // was bad. A file missing inside the range throws PackagedDataError.
    bool CheckLevel() const;
    // Logs "Error Level:{0}" (tag "CheckLevelHaveCompleteTube") for every level that has a tube
    // starting with four layers of one colour, and answers those level numbers (1-based).
    std::vector<int> CheckLevelHaveCompleteTube() const;

private:
    friend class BrioSingleton<LevelManager>;
    LevelManager() = default;

    // A level of the range for the checks: none when its board is refused (the check reports
    // it); a missing or undecipherable file throws.
    std::optional<LevelData> CheckedLevel(int levelIndex) const;

    int _totalLevelCount = 0;
    mutable std::string _fileText;  // the file being read, its storage kept for the next one
};

}  // namespace flasko
