/*
 * Loads levels from packaged files: GetDataJsonStr reads and decrypts the text, ParseLevel turns
 * it into a record, and the two getters add their own rules on missing files. Init sets the level
 * count that GetLevelData and both checks rely on, so it has to run before them. The checks load
 * the levels below the count one by one, with CheckedLevel turning a refused record into none.
 * Level numbers start at 0 in the calls and at 1 in the logs and in the returned list.
 */
#include "core/LevelManager.h"

#include <array>

#include "core/LevelFiles.h"
#include "core/PackagedDataError.h"
#include "core/RecordChecks.h"
#include "core/Util.h"
#include "engine/BrioLog.h"
#include "engine/Resources.h"

namespace flasko {

namespace {

constexpr int kCheckedColourSlots = 13;  // the packaged levels use colours 1 to 12

template <class Record>
std::optional<Record> ParseLevel(const std::string& json, LevelType type, int levelIndex) {
    // Empty text is how GetDataJsonStr reports a missing file.
    if (json.empty()) return std::nullopt;
    try {
        return FromJson<Record>(json);
    } catch (const RecordError& e) {
        // Kept apart from other failures because CheckedLevel catches RefusedLevelError and lets a
        // check go on to the next level.
        throw RefusedLevelError(LevelFiles::LevelPath(type, levelIndex), e.what());
    } catch (const std::exception& e) {
        throw PackagedDataError(LevelFiles::LevelPath(type, levelIndex), e.what());
    }
}

}  // namespace

void LevelManager::Init() {
    const int count = LevelFiles::ReadCount(LevelFiles::LevelFolder, LevelFiles::LevelCountFile);
    // No level to play would leave an empty board that can never be won.
    if (count < 1)
        throw PackagedDataError(
            std::string(LevelFiles::LevelFolder) + "/" + std::string(LevelFiles::LevelCountFile),
            "the game has no levels");
    // Stored last, so a throw above leaves the previous count in place.
    _totalLevelCount = count;
}

// _fileText is a buffer that belongs to the manager and is overwritten by each read, so two
// threads must not load through the same manager at once.
std::string LevelManager::GetDataJsonStr(LevelType levelType, int levelIndex) const {
    const std::string path = LevelFiles::LevelPath(levelType, levelIndex);
    // Read directly: a missing file is found by the open itself, with no look beforehand.
    if (!Resources::ReadTextInto(path, _fileText)) return {};
    try {
        return Util::Decrypt(_fileText);
    } catch (const CipherError& e) {
        throw PackagedDataError(path, e.what());
    }
}

std::optional<LevelData> LevelManager::GetLevelData(int levelIndex) const {
    if (levelIndex < 0) return std::nullopt;
    auto level =
        ParseLevel<LevelData>(GetDataJsonStr(LevelType::Normal, levelIndex), LevelType::Normal, levelIndex);
    // Below the count every number has a file: a missing one is a defective package.
    if (!level && levelIndex < _totalLevelCount)
        throw PackagedDataError(LevelFiles::LevelPath(LevelType::Normal, levelIndex),
                                "level file is missing");
    return level;
}

// No count is consulted here, so a missing file gives none at any number.
std::optional<ExtraLevelData> LevelManager::GetExtraLevelData(int levelIndex) const {
    if (levelIndex < 0) return std::nullopt;
    return ParseLevel<ExtraLevelData>(GetDataJsonStr(LevelType::Special, levelIndex), LevelType::Special,
                                      levelIndex);
}

std::optional<LevelData> LevelManager::CheckedLevel(int levelIndex) const {
    try {
        return GetLevelData(levelIndex);  // never none below the count
    } catch (const RefusedLevelError&) {
        return std::nullopt;
    }
}

bool LevelManager::CheckLevel() const {
    int errors = 0;
    for (int n = 0; n < _totalLevelCount; ++n) {
        std::optional<LevelData> level = CheckedLevel(n);
        if (!level) {
            BrioLog::Log(*this, "LevelCheck", "Error Level:{0}", n + 1);
            ++errors;
            continue;
        }
        std::array<int, kCheckedColourSlots> counts{};
        bool bad = false;
        for (const auto& tube : level->LevelContain) {
            for (int colour : tube) {
                if (colour < 0 || colour >= kCheckedColourSlots) {
                    bad = true;  // a colour the game does not have is an error of the file
                } else {
                    ++counts[static_cast<size_t>(colour)];
                }
            }
        }
        // Slot 0 holds the empty cells and is left out. A colour found 5 times fails, and so does
        // one found 8 times.
        for (size_t c = 1; !bad && c < counts.size(); ++c)
            if (counts[c] != 0 && counts[c] != 4) bad = true;
        if (bad) {
            BrioLog::Log(*this, "LevelCheck", "Error Level:{0}", n + 1);
            ++errors;
        }
    }
    return errors == 0;
}

std::vector<int> LevelManager::CheckLevelHaveCompleteTube() const {
    std::vector<int> found;
    for (int n = 0; n < _totalLevelCount; ++n) {
        std::optional<LevelData> level = CheckedLevel(n);
        if (!level) {
            BrioLog::Log(*this, "CheckLevelHaveCompleteTube", "Error Level:{0}", n + 1);
            found.push_back(n + 1);
            continue;
        }
        for (const auto& tube : level->LevelContain) {
            if (tube.empty() || tube.front() == 0) continue;
            // The whole tube is compared with its bottom cell: [2,2,2,2] gives 4 and is reported,
            // [2,2,2,0] gives 3 and is not.
            int same = 0;
            for (int colour : tube)
                if (colour == tube.front()) ++same;
            if (same == 4) {
                BrioLog::Log(*this, "CheckLevelHaveCompleteTube", "Error Level:{0}", n + 1);
                found.push_back(n + 1);
                // One complete tube is enough; leaving here lists the level once.
                break;
            }
        }
    }
    return found;
}

}  // namespace flasko
