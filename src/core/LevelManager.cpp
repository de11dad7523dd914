#include "core/LevelManager.h"

#include <array>

#include "core/LevelFiles.h"
#include "core/PackagedDataError.h"
#include "core/Util.h"
#include "engine/BrioLog.h"
#include "engine/Resources.h"

namespace flasko {

namespace {

constexpr int kCheckedColourSlots = 13;  // the packaged levels use colours 1 to 12

template <class Record>
std::optional<Record> ParseLevel(const std::string& json, LevelType type, int levelIndex) {
    if (json.empty()) return std::nullopt;
    try {
        return FromJson<Record>(json);
    } catch (const std::exception& e) {
        throw PackagedDataError(LevelFiles::LevelPath(type, levelIndex), e.what());
    }
}

}  // namespace

void LevelManager::Init() {
    _totalLevelCount = LevelFiles::ReadCount(LevelFiles::LevelFolder, LevelFiles::LevelCountFile);
}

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
    return ParseLevel<LevelData>(GetDataJsonStr(LevelType::Normal, levelIndex), LevelType::Normal,
                                 levelIndex);
}

std::optional<ExtraLevelData> LevelManager::GetExtraLevelData(int levelIndex) const {
    return ParseLevel<ExtraLevelData>(GetDataJsonStr(LevelType::Special, levelIndex), LevelType::Special,
                                      levelIndex);
}

LevelData LevelManager::RequireLevel(int levelIndex) const {
    auto level = GetLevelData(levelIndex);
    if (!level)
        throw PackagedDataError(LevelFiles::LevelPath(LevelType::Normal, levelIndex),
                                "level file is missing");
    return std::move(*level);
}

bool LevelManager::CheckLevel() const {
    int errors = 0;
    for (int n = 0; n < _totalLevelCount; ++n) {
        const LevelData level = RequireLevel(n);
        std::array<int, kCheckedColourSlots> counts{};
        bool bad = false;
        for (const auto& tube : level.LevelContain) {
            for (int colour : tube) {
                if (colour < 0 || colour >= kCheckedColourSlots) {
                    bad = true;  // a colour the game does not have is an error of the file
                } else {
                    ++counts[static_cast<size_t>(colour)];
                }
            }
        }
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
        const LevelData level = RequireLevel(n);
        for (const auto& tube : level.LevelContain) {
            if (tube.empty() || tube.front() == 0) continue;
            int same = 0;
            for (int colour : tube)
                if (colour == tube.front()) ++same;
            if (same == 4) {
                BrioLog::Log(*this, "CheckLevelHaveCompleteTube", "Error Level:{0}", n + 1);
                found.push_back(n + 1);
                break;
            }
        }
    }
    return found;
}

}  // namespace flasko
