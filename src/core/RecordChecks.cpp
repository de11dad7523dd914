/*
 * Tests finished records against the board limits and throws at the first broken rule, changing
 * nothing in the record. The Check overloads build on each other: a saved game checks its level, a
 * level checks its tubes, and the helpers in between end in Refuse. Order matters in several
 * places, because later steps index or dereference what earlier ones have proved valid.
 */
#include "core/RecordChecks.h"

#include <string>
#include <vector>

namespace flasko {

namespace {

// Refusals in the helpers and overloads go through here, so they share one exception type. Because
// it never returns, the code after a failed test can rely on the tested condition.
[[noreturn]] void Refuse(const std::string& problem) {
    throw RecordError(problem);
}

// Zero is refused too, so a caller whose lists may hold empty cells has to skip them first, as
// CheckBoard does.
void CheckColour(int colour, const std::string& where) {
    if (colour < 1 || colour > kMaxColour)
        Refuse(where + " holds colour " + std::to_string(colour) + " (colours are 1 to " +
               std::to_string(kMaxColour) + ")");
}

// Unlike a layer colour, a mark may be 0, which PourRules treats as no restriction or no lock; the
// accepted range is 0 to 12.
void CheckMark(int value, const char* name, const std::string& where) {
    if (value < 0 || value > kMaxColour) Refuse(where + " has " + name + " " + std::to_string(value));
}

void CheckLayers(const std::vector<int>& contain, int room, const std::string& where) {
    // The size is made signed before the comparison, so a negative room would not turn into a huge
    // unsigned number.
    if (static_cast<long long>(contain.size()) > room)
        Refuse(where + " holds " + std::to_string(contain.size()) + " layers in room for " +
               std::to_string(room));
    for (int colour : contain)
        CheckColour(colour, where);
}

// Board lists of level files: a tube per inner list, zeros for empty cells.
void CheckBoard(const Board& board, const char* name) {
    if (board.empty()) Refuse(std::string(name) + " has no tubes");
    if (board.size() > static_cast<size_t>(kMaxTubes))
        Refuse(std::string(name) + " has " + std::to_string(board.size()) + " tubes (at most " +
               std::to_string(kMaxTubes) + ")");
    for (size_t i = 0; i < board.size(); ++i) {
        // Zeros are empty cells wherever they stand; the layers must fit a normal tube.
        const std::string where = std::string(name) + " tube " + std::to_string(i);
        int layers = 0;
        for (int colour : board[i]) {
            if (colour == 0) continue;
            CheckColour(colour, where);
            ++layers;
        }
        // Only filled cells count: {1, 0, 1, 2, 0, 2} has six entries but four layers and passes.
        if (layers > kNormalTubeLength)
            Refuse(where + " holds " + std::to_string(layers) + " layers (a level tube has room for " +
                   std::to_string(kNormalTubeLength) + ")");
    }
}

// Takes a plain int because the saved game stores its type that way; -1 passes only where the
// caller allows an unset type.
void CheckLevelType(int type, bool unsetAllowed) {
    if (type == 0 || type == 1 || (unsetAllowed && type == -1)) return;
    Refuse("level type " + std::to_string(type) + " is neither normal (0) nor special (1)");
}

// Proves that the indices are exactly 0 to n-1, each used once, so they can serve as positions on
// the board. With three tubes, 0, 1, 3 fails because 3 is outside, and 0, 1, 1 fails on the
// repeat.
void CheckTubeIndices(const std::vector<const TubeData*>& tubes) {
    if (tubes.empty()) Refuse("the level has no tubes");
    if (tubes.size() > static_cast<size_t>(kMaxTubes))
        Refuse("the level has " + std::to_string(tubes.size()) + " tubes (at most " +
               std::to_string(kMaxTubes) + ")");
    std::vector<bool> seen(tubes.size(), false);
    for (const TubeData* tube : tubes) {
        // Must come before the lookup in seen: it refuses negative indices, which the cast to
        // size_t would turn into huge positions.
        Check(*tube);
        if (tube->Index >= static_cast<int>(tubes.size()))
            Refuse("tube index " + std::to_string(tube->Index) + " is outside a board of " +
                   std::to_string(tubes.size()) + " tubes");
        if (seen[static_cast<size_t>(tube->Index)])
            Refuse("two tubes have the index " + std::to_string(tube->Index));
        seen[static_cast<size_t>(tube->Index)] = true;
    }
}

// Gathers both rows, top first. The pointers are borrowed from the record and stay valid only
// while its lists keep those tubes. Null tubes are refused here because the index check
// dereferences each pointer.
std::vector<const TubeData*> TubesOf(const GameLevelData& v) {
    std::vector<const TubeData*> tubes;
    for (const auto* list : {&v.LevelContainTop, &v.LevelContainBottom})
        for (const TubeDataPtr& tube : *list) {
            if (!tube) Refuse("the level has a null tube");
            tubes.push_back(tube.get());
        }
    return tubes;
}

void CheckIndexIn(int index, size_t tubes, const char* name) {
    if (index < 0 || index >= static_cast<int>(tubes))
        Refuse(std::string(name) + " " + std::to_string(index) + " is not a tube of the board");
}

void CheckCount(int value, const char* name) {
    if (value < 0) Refuse(std::string(name) + " is negative");
}

}  // namespace

void Check(const TubeData& v) {
    const std::string where = "tube " + std::to_string(v.Index);
    if (v.Index < 0) Refuse("tube index " + std::to_string(v.Index) + " is negative");
    if (v.Length < kMinTubeLength || v.Length > kMaxTubeLength)
        Refuse(where + " has length " + std::to_string(v.Length) + " (tubes hold " +
               std::to_string(kMinTubeLength) + " to " + std::to_string(kMaxTubeLength) + ")");
    // Length has been checked by now, so the room given to CheckLayers is 3 to 5; four layers in a
    // tube of length 3 are refused.
    CheckLayers(v.Contain, v.Length, where);
    if (v.ReversalTurn < 0) Refuse(where + " has a negative reversal turn");
    CheckMark(v.LockType, "lock type", where);
    CheckMark(v.KeyType, "key type", where);
    CheckMark(v.CompleteType, "complete type", where);
    CheckMark(v.InType, "in type", where);
}

void Check(const LevelData& v) {
    CheckLevelType(static_cast<int>(v.LevelType), false);
    CheckBoard(v.LevelContain, "LevelContain");
}

void Check(const ExtraLevelData& v) {
    // Both rows go into one list because they share one index range: five tubes above and four
    // below must use 0 to 8 once each.
    std::vector<const TubeData*> tubes;
    for (const auto* list : {&v.LevelContainTop, &v.LevelContainBottom})
        for (const TubeData& tube : *list)
            tubes.push_back(&tube);
    CheckTubeIndices(tubes);
}

void Check(const GameLevelData& v) {
    CheckLevelType(static_cast<int>(v.LevelType), false);
    CheckTubeIndices(TubesOf(v));
}

// An entry does not know its board, so only the lower bound of the indices is tested here; the
// saved-game check adds the upper bound.
void Check(const UndoState& v) {
    if (v.fromTubeIndex < 0 || v.toTubeIndex < 0) Refuse("an undo entry names a negative tube index");
    if (v.fromTubeIndex == v.toTubeIndex) Refuse("an undo entry pours a tube into itself");
    // The entry does not store the tube's Length either, so the longest tube, 5, is the limit.
    CheckLayers(v.fromContain, kMaxTubeLength, "an undo entry's pouring tube");
    CheckLayers(v.toContain, kMaxTubeLength, "an undo entry's receiving tube");
    for (int index : v.reversedTubeIndexList)
        if (index < 0) Refuse("an undo entry names a negative reversed tube");
    CheckMark(v.unlockIndex, "unlock index", "an undo entry");
}

void Check(const GameProcData& v) {
    CheckCount(v.LevelIndex, "LevelIndex");
    CheckLevelType(v.LevelType, true);
    CheckBoard(v.BaseLevelList, "BaseLevelList");
    // Has to precede the next two lines, which dereference the pointer.
    if (!v.GameLevelData) Refuse("the saved game has no level");
    // The list is needed only for its size, the limit for the tube indices stored elsewhere in the
    // save.
    const auto tubes = TubesOf(*v.GameLevelData);
    Check(*v.GameLevelData);
    for (const UndoState& undo : v.History) {
        Check(undo);
        CheckIndexIn(undo.fromTubeIndex, tubes.size(), "an undo entry's pouring tube");
        CheckIndexIn(undo.toTubeIndex, tubes.size(), "an undo entry's receiving tube");
        for (int index : undo.reversedTubeIndexList)
            CheckIndexIn(index, tubes.size(), "an undo entry's reversed tube");
    }
    // Fewer entries than tubes are accepted; only a surplus is refused.
    if (v.MysteryBalls.size() > tubes.size())
        Refuse("MysteryBalls has more entries than the board has tubes");
    // The limit is the longest tube, not the layers this tube holds now, so a count may pass here
    // and still exceed what the tube can hide; MysteryHiddenAfterUndo clamps that case.
    for (int hidden : v.MysteryBalls)
        if (hidden < 0 || hidden > kMaxTubeLength) Refuse("MysteryBalls holds " + std::to_string(hidden));
    for (int index : v.KeyLists)
        CheckIndexIn(index, tubes.size(), "KeyLists entry");
    for (int index : v.LockLists)
        CheckIndexIn(index, tubes.size(), "LockLists entry");
    CheckCount(v.UndoCount, "UndoCount");
    CheckCount(v.ViewTenSteps, "ViewTenSteps");
    CheckCount(v.ViewAllSteps, "ViewAllSteps");
    CheckCount(v.AddTubeCount, "AddTubeCount");
}

}  // namespace flasko
