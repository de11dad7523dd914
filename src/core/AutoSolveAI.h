#pragma once
// The hint solver: a depth-first search with backtracking over boards, with a move rule stricter
// than the game's, a move order that finishes nearly complete tubes first, cycle detection along
// the path, and an expansion budget after which it restarts from the next starting tube.
// It knows only colours; the special mechanics play no part in it.
//
// A board is a list of tubes, bottom first, zeros for empty cells (capacity 4). The search keeps
// process-wide state and runs on the caller's thread: one search at a time.
#include <optional>
#include <vector>

#include "core/AutoSolveNode.h"
#include "core/Records.h"

namespace flasko {

class AutoSolveAI {
public:
    // The moves that solve the board; an empty list when the board is already solved or the search
    // space holds no solution; none when every starting tube used up its budget.
    // Callers pass startIndex 0 and maxTryCount 500. Throws std::invalid_argument for startIndex < 0.
    static std::optional<SolveMoves> SolveList(const Board& board, int startIndex, int maxTryCount);

    static Board CopyList(const Board& board) { return board; }

    // For every tube holding a layer: pour its top run into the last tube (as far as it fits) and
    // try to solve that board; the number of such boards solved with a non-empty move list.
    static int AnalyzeAutoSolve(const Board& board);

    // Colour counts of every level: logs "Error Level:<LevelIndex> 错球编号:<colour>" for the first
    // colour whose count is neither 0 nor 4 (or that lies outside 1..12); true when no level had one.
    static bool CheckLevel(const std::vector<LevelData>& levels);

    // Board queries on the board of the running (or last) search.
    static int TopCell(int i) { return TopCellAnalyze(NowList(), i); }
    static int FirstOutBallIndex(int i) { return FirstOutBallIndexAnalyze(NowList(), i); }
    static int FirstEmptyIndex(int i) { return FirstEmptyIndexAnalyze(NowList(), i); }
    static int HowManyBallLinkToTop(int i) { return HowManyBallLinkToTopAnalyze(NowList(), i); }
    static int HowManyEmptyCell(int i) { return HowManyEmptyCellAnalyze(NowList(), i); }
    static bool IsFull(int i) { return IsFullAnalyze(NowList(), i); }
    static bool SameColor(int i) { return SameColorAnalyze(NowList(), i); }
    static bool IsSingleComplete(int i) { return IsSingleCompleteAnalyze(NowList(), i); }
    static bool HaveSameSigleColorTube(int i) { return HaveSameSigleColorTubeAnalyze(NowList(), i); }
    static bool IsTotalComplete() { return IsTotalCompleteAnalyze(NowList()); }

    // The same queries on a given board. Tube positions out of range throw std::out_of_range.
    static int TopCellAnalyze(const Board& board, int i);
    static int FirstOutBallIndexAnalyze(const Board& board, int i);
    static int FirstEmptyIndexAnalyze(const Board& board, int i);
    static int HowManyBallLinkToTopAnalyze(const Board& board, int i);
    static int HowManyEmptyCellAnalyze(const Board& board, int i);
    static bool IsFullAnalyze(const Board& board, int i);
    static bool SameColorAnalyze(const Board& board, int i);
    static bool IsSingleCompleteAnalyze(const Board& board, int i);
    static bool HaveSameSigleColorTubeAnalyze(const Board& board, int i);
    static bool IsTotalCompleteAnalyze(const Board& board);

    // The search's move rule and candidate lists, on a given board.
    static bool MoveRule(const Board& board, int out, int in);
    static SolveMoves MoveOprationListSingle(const Board& board, int source);
    static SolveMoves MoveOprationList(const Board& board, int startIndex);

    static const Board& NowList();
    static const Board& BaseList();
    // Expansions the last SolveList made over all its starting tubes: how hard it had to look.
    static int LastExpansionCount();
};

}  // namespace flasko
