/*
 * Tests the exact solver on hand-made and random boards. A board is a list of tubes, each with
 * four entries from bottom to top, where 0 means no layer. Prove returns a status and, for a
 * solvable board, moves that Verify must accept. ApplyGamePour is tested by itself and also drives
 * a simple search, whose answers are compared with those of Prove.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>

#include "levels/ExactSolver.h"
#include "levels/LevelRng.h"

using namespace flasko;

namespace {

// A plain breadth-first search over every board, with none of the prover's shortcuts.
bool NaiveSolvable(const Board& start) {
    // Solved means that each tube is either empty or holds four layers of one colour. A tube such
    // as [1, 1, 1, 0] has n = 3 and so is not solved, even with a single colour.
    auto solved = [](const Board& b) {
        for (const auto& t : b) {
            const int n = static_cast<int>(std::count_if(t.begin(), t.end(), [](int c) { return c != 0; }));
            if (n != 0 && (n != 4 || std::count(t.begin(), t.end(), t[0]) != 4)) return false;
        }
        return true;
    };
    // Boards are marked as seen when queued, not when taken out, so none is queued twice and the
    // search must end. Boards that differ only in tube order count as different here.
    std::set<Board> seen = {start};
    std::deque<Board> open = {start};
    while (!open.empty()) {
        const Board b = open.front();
        open.pop_front();
        if (solved(b)) return true;
        for (size_t i = 0; i < b.size(); ++i) {
            for (size_t j = 0; j < b.size(); ++j) {
                // ApplyGamePour changes its board in place, so each pair of tubes starts from a
                // fresh copy. The test order matters too: only the result of a legal pour may
                // enter the seen set.
                Board c = b;
                if (i != j && ExactSolver::ApplyGamePour(c, static_cast<int>(i), static_cast<int>(j)) &&
                    seen.insert(c).second)
                    open.push_back(c);
            }
        }
    }
    return false;
}

}  // namespace

TEST(ExactSolver, ProvesOrRefutesSmallBoards) {
    struct Case {
        const char* what;
        Board board;
        ProofStatus status;
    };
    // In the full and mixed case the tops are 2 and 1 and neither tube has room, so no first move
    // exists. The last case does have an empty tube and is still refuted.
    const Case cases[] = {
        {"tutorial board", {{1, 1, 1, 0}, {1, 0, 0, 0}}, ProofStatus::Solvable},
        {"two colours, one empty tube", {{1, 1, 2, 2}, {2, 2, 1, 1}, {0, 0, 0, 0}}, ProofStatus::Solvable},
        {"already solved", {{3, 3, 3, 3}, {0, 0, 0, 0}}, ProofStatus::Solvable},
        {"zeros anywhere in a tube", {{0, 1, 0, 1}, {1, 1, 0, 0}}, ProofStatus::Solvable},
        {"full and mixed, no room", {{1, 2, 1, 2}, {2, 1, 2, 1}}, ProofStatus::Unsolvable},
        {"two colours under each other", {{1, 2, 2, 2}, {1, 1, 1, 2}, {0, 0, 0, 0}}, ProofStatus::Solvable},
        {"no way out with one empty tube",
         {{3, 1, 2, 3}, {2, 1, 3, 1}, {3, 1, 2, 2}, {0, 0, 0, 0}},
         ProofStatus::Unsolvable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProofResult r = ExactSolver::Prove(c.board, 1'000'000);
        EXPECT_EQ(r.status, c.status);
        // Only a solvable result carries moves worth replaying, and they are replayed from the
        // starting board.
        if (r.status == ProofStatus::Solvable) {
            EXPECT_TRUE(ExactSolver::Verify(c.board, r.moves));
        }
    }
}

TEST(ExactSolver, StateLimitGivesUnknown) {
    // Two states are too few to decide this board, while the larger limit finds a solution.
    // Unknown therefore speaks of the limit, not of the board.
    const Board b = {{1, 2, 3, 4}, {2, 3, 4, 1}, {3, 4, 1, 2}, {4, 1, 2, 3}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    EXPECT_EQ(ExactSolver::Prove(b, 2).status, ProofStatus::Unknown);
    EXPECT_EQ(ExactSolver::Prove(b, 1'000'000).status, ProofStatus::Solvable);
}

TEST(ExactSolver, RejectsBoardsOutsideItsModel) {
    // In order: no tubes, a tube with three entries, a colour of 16, and 17 tubes.
    EXPECT_THROW(ExactSolver::Prove({}, 10), std::invalid_argument);
    EXPECT_THROW(ExactSolver::Prove({{1, 1, 1}}, 10), std::invalid_argument);
    EXPECT_THROW(ExactSolver::Prove({{16, 0, 0, 0}}, 10), std::invalid_argument);
    EXPECT_THROW(ExactSolver::Prove(Board(17, std::vector<int>(4, 0)), 10), std::invalid_argument);
}

TEST(ExactSolver, GamePourMovesTheTopRunAsFarAsItFits) {
    struct Case {
        const char* what;
        Board before;
        int from, to;
        bool legal;
        Board after;
    };
    // When room is short the run is split: three 2s over two free places move two and leave one. A
    // complete tube may not be poured, even into an empty one.
    const Case cases[] = {
        {"run of two onto one", {{1, 2, 2, 0}, {2, 0, 0, 0}}, 0, 1, true, {{1, 0, 0, 0}, {2, 2, 2, 0}}},
        {"limited by room", {{2, 2, 2, 0}, {3, 2, 0, 0}}, 0, 1, true, {{2, 0, 0, 0}, {3, 2, 2, 2}}},
        {"into an empty tube", {{1, 3, 3, 0}, {0, 0, 0, 0}}, 0, 1, true, {{1, 0, 0, 0}, {3, 3, 0, 0}}},
        {"tops differ", {{1, 3, 0, 0}, {2, 0, 0, 0}}, 0, 1, false, {{1, 3, 0, 0}, {2, 0, 0, 0}}},
        {"target full", {{1, 2, 0, 0}, {1, 1, 1, 2}}, 0, 1, false, {{1, 2, 0, 0}, {1, 1, 1, 2}}},
        {"empty source", {{0, 0, 0, 0}, {1, 0, 0, 0}}, 0, 1, false, {{0, 0, 0, 0}, {1, 0, 0, 0}}},
        {"complete source", {{4, 4, 4, 4}, {0, 0, 0, 0}}, 0, 1, false, {{4, 4, 4, 4}, {0, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board b = c.before;
        EXPECT_EQ(ExactSolver::ApplyGamePour(b, c.from, c.to), c.legal);
        // For refused pours the expected board equals the starting one, so this also checks that a
        // refusal changes nothing.
        EXPECT_EQ(b, c.after);
    }
}

TEST(ExactSolver, AgreesWithAPlainSearchOnRandomSmallBoards) {
    LevelRng rng(3);
    int unsolvable = 0;
    for (int k = 0; k < 120; ++k) {
        // Cycles through 2, 3 and 4 colours, 40 boards of each.
        const int colours = 2 + k % 3;
        std::vector<int> layers;
        for (int c = 1; c <= colours; ++c)
            layers.insert(layers.end(), 4, c);
        rng.Shuffle(layers);
        Board b;
        // Cuts the shuffled layers into full tubes. The single empty tube added afterwards is the
        // only room, which makes dead ends common.
        for (int t = 0; t < colours; ++t)
            b.emplace_back(layers.begin() + 4 * t, layers.begin() + 4 * t + 4);
        b.push_back({0, 0, 0, 0});
        const ProofResult r = ExactSolver::Prove(b, 1'000'000);
        // Unknown has to be ruled out first, because the comparison below would count it as
        // unsolvable.
        ASSERT_NE(r.status, ProofStatus::Unknown);
        EXPECT_EQ(r.status == ProofStatus::Solvable, NaiveSolvable(b)) << k;
        unsolvable += r.status == ProofStatus::Unsolvable;
    }
    EXPECT_GT(unsolvable, 10);  // both answers were exercised
}
