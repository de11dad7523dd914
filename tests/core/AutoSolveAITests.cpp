#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/AutoSolveAI.h"
#include "engine/Log.h"
#include "support/TestFolders.h"

using namespace flasko;

namespace {

// The game's pour on a solver board: min(top run, room) layers; false when the pour is illegal.
bool GamePour(Board& b, int from, int to) {
    auto count = [](const std::vector<int>& t) {
        return static_cast<int>(std::count_if(t.begin(), t.end(), [](int c) { return c != 0; }));
    };
    auto& a = b[from];
    auto& d = b[to];
    const int na = count(a), nd = count(d), cap = static_cast<int>(d.size());
    if (from == to || na == 0 || nd == cap) return false;
    const int colour = a[na - 1];
    if (nd > 0 && d[nd - 1] != colour) return false;
    int run = 0;
    while (run < na && a[na - 1 - run] == colour)
        ++run;
    const int k = std::min(run, cap - nd);
    for (int i = 0; i < k; ++i) {
        d[nd + i] = colour;
        a[na - 1 - i] = 0;
    }
    return true;
}

// A random board of `colours` full mixed tubes and two empty ones (none starts complete).
Board RandomBoard(uint64_t& state, int colours) {
    auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(state >> 33);
    };
    for (;;) {
        std::vector<int> layers;
        for (int c = 1; c <= colours; ++c)
            layers.insert(layers.end(), 4, c);
        for (size_t i = layers.size(); i > 1; --i)
            std::swap(layers[i - 1], layers[next() % i]);
        Board b;
        for (int t = 0; t < colours; ++t)
            b.emplace_back(layers.begin() + 4 * t, layers.begin() + 4 * t + 4);
        b.push_back({0, 0, 0, 0});
        b.push_back({0, 0, 0, 0});
        bool complete = false;
        for (int t = 0; t < colours; ++t)
            complete = complete || std::count(b[t].begin(), b[t].end(), b[t][0]) == 4;
        if (!complete) return b;
    }
}

}  // namespace

TEST(AutoSolveAI, BoardQueries) {
    const Board b = {{1, 2, 2, 0}, {0, 0, 0, 0}, {3, 3, 3, 3}, {4, 4, 0, 0}, {0, 5, 0, 5}, {1, 2, 1, 2}};
    struct Row {
        int tube, top, firstOut, firstEmpty, run, emptyCells;
        bool full, same, single;
    };
    const Row rows[] = {
        {0, 2, 2, 3, 2, 1, false, false, false},
        {1, 0, -1, 0, 0, 4, false, false, false},  // an empty tube counts four empty cells
        {2, 3, 3, -1, 4, 0, true, true, true},
        {3, 4, 1, 2, 2, 2, false, true, false},
        {4, 5, 3, 0, 1, 0, true, false, false},  // a zero below the top breaks the run
        {5, 2, 3, -1, 1, 0, true, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tube);
        EXPECT_EQ(AutoSolveAI::TopCellAnalyze(b, r.tube), r.top);
        EXPECT_EQ(AutoSolveAI::FirstOutBallIndexAnalyze(b, r.tube), r.firstOut);
        EXPECT_EQ(AutoSolveAI::FirstEmptyIndexAnalyze(b, r.tube), r.firstEmpty);
        EXPECT_EQ(AutoSolveAI::HowManyBallLinkToTopAnalyze(b, r.tube), r.run);
        EXPECT_EQ(AutoSolveAI::HowManyEmptyCellAnalyze(b, r.tube), r.emptyCells);
        EXPECT_EQ(AutoSolveAI::IsFullAnalyze(b, r.tube), r.full);
        EXPECT_EQ(AutoSolveAI::SameColorAnalyze(b, r.tube), r.same);
        EXPECT_EQ(AutoSolveAI::IsSingleCompleteAnalyze(b, r.tube), r.single);
    }
    EXPECT_FALSE(AutoSolveAI::IsTotalCompleteAnalyze(b));
    EXPECT_TRUE(AutoSolveAI::IsTotalCompleteAnalyze({{3, 3, 3, 3}, {0, 0, 0, 0}}));
    EXPECT_TRUE(AutoSolveAI::HaveSameSigleColorTubeAnalyze({{1, 4}, {4, 4}}, 0));
    EXPECT_FALSE(AutoSolveAI::HaveSameSigleColorTubeAnalyze({{4, 4}, {1, 4}}, 0));
    EXPECT_THROW(AutoSolveAI::TopCellAnalyze(b, 6), std::out_of_range);
}

TEST(AutoSolveAI, MoveRule) {
    struct Case {
        const char* what;
        Board board;
        int out, in;
        bool allowed;
    };
    const Case cases[] = {
        {"one-colour tube into an empty one", {{3, 3, 0, 0}, {0, 0, 0, 0}}, 0, 1, false},
        {"mixed tube into an empty one", {{1, 3, 0, 0}, {0, 0, 0, 0}}, 0, 1, true},
        {"colour that has a one-colour tube", {{1, 3, 0, 0}, {0, 0, 0, 0}, {3, 0, 0, 0}}, 0, 1, false},
        {"longer stack onto the shorter", {{3, 3, 3, 0}, {3, 0, 0, 0}}, 0, 1, false},
        {"shorter stack onto the longer", {{3, 3, 3, 0}, {3, 0, 0, 0}}, 1, 0, true},
        {"equal stacks", {{3, 3, 0, 0}, {3, 3, 0, 0}}, 0, 1, true},
        {"run does not fit", {{1, 2, 2, 0}, {4, 4, 2, 0}}, 0, 1, false},
        {"run fits", {{1, 2, 2, 0}, {4, 2, 0, 0}}, 0, 1, true},
        {"tops differ", {{1, 2, 0, 0}, {4, 0, 0, 0}}, 0, 1, false},
        {"complete source", {{2, 2, 2, 2}, {2, 0, 0, 0}}, 0, 1, false},
        {"empty source", {{0, 0, 0, 0}, {2, 0, 0, 0}}, 0, 1, false},
        {"full target", {{1, 2, 0, 0}, {1, 1, 1, 2}}, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AutoSolveAI::MoveRule(c.board, c.out, c.in), c.allowed);
    }
}

TEST(AutoSolveAI, CandidatesPutMergesFirstAndPriorityMovesInFront) {
    // Tube 0 can go into either empty tube or onto tube 3; the merge comes first.
    const Board b = {{1, 2, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {4, 2, 0, 0}};
    EXPECT_EQ(AutoSolveAI::MoveOprationListSingle(b, 0), (SolveMoves{{0, 3}, {0, 1}, {0, 2}}));
    // Rotation from the starting tube.
    EXPECT_EQ(AutoSolveAI::MoveOprationList(b, 3),
              (SolveMoves{{3, 0}, {3, 1}, {3, 2}, {0, 3}, {0, 1}, {0, 2}}));

    // Three of a colour with room for the fourth: every tube showing that colour pours first; the
    // displaced first candidates move to the end, and the last priority move found leads.
    const Board p = {{5, 1, 0, 0}, {1, 1, 1, 0}, {2, 1, 0, 0}, {0, 0, 0, 0}};
    const SolveMoves list = AutoSolveAI::MoveOprationList(p, 0);
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[0], (SolveMove{2, 1}));
    EXPECT_EQ(list.back(), (SolveMove{0, 1}));  // the priority move [0,1] that [2,1] displaced
    EXPECT_EQ(std::count(list.begin(), list.end(), SolveMove{0, 1}), 2);

    // The root of the finishing board holds its one move twice.
    const Board f = {{1, 1, 1, 0}, {2, 2, 2, 2}, {1, 0, 0, 0}};
    EXPECT_EQ(AutoSolveAI::MoveOprationList(f, 0), (SolveMoves{{2, 0}, {2, 0}}));
    // Priority moves are only placed when the move rule left some candidate.
    EXPECT_TRUE(AutoSolveAI::MoveOprationList({{1, 1, 1, 0}, {2, 3, 1, 1}}, 0).empty());
}

TEST(AutoSolveAI, NodeDropsMovesOutOfTheTubeJustPouredInto) {
    const SolveMoves dirs = {{1, 0}, {2, 1}, {2, 0}, {1, 2}};
    const Board state = {{0, 0, 0, 0}};
    AutoSolveNode root(nullptr, {0, 0}, dirs, state, 0);
    EXPECT_EQ(root.GetDirList().size(), 4u);  // the root keeps everything
    AutoSolveNode child(&root, {2, 1}, dirs, state, 1);
    EXPECT_EQ(SolveMoves(child.GetDirList().begin(), child.GetDirList().end()), (SolveMoves{{2, 1}, {2, 0}}));
    child.BackIn();
    EXPECT_EQ(child.GetDirList().front(), (SolveMove{2, 0}));
    EXPECT_FALSE(child.isNodeDead(false));
    child.BackIn();
    EXPECT_TRUE(child.isNodeDead(false));
    EXPECT_FALSE(child.isNodeDead(true));
    EXPECT_TRUE(child.SameState(root));
    AutoSolveNode other(&root, {2, 1}, dirs, {{0, 0, 0, 1}}, 1);
    EXPECT_FALSE(other.SameState(root));
}

TEST(AutoSolveAI, EdgeBoardsAndTheirLogLines) {
    struct Case {
        const char* what;
        Board board;
        int start;
        std::optional<SolveMoves> result;
        const char* line;
    };
    const Case cases[] = {
        {"already solved", {{2, 2, 2, 2}, {0, 0, 0, 0}}, 0, SolveMoves{}, "AutoSolve: 0"},
        {"no move allowed", {{1, 2, 1, 2}, {2, 1, 2, 1}}, 0, SolveMoves{}, "AutoSolve: 0"},
        {"one finishing move",
         {{1, 1, 1, 0}, {2, 2, 2, 2}, {1, 0, 0, 0}},
         0,
         SolveMoves{{2, 0}},
         "AutoSolve: 1"},
        {"start past the last tube", {{1, 1, 1, 0}, {1, 0, 0, 0}}, 2, std::nullopt, "AutoSolve: Out Of Step"},
        {"no tubes at all", {}, 0, std::nullopt, "AutoSolve: Out Of Step"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::CapturedLog log;
        EXPECT_EQ(AutoSolveAI::SolveList(c.board, c.start, 500), c.result);
        EXPECT_EQ(log.lines, std::vector<std::string>{c.line});
    }
    EXPECT_THROW(AutoSolveAI::SolveList({{1, 0, 0, 0}}, -1, 500), std::invalid_argument);
}

TEST(AutoSolveAI, BudgetRestartsFromTheNextTubeWithAFreshBudget) {
    uint64_t seed = 99;
    const Board b = RandomBoard(seed, 6);
    // Budget 0 ends the search at its first expansion and restarts at tube 1 with 500.
    EXPECT_EQ(AutoSolveAI::SolveList(b, 0, 0), AutoSolveAI::SolveList(b, 1, 500));
    // The budget is checked before the board is: the expansion that solves a board still restarts.
    const Board finish = {{1, 1, 1, 0}, {1, 0, 0, 0}};
    EXPECT_EQ(AutoSolveAI::SolveList(finish, 0, 0), (SolveMoves{{1, 0}}));
    test::CapturedLog log;
    EXPECT_EQ(AutoSolveAI::SolveList(finish, 1, 0), std::nullopt);
    EXPECT_EQ(log.lines, std::vector<std::string>{"AutoSolve: Out Of Step"});
}

TEST(AutoSolveAI, SolutionsAreLegalPoursWithoutLoopsOrPouringBackOut) {
    Log::SetEnabled(false);
    uint64_t seed = 2024;
    int solved = 0;
    for (int k = 0; k < 150; ++k) {
        const Board start = RandomBoard(seed, 3 + k % 8);
        const Board copy = start;
        const auto moves = AutoSolveAI::SolveList(start, 0, 500);
        EXPECT_EQ(start, copy);  // the caller's board is never changed
        if (!moves || moves->empty()) continue;
        ++solved;
        Board b = start;
        std::vector<Board> seen = {b};
        for (size_t i = 0; i < moves->size(); ++i) {
            const SolveMove m = (*moves)[i];
            ASSERT_TRUE(GamePour(b, m[0], m[1])) << "board " << k << " move " << i;
            if (i > 0) {
                EXPECT_NE(m[0], (*moves)[i - 1][1]) << "board " << k << " pours back out at move " << i;
            }
            EXPECT_EQ(std::find(seen.begin(), seen.end(), b), seen.end())
                << "board " << k << " repeats at " << i;
            seen.push_back(b);
        }
        EXPECT_TRUE(AutoSolveAI::IsTotalCompleteAnalyze(b)) << "board " << k;
    }
    Log::SetEnabled(true);
    EXPECT_GT(solved, 140);
}

TEST(AutoSolveAI, AnalyzeAutoSolveCountsTheFirstPoursIntoTheLastTubeThatStaySolvable) {
    Log::SetEnabled(false);
    // Tubes 0 and 1 each pour their top pair into the empty last tube; both boards stay solvable.
    EXPECT_EQ(AutoSolveAI::AnalyzeAutoSolve({{1, 1, 2, 2}, {2, 2, 1, 1}, {0, 0, 0, 0}}), 2);
    // Tube 0 poured into the last tube solves the board outright (an empty answer, not counted); the
    // last tube "pours into itself" and leaves the board as it was, one move from solved.
    EXPECT_EQ(AutoSolveAI::AnalyzeAutoSolve({{1, 1, 1, 0}, {1, 0, 0, 0}}), 1);
    EXPECT_EQ(AutoSolveAI::AnalyzeAutoSolve({}), 0);
    Log::SetEnabled(true);
}

TEST(AutoSolveAI, CheckLevelReportsTheFirstWrongColourOncePerLevel) {
    LevelData good;
    good.LevelIndex = 3;
    good.LevelContain = {{1, 1, 2, 2}, {2, 2, 1, 1}, {0, 0, 0, 0}};
    LevelData bad;
    bad.LevelIndex = 12;
    bad.LevelContain = {{7, 7, 7, 3}, {3, 3, 0, 0}, {5, 5, 5, 5}};  // 3 three times, 7 three times
    LevelData outside;
    outside.LevelIndex = 20;
    outside.LevelContain = {{13, 13, 13, 13}};
    test::CapturedLog log;
    EXPECT_TRUE(AutoSolveAI::CheckLevel({good}));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(AutoSolveAI::CheckLevel({good, bad, outside}));
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"Error Level:12 错球编号:3", "Error Level:20 错球编号:13"}));
}
