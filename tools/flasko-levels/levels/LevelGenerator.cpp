/*
 * Builds the normal levels by drawing random boards, measuring them and keeping one per level. A
 * plan computed from the level number alone fixes the colours, the tubes, the number of candidates
 * and which of them to take. Boards that pass the quick checks and then both solvers become
 * candidates, are sorted by score, and the plan's quantile selects one. Levels are made in order
 * from 0, because the signatures of those already picked rule out later boards.
 */
#include "levels/LevelGenerator.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include "core/AutoSolveAI.h"
#include "core/Util.h"
#include "levels/ExactSolver.h"
#include "levels/LevelRng.h"
#include "levels/LevelSignature.h"

namespace flasko {

namespace {

constexpr int FullColours = 12;
constexpr int FullColoursFrom = 602;  // first level with all twelve colours
constexpr int LastLevel = 1999;

// Counts up to the largest r with r * r <= v, so 8 gives 2, and 0 or less gives 0. The work grows
// with the result, which is 1000 at level 602.
int64_t ISqrt(int64_t v) {
    int64_t r = 0;
    while ((r + 1) * (r + 1) <= v)
        ++r;
    return r;
}

int BitLength(uint64_t v) {
    int n = 0;
    while (v) {
        ++n;
        v >>= 1;
    }
    return n;
}

// A number from 0 to 999 for a level. It uses a constant seed instead of the generator's, so a
// plan depends on the level number only.
uint64_t LevelHash(int levelIndex) {
    return LevelRng::Derive(0x5EEDull, static_cast<uint64_t>(levelIndex)) % 1000;
}

// Works in thousandths of a colour: the whole part of x is the colour count and the remainder
// becomes the quantile. Level 152 has ISqrt(250000) = 500, so x = 7500, meaning 7 colours and
// quantile 500. The pick thus drops back towards the easy end when a colour is added.
LevelPlan RisingPlan(int n) {
    LevelPlan plan;
    // The colour count climbs like a square root: quickly at first, slowly near twelve.
    int64_t x = 3000 + 9 * ISqrt(static_cast<int64_t>(n - 2) * 1000000 / (FullColoursFrom - 2));
    x = std::min<int64_t>(x, FullColours * 1000);
    plan.colours = static_cast<int>(x / 1000);
    plan.quantile = static_cast<int>(x % 1000);
    plan.tubes = plan.colours + 2;
    plan.emptyTubes = 2;
    plan.candidates = LevelGenerator::Candidates;
    if (plan.colours == FullColours) {
        // Twelve colours is the most a board holds: from here on the pick among a growing number
        // of candidates, and fewer empty tubes, carry the rise.
        const int into = std::min(n, LastLevel) - FullColoursFrom;
        const int span = LastLevel - FullColoursFrom;
        plan.quantile = 300 + 650 * into / span;
        plan.candidates += (LevelGenerator::MostCandidates - LevelGenerator::Candidates) * into / span;
        // Fewer empty tubes: one of the two gives way to room spread over the others, later both.
        const int oneEmpty = 600 * into / span;
        // Boards with no empty tube begin only past 400 levels into the stretch. At level 1999 the
        // thresholds are 350 and 350 + 600 = 950: a hash below 350 gives no empty tube, one below
        // 950 gives one, and the rest keep two.
        const int noEmpty = std::max(0, into - 400) * 350 / (span - 400);
        const int r = static_cast<int>(LevelHash(n));
        plan.emptyTubes = r < noEmpty ? 0 : (r < noEmpty + oneEmpty ? 1 : 2);
    }
    return plan;
}

Board RandomBoard(LevelRng& rng, const LevelPlan& plan) {
    std::vector<int> palette;
    for (int c = 1; c <= FullColours; ++c)
        palette.push_back(c);
    rng.Shuffle(palette);
    std::vector<int> layers;
    for (int i = 0; i < plan.colours; ++i)
        layers.insert(layers.end(), 4, palette[static_cast<size_t>(i)]);
    rng.Shuffle(layers);
    const int filled = plan.tubes - plan.emptyTubes;
    std::vector<int> counts(static_cast<size_t>(filled), 4);
    // Room not taken by layers is spread over the filled tubes: 14 of them with 12 colours leave
    // 56 - 48 = 8 gaps. When a tube already down to one layer is drawn, the draw is repeated, so
    // none of them ends up empty.
    for (int spare = 4 * filled - 4 * plan.colours; spare > 0;) {
        const size_t i = rng.Below(static_cast<uint64_t>(filled));
        if (counts[i] > 1) {
            --counts[i];
            --spare;
        }
    }
    Board board(static_cast<size_t>(plan.tubes), std::vector<int>(4, 0));
    size_t next = 0;
    for (int i = 0; i < filled; ++i) {
        for (int k = 0; k < counts[static_cast<size_t>(i)]; ++k)
            board[static_cast<size_t>(i)][k] = layers[next++];
    }
    return board;
}

LevelData MakeLevel(int levelIndex, const Board& board) {
    LevelData data;
    data.LevelIndex = levelIndex;
    data.LevelType = LevelType::Normal;
    data.LevelContain = board;
    data.Id = Util::CalculateMD5Hash(ToJson(data)).substr(0, 12);
    return data;
}

}  // namespace

LevelPlan LevelGenerator::PlanFor(int levelIndex) {
    if (levelIndex < 0) throw std::invalid_argument("level numbers start at 0");
    if (levelIndex < 2) {
        LevelPlan plan;
        plan.colours = levelIndex + 1;
        plan.tubes = levelIndex + 2;
        plan.emptyTubes = levelIndex;
        plan.candidates = 1;
        return plan;
    }
    if (levelIndex >= 12 && levelIndex % 10 == 5) {
        // A breather: the easiest candidate of a plan from well back, with two empty tubes.
        LevelPlan plan = RisingPlan(std::max(2, levelIndex * 3 / 5));
        // Needed because the borrowed plan may have given up empty tubes: level 1995 takes the
        // plan of 1197, where the hash decides.
        plan.emptyTubes = 2;
        plan.quantile = 0;
        plan.breather = true;
        return plan;
    }
    return RisingPlan(levelIndex);
}

Board LevelGenerator::FixedBoard(int levelIndex) {
    if (levelIndex == 0) return {{1, 1, 1, 0}, {1, 0, 0, 0}};
    if (levelIndex == 1) return {{1, 1, 2, 2}, {2, 2, 1, 1}, {0, 0, 0, 0}};
    throw std::invalid_argument("only levels 0 and 1 have fixed boards");
}

bool LevelGenerator::HasCompleteTube(const Board& board) {
    for (const auto& tube : board) {
        if (tube.empty() || tube[0] == 0) continue;
        if (std::count(tube.begin(), tube.end(), tube[0]) == 4) return true;
    }
    return false;
}

std::optional<LevelMeasure> LevelGenerator::Measure(const Board& board) {
    const ProofResult proof = ExactSolver::Prove(board, ProofStateLimit);
    // An undecided search is rejected like an unsolvable one. The test for moves also keeps the
    // division below from dividing by zero.
    if (proof.status != ProofStatus::Solvable || proof.moves.empty()) return std::nullopt;
    const auto hint = AutoSolveAI::SolveList(board, 0, 500);
    if (!hint || hint->empty()) return std::nullopt;
    if (!ExactSolver::Verify(board, *hint)) throw std::logic_error("the hint solver made an illegal pour");
    LevelMeasure m;
    m.hintMoves = static_cast<int>(hint->size());
    m.solutionMoves = std::min(m.hintMoves, static_cast<int>(proof.moves.size()));
    m.proofStates = proof.statesVisited;
    // Multiplied by four to keep quarters in the integer division. With 300 states over 40 moves
    // this is 30, which has 5 bits; with a 30-move hint the score is 4 * 30 + 3 * 5 = 135.
    const uint64_t perMove = 4 * proof.statesVisited / proof.moves.size();
    m.score = 4 * m.solutionMoves + 3 * BitLength(perMove);
    return m;
}

std::vector<GeneratedLevel> LevelGenerator::Generate(int count,
                                                     const std::function<void(int)>& progress) const {
    if (count < 0) throw std::invalid_argument("the level count must not be negative");
    std::vector<GeneratedLevel> levels;
    std::unordered_set<std::string> seen;
    for (int n = 0; n < count; ++n) {
        const LevelPlan plan = PlanFor(n);
        GeneratedLevel level;
        level.plan = plan;
        if (n < 2) {
            const Board board = FixedBoard(n);
            const auto m = Measure(board);
            if (!m) throw std::logic_error("fixed level " + std::to_string(n) + " fails its checks");
            level.measure = *m;
            level.data = MakeLevel(n, board);
            seen.insert(LevelSignature(board));
        } else {
            LevelRng rng(LevelRng::Derive(_seed, static_cast<uint64_t>(n)));
            struct Candidate {
                Board board;
                LevelMeasure measure;
                std::string signature;
            };
            std::vector<Candidate> candidates;
            for (int attempt = 0; static_cast<int>(candidates.size()) < plan.candidates; ++attempt) {
                if (attempt > 20000)
                    throw std::runtime_error("level " + std::to_string(n) +
                                             ": no board meets the guarantees");
                Board board = RandomBoard(rng, plan);
                // The quick rejections come before Measure, which may search up to two million
                // boards.
                if (HasCompleteTube(board)) continue;
                std::string signature = LevelSignature(board);
                if (seen.count(signature)) continue;
                const bool repeat = std::any_of(candidates.begin(), candidates.end(),
                                                [&](const Candidate& c) { return c.signature == signature; });
                if (repeat) continue;
                const auto m = Measure(board);
                if (!m) continue;
                candidates.push_back({std::move(board), *m, std::move(signature)});
            }
            // Stable, so boards with equal scores keep the order they were drawn in and the pick
            // does not vary with the library's sort.
            std::stable_sort(
                candidates.begin(), candidates.end(),
                [](const Candidate& a, const Candidate& b) { return a.measure.score < b.measure.score; });
            // With 12 candidates and quantile 500 the index is 11 * 500 / 1000 = 5, the sixth
            // easiest.
            Candidate& pick = candidates[static_cast<size_t>((plan.candidates - 1) * plan.quantile / 1000)];
            level.measure = pick.measure;
            level.data = MakeLevel(n, pick.board);
            seen.insert(pick.signature);
        }
        levels.push_back(std::move(level));
        if (progress) progress(n + 1);
    }
    return levels;
}

}  // namespace flasko
