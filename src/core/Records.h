#pragma once
// The plain records that describe a board, a level file, the level in play, an undo entry
// and the saved game. JSON: fields by their declared names and order, enumerations as numbers;
// members missing from a text keep their defaults, unknown members are ignored.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace flasko {

enum class LevelType : int { Normal = 0, Special = 1 };

using Contain = std::vector<int>;
using Board = std::vector<std::vector<int>>;  // tubes bottom first, zeros for empty cells

struct TubeData {
    int Index = 0;
    std::vector<int> Contain;
    int Length = 4;
    std::vector<int> LightBallIndexList;
    int ReversalTurn = 0;
    bool HasUnmoveableCover = false;
    bool CanMoveFromDownSide = false;
    int LockType = 0;
    int KeyType = 0;
    int CompleteType = 0;
    int InType = 0;

    bool operator==(const TubeData&) const = default;
};
using TubeDataPtr = std::shared_ptr<TubeData>;

// Orders by Index; never answers "equal" (−1 when a is smaller, 1 otherwise).
int TubeDataComparer(const TubeData& a, const TubeData& b);

struct LevelData {
    std::string Id;
    int LevelIndex = 0;
    flasko::LevelType LevelType = LevelType::Normal;
    std::vector<std::vector<int>> LevelContain;

    bool operator==(const LevelData&) const = default;
};

struct ExtraLevelData {
    std::string Id;
    int LevelIndex = 0;
    std::vector<TubeData> LevelContainTop;
    std::vector<TubeData> LevelContainBottom;
    bool IsLightBallLevel = false;
    bool MysteryLevel = false;

    bool operator==(const ExtraLevelData&) const = default;
};

// The level in play. Its tube records are the live ones: views hold the same objects.
struct GameLevelData {
    int LevelIndex = 0;
    flasko::LevelType LevelType = LevelType::Normal;
    std::vector<TubeDataPtr> LevelContainTop;
    std::vector<TubeDataPtr> LevelContainBottom;
    bool IsLightBallLevel = false;
    bool MysteryLevel = false;

    // Deep copy: new tube records with the same values.
    GameLevelData Clone() const;
    bool SameValues(const GameLevelData& other) const;
};
using GameLevelDataPtr = std::shared_ptr<GameLevelData>;

struct UndoState {
    int fromTubeIndex = 0;
    int toTubeIndex = 0;
    std::vector<int> fromContain;
    std::vector<int> toContain;
    std::vector<int> reversedTubeIndexList;
    int unlockIndex = 0;

    UndoState() = default;
    // Copies both contents, so later changes to the tubes do not reach the entry.
    UndoState(const TubeData& fromTube, const TubeData& toTube);
    bool operator==(const UndoState&) const = default;
};

struct GameProcData {
    int LevelIndex = 0;
    int LevelType = -1;
    std::vector<std::vector<int>> BaseLevelList;
    std::vector<UndoState> History;
    std::vector<int> MysteryBalls;
    std::vector<int> KeyLists;
    std::vector<int> LockLists;
    int UndoCount = 0;
    int ViewTenSteps = 0;
    int ViewAllSteps = 0;
    int AddTubeCount = 0;
    GameLevelDataPtr GameLevelData;  // none until set
};

struct LevelDataInfo {
    int Id = 0;
    bool ExtraTubeUsed = false;
    bool operator==(const LevelDataInfo&) const = default;
};
struct SpecialLevelDataInfo {
    int Id = 0;
    bool ExtraTubeUsed = false;
    bool operator==(const SpecialLevelDataInfo&) const = default;
};

// JSON text in declaration order. Parsing throws std::runtime_error on malformed text.
std::string ToJson(const TubeData& v);
std::string ToJson(const LevelData& v);
std::string ToJson(const ExtraLevelData& v);
std::string ToJson(const GameLevelData& v);
std::string ToJson(const UndoState& v);
std::string ToJson(const GameProcData& v);

template <class T>
T FromJson(const std::string& text);
template <> TubeData FromJson<TubeData>(const std::string& text);
template <> LevelData FromJson<LevelData>(const std::string& text);
template <> ExtraLevelData FromJson<ExtraLevelData>(const std::string& text);
template <> GameLevelData FromJson<GameLevelData>(const std::string& text);
template <> UndoState FromJson<UndoState>(const std::string& text);
template <> GameProcData FromJson<GameProcData>(const std::string& text);

}  // namespace flasko
