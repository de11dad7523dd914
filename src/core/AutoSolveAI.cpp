#include "core/AutoSolveAI.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/Log.h"

namespace flasko {

namespace {

// What the move rule asks of one tube, worked out in one pass over its cells.
struct TubeInfo {
    int top = 0;        // TopCell
    int topPos = -1;    // FirstOutBallIndex
    int run = 0;        // HowManyBallLinkToTop
    int room = 4;       // HowManyEmptyCell
    bool full = false;  // IsFull
    bool sameColor = false;
    bool singleComplete = false;

    bool Empty() const { return topPos < 0; }
};

TubeInfo Describe(const std::vector<int>& tube) {
    TubeInfo d;
    const int len = static_cast<int>(tube.size());
    d.full = len > 0 && tube[len - 1] != 0;
    for (int p = len - 1; p >= 0; --p) {
        if (tube[p] != 0) {
            d.topPos = p;
            break;
        }
    }
    if (d.Empty()) return d;  // every tube the solver gets holds four cells
    d.top = tube[d.topPos];
    d.room = len - 1 - d.topPos;
    int p = d.topPos;
    while (p >= 0 && tube[p] == d.top) {
        ++d.run;
        --p;
    }
    d.sameColor = p < 0;
    d.singleComplete = d.sameColor && d.topPos == len - 1;
    return d;
}

int FirstEmpty(const std::vector<int>& tube) {
    for (size_t p = 0; p < tube.size(); ++p) {
        if (tube[p] == 0) return static_cast<int>(p);
    }
    return -1;
}

void DescribeBoard(const Board& board, std::vector<TubeInfo>& infos) {
    infos.resize(board.size());
    for (size_t i = 0; i < board.size(); ++i)
        infos[i] = Describe(board[i]);
}

bool HaveSameSingleColor(const std::vector<TubeInfo>& infos, size_t i) {
    for (size_t j = 0; j < infos.size(); ++j) {
        if (j != i && infos[j].top == infos[i].top && infos[j].sameColor) return true;
    }
    return false;
}

bool Rule(const std::vector<TubeInfo>& infos, size_t out, size_t in) {
    const TubeInfo& o = infos[out];
    const TubeInfo& t = infos[in];
    if (o.singleComplete || o.Empty()) return false;
    // Pouring a one-colour tube into an empty one gains nothing, and a colour that already has a
    // one-colour tube gathers there rather than in an empty tube.
    if (t.Empty()) return !o.sameColor && !HaveSameSingleColor(infos, out);
    // The shorter one-colour stack goes onto the longer one, never the other way.
    return o.top == t.top && o.run <= t.room && !t.full && !(o.sameColor && t.sameColor && o.run > t.run);
}

// Candidates of one source, ascending by destination, then reordered: the moves onto a matching
// colour first, the moves into an empty tube after them. A merge keeps a colour together and the
// empty tube free for when nothing else works. On the packaged levels, and on unfiltered boards of
// the same kinds, the order hardly changes what the search finds: the move rule already keeps most
// pours into empty tubes out and the priority moves lead.
void AppendSingle(const std::vector<TubeInfo>& infos, size_t source, SolveMoves& out) {
    const size_t n = infos.size();
    for (int pass = 0; pass < 2; ++pass) {
        const bool wantEmpty = pass == 1;
        for (size_t in = 0; in < n; ++in) {
            if (in == source || infos[in].Empty() != wantEmpty || !Rule(infos, source, in)) continue;
            out.push_back({static_cast<int>(source), static_cast<int>(in)});
        }
    }
}

void BuildCandidates(const std::vector<TubeInfo>& infos, int startIndex, SolveMoves& out) {
    out.clear();
    const size_t n = infos.size();
    for (size_t k = 0; k < n; ++k)
        AppendSingle(infos, (static_cast<size_t>(startIndex) + k) % n, out);
    if (out.empty()) return;
    // A tube holding three of a colour with room for the fourth is finished first, by every tube
    // showing that colour on top, even where the move rule would refuse the pour.
    for (size_t t = 0; t < n; ++t) {
        if (infos[t].run != 3 || infos[t].room != 1) continue;
        for (size_t j = 0; j < n; ++j) {
            if (j == t || infos[j].top != infos[t].top) continue;
            out.push_back(out.front());
            out.front() = {static_cast<int>(j), static_cast<int>(t)};
        }
    }
}

bool TotalComplete(const Board& board) {
    for (const auto& tube : board) {
        const TubeInfo d = Describe(tube);
        if (!d.Empty() && !d.singleComplete) return false;
    }
    return true;
}

// The process-wide search state; rebuilt by every search, its storage kept for the next one.
struct SearchState {
    Board baseList;
    Board nowList;
    SolveMoves solveStepList;
    std::vector<int> moveBallsList;
    std::vector<std::unique_ptr<AutoSolveNode>> pool;  // pool[0..pathSize) is the path
    size_t pathSize = 0;
    std::vector<TubeInfo> infos;
    SolveMoves candidates;
    int expansionsTotal = 0;
};

SearchState& State() {
    static SearchState state;
    return state;
}

void CopyInto(const Board& from, Board& to) {
    if (to.size() != from.size()) to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i)
        to[i].assign(from[i].begin(), from[i].end());
}

// Moves the top run of `out` (or, undoing, the amount the move being undone moved) into `in`.
void Oprate(SearchState& s, int out, int in, bool fromUndo) {
    auto& from = s.nowList[out];
    auto& to = s.nowList[in];
    int k = fromUndo ? s.moveBallsList.back() : Describe(from).run;
    k = std::min(k, Describe(to).room);
    int moved = 0;
    for (; moved < k; ++moved) {
        const int slot = FirstEmpty(to);
        const TubeInfo d = Describe(from);
        if (slot < 0 || d.Empty()) break;  // only boards of mixed capacities get here
        to[slot] = d.top;
        from[d.topPos] = 0;
    }
    if (fromUndo) {
        s.moveBallsList.pop_back();
    } else {
        s.moveBallsList.push_back(moved);
    }
}

void Undo(SearchState& s, SolveMove move) {
    Oprate(s, move[1], move[0], true);
}

AutoSolveNode& PoolNode(SearchState& s, size_t at) {
    while (s.pool.size() <= at)
        s.pool.push_back(std::make_unique<AutoSolveNode>());
    return *s.pool[at];
}

void LogLine(const char* text, size_t count, bool withCount) {
    if (!Log::IsEnabled()) return;
    std::string line(text);
    if (withCount) line += std::to_string(count);
    Log::Write(line);
}

enum class Outcome { Finished, OutOfBudget };

// One depth-first search from the given starting tube over s.nowList.
Outcome Search(SearchState& s, int startIndex, int maxTryCount) {
    DescribeBoard(s.nowList, s.infos);
    BuildCandidates(s.infos, startIndex, s.candidates);
    PoolNode(s, 0).Reset(nullptr, {0, 0}, s.candidates, s.baseList, 0);
    s.pathSize = 1;
    int depth = 0;
    int expansions = 0;
    while (!TotalComplete(s.nowList)) {
        AutoSolveNode& top = *s.pool[s.pathSize - 1];
        if (top.GetDirList().empty()) {
            if (!top.Parent()) break;  // the search space is exhausted
            Undo(s, top.NodeContant());
            s.pool[s.pathSize - 2]->BackIn();
            --s.pathSize;
            --depth;
            continue;
        }
        const SolveMove m = top.GetDirList().front();
        Oprate(s, m[0], m[1], false);
        // A child that repeats a board of the path is dropped; testing before building it spares
        // the candidate list of a node that would be thrown away.
        const uint64_t hash = AutoSolveNode::HashState(s.nowList);
        bool cycle = false;
        for (size_t i = 0; i < s.pathSize && !cycle; ++i)
            cycle = s.pool[i]->SameState(s.nowList, hash);
        if (cycle) {
            Undo(s, m);
            top.BackIn();
        } else {
            DescribeBoard(s.nowList, s.infos);
            BuildCandidates(s.infos, startIndex, s.candidates);
            PoolNode(s, s.pathSize).Reset(&top, m, s.candidates, s.nowList, depth + 1);
            ++s.pathSize;
            ++depth;
        }
        ++s.expansionsTotal;
        if (++expansions > maxTryCount) return Outcome::OutOfBudget;
    }
    return Outcome::Finished;
}

const std::vector<int>& TubeAt(const Board& board, int i) {
    if (i < 0 || static_cast<size_t>(i) >= board.size())
        throw std::out_of_range("tube position out of range");
    return board[static_cast<size_t>(i)];
}

}  // namespace

std::optional<SolveMoves> AutoSolveAI::SolveList(const Board& board, int startIndex, int maxTryCount) {
    if (startIndex < 0) throw std::invalid_argument("SolveList: startIndex must not be negative");
    SearchState& s = State();
    if (&board != &s.baseList) CopyInto(board, s.baseList);
    const int tubes = static_cast<int>(s.baseList.size());
    s.expansionsTotal = 0;
    // Running out of budget restarts the whole search from the next starting tube, with a fresh 500.
    for (int start = startIndex, budget = maxTryCount;; ++start, budget = 500) {
        s.solveStepList.clear();
        s.moveBallsList.clear();
        s.pathSize = 0;
        CopyInto(s.baseList, s.nowList);
        if (start >= tubes) {
            LogLine("AutoSolve: Out Of Step", 0, false);
            return std::nullopt;
        }
        if (Search(s, start, budget) == Outcome::OutOfBudget) continue;
        for (size_t i = 1; i < s.pathSize; ++i)
            s.solveStepList.push_back(s.pool[i]->NodeContant());
        LogLine("AutoSolve: ", s.solveStepList.size(), true);
        return s.solveStepList;
    }
}

int AutoSolveAI::AnalyzeAutoSolve(const Board& board) {
    if (board.empty()) return 0;
    const size_t last = board.size() - 1;
    int solved = 0;
    for (size_t i = 0; i < board.size(); ++i) {
        if (Describe(board[i]).Empty()) continue;
        Board copy = CopyList(board);
        if (i != last) {
            const TubeInfo d = Describe(copy[i]);
            const int k = std::min(d.run, Describe(copy[last]).room);
            for (int moved = 0; moved < k; ++moved) {
                const int slot = FirstEmpty(copy[last]);
                const TubeInfo now = Describe(copy[i]);
                if (slot < 0 || now.Empty()) break;
                copy[last][slot] = now.top;
                copy[i][now.topPos] = 0;
            }
        }
        const auto result = SolveList(copy, 0, 500);
        if (result && !result->empty()) ++solved;
    }
    return solved;
}

bool AutoSolveAI::CheckLevel(const std::vector<LevelData>& levels) {
    bool ok = true;
    for (const LevelData& level : levels) {
        int counts[13] = {};
        int bad = 0;
        for (const auto& tube : level.LevelContain) {
            for (int cell : tube) {
                if (cell < 0 || cell > 12) {
                    if (bad == 0) bad = cell;  // a colour outside the list is an error of the file
                } else {
                    ++counts[cell];
                }
            }
        }
        for (int c = 1; c <= 12 && bad == 0; ++c) {
            if (counts[c] != 0 && counts[c] != 4) bad = c;
        }
        if (bad == 0) continue;
        ok = false;
        Log::Write("Error Level:" + std::to_string(level.LevelIndex) + " 错球编号:" + std::to_string(bad));
    }
    return ok;
}

int AutoSolveAI::TopCellAnalyze(const Board& board, int i) {
    return Describe(TubeAt(board, i)).top;
}
int AutoSolveAI::FirstOutBallIndexAnalyze(const Board& board, int i) {
    return Describe(TubeAt(board, i)).topPos;
}
int AutoSolveAI::FirstEmptyIndexAnalyze(const Board& board, int i) {
    return FirstEmpty(TubeAt(board, i));
}
int AutoSolveAI::HowManyBallLinkToTopAnalyze(const Board& board, int i) {
    return Describe(TubeAt(board, i)).run;
}
int AutoSolveAI::HowManyEmptyCellAnalyze(const Board& board, int i) {
    return Describe(TubeAt(board, i)).room;
}
bool AutoSolveAI::IsFullAnalyze(const Board& board, int i) {
    return Describe(TubeAt(board, i)).full;
}
bool AutoSolveAI::SameColorAnalyze(const Board& board, int i) {
    return Describe(TubeAt(board, i)).sameColor;
}
bool AutoSolveAI::IsSingleCompleteAnalyze(const Board& board, int i) {
    return Describe(TubeAt(board, i)).singleComplete;
}
bool AutoSolveAI::HaveSameSigleColorTubeAnalyze(const Board& board, int i) {
    TubeAt(board, i);
    std::vector<TubeInfo> infos;
    DescribeBoard(board, infos);
    return HaveSameSingleColor(infos, static_cast<size_t>(i));
}
bool AutoSolveAI::IsTotalCompleteAnalyze(const Board& board) {
    return TotalComplete(board);
}

bool AutoSolveAI::MoveRule(const Board& board, int out, int in) {
    TubeAt(board, out);
    TubeAt(board, in);
    if (out == in) return false;
    std::vector<TubeInfo> infos;
    DescribeBoard(board, infos);
    return Rule(infos, static_cast<size_t>(out), static_cast<size_t>(in));
}

SolveMoves AutoSolveAI::MoveOprationListSingle(const Board& board, int source) {
    TubeAt(board, source);
    std::vector<TubeInfo> infos;
    DescribeBoard(board, infos);
    SolveMoves moves;
    AppendSingle(infos, static_cast<size_t>(source), moves);
    return moves;
}

SolveMoves AutoSolveAI::MoveOprationList(const Board& board, int startIndex) {
    if (board.empty()) return {};
    TubeAt(board, startIndex);
    std::vector<TubeInfo> infos;
    DescribeBoard(board, infos);
    SolveMoves moves;
    BuildCandidates(infos, startIndex, moves);
    return moves;
}

const Board& AutoSolveAI::NowList() {
    return State().nowList;
}
const Board& AutoSolveAI::BaseList() {
    return State().baseList;
}
int AutoSolveAI::LastExpansionCount() {
    return State().expansionsTotal;
}

}  // namespace flasko
