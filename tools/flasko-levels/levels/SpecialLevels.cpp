/*
 * Makes special levels by drawing random boards for a theme, discarding unsuitable ones and
 * picking among the proven candidates by how many states the search visited. The level number sets
 * the theme and the colour count and gives the level its own random stream. RandomLevel lays out
 * plain tubes first and then hands out mechanics, Acceptable tests the start position, and
 * SpecialSolver decides solvability. Levels are made in order, as the shapes already picked are
 * barred from later ones.
 */
#include "levels/SpecialLevels.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "core/PourRules.h"
#include "core/Util.h"
#include "levels/LevelRng.h"
#include "levels/LevelSignature.h"
#include "levels/SpecialSolver.h"

namespace flasko {

namespace {

struct Theme {
    const char* name;
    bool lock, reversal, inType, completeType, cover, mystery;
};

// Level n uses entry n % 12, so moving or adding an entry changes which mechanics existing level
// numbers get.
constexpr Theme kThemes[] = {
    {"lock+key", true, false, false, false, false, false},
    {"reversal", false, true, false, false, false, false},
    {"in-type", false, false, true, false, false, false},
    {"complete-type", false, false, false, true, false, false},
    {"cover", false, false, false, false, true, false},
    {"mystery", false, false, false, false, false, true},
    {"lock+key+reversal", true, true, false, false, false, false},
    {"in-type+complete-type", false, false, true, true, false, false},
    {"mystery+lock+key", true, false, false, false, false, true},
    {"cover+in-type", false, false, true, false, true, false},
    {"reversal+complete-type", false, true, false, true, false, false},
    {"mystery+reversal", false, true, false, false, false, true},
};
constexpr int kThemeCount = static_cast<int>(sizeof(kThemes) / sizeof(kThemes[0]));

// True when a tube carries no mechanic yet; its contents do not matter. Placement relies on this
// to keep two mechanics off one tube.
bool IsPlain(const TubeData& t) {
    return t.ReversalTurn == 0 && !t.HasUnmoveableCover && t.LockType == 0 && t.KeyType == 0 &&
           t.CompleteType == 0 && t.InType == 0;
}

// A plain tube of the board, chosen at random; `filled` picks among tubes holding layers.
size_t PickPlain(LevelRng& rng, const std::vector<TubeData>& tubes, bool filled) {
    std::vector<size_t> choice;
    for (size_t i = 0; i < tubes.size(); ++i) {
        if (IsPlain(tubes[i]) && tubes[i].Contain.empty() != filled) choice.push_back(i);
    }
    if (choice.empty()) throw std::logic_error("no plain tube left for a mechanic");
    return choice[rng.Below(choice.size())];
}

// Shuffles a copy and keeps its head. The count must not exceed the palette size, or resize would
// pad with colour 0; the callers ask for at most 3 of at least 4 colours.
std::vector<int> DistinctColours(LevelRng& rng, const std::vector<int>& palette, int count) {
    std::vector<int> c = palette;
    rng.Shuffle(c);
    c.resize(static_cast<size_t>(count));
    return c;
}

ExtraLevelData RandomLevel(LevelRng& rng, const Theme& theme, int colours) {
    std::vector<int> palette;
    for (int c = 1; c <= 12; ++c)
        palette.push_back(c);
    rng.Shuffle(palette);
    palette.resize(static_cast<size_t>(colours));
    std::vector<int> layers;
    for (int c : palette)
        layers.insert(layers.end(), 4, c);
    rng.Shuffle(layers);

    std::vector<TubeData> tubes(static_cast<size_t>(colours + 2));
    for (int i = 0; i < colours; ++i)
        tubes[static_cast<size_t>(i)].Contain.assign(layers.begin() + 4 * i, layers.begin() + 4 * i + 4);

    if (theme.lock) {
        const int pairs = colours >= 6 ? 2 : 1;
        for (int k = 1; k <= pairs; ++k) {
            // The lock makes its tube no longer plain, so the key lands on a different one. Both
            // carry the same number k, which pairs them.
            tubes[PickPlain(rng, tubes, true)].LockType = k;
            tubes[PickPlain(rng, tubes, true)].KeyType = k;
        }
    }
    if (theme.reversal) {
        const int count = colours >= 7 ? 2 : 1;
        const int first = rng.Range(2, 5);
        // A second turn always differs from the first: 2, 3, 4 and 5 give 3, 4, 5 and 2.
        for (int r = 0; r < count; ++r)
            tubes[PickPlain(rng, tubes, true)].ReversalTurn = r == 0 ? first : 2 + (first - 1) % 4;
    }
    if (theme.inType) {
        const int count = rng.Range(1, 2);
        const std::vector<int> c = DistinctColours(rng, palette, count);
        for (int i = 0; i < count; ++i)
            tubes[PickPlain(rng, tubes, rng.Chance(1, 2))].InType = c[static_cast<size_t>(i)];
    }
    if (theme.completeType) {
        const int count = rng.Range(2, 3);
        const std::vector<int> c = DistinctColours(rng, palette, count);
        for (int i = 0; i < count; ++i)
            tubes[PickPlain(rng, tubes, true)].CompleteType = c[static_cast<size_t>(i)];
    }
    if (theme.cover) {
        // Covered tubes stay out of play for the whole level, so they start empty.
        const int count = rng.Range(1, 2);
        // Inserted after the other mechanics are placed, as extra tubes at any position from first
        // to last. Index and the row split come later because insertion shifts the tubes.
        for (int i = 0; i < count; ++i) {
            TubeData covered;
            covered.HasUnmoveableCover = true;
            tubes.insert(tubes.begin() + static_cast<std::ptrdiff_t>(rng.Below(tubes.size() + 1)), covered);
        }
    }

    ExtraLevelData level;
    level.MysteryLevel = theme.mystery;
    const size_t n = tubes.size();
    // Up to six tubes go in the top row; beyond that the top takes the larger half, so 7 split
    // into 4 and 3.
    const size_t topCount = n <= 6 ? n : (n + 1) / 2;
    for (size_t i = 0; i < n; ++i) {
        tubes[i].Index = static_cast<int>(i);
        (i < topCount ? level.LevelContainTop : level.LevelContainBottom).push_back(tubes[i]);
    }
    return level;
}

bool Acceptable(const ExtraLevelData& level) {
    const SpecialPlay start = SpecialPlay::Start(level);
    for (size_t i = 0; i < start.tubes.size(); ++i) {
        const TubeData& t = start.tubes[i];
        if (start.complete[i]) return false;
        // A key that goes at the first pour would make its lock pointless.
        if (t.KeyType > 0 && PourRules::ReleasesKey(t, start.counts)) return false;
    }
    return true;
}

}  // namespace

std::string SpecialLevels::ThemeOf(int levelIndex) {
    // The level number must not be negative, as the remainder could then index before the table.
    return kThemes[levelIndex % kThemeCount].name;
}

int SpecialLevels::ColoursOf(int levelIndex) {
    // One colour more every 8 levels: 4 for levels 0 to 7, 5 for 8 to 15, and 9 from level 40 on.
    return std::min(9, 4 + levelIndex / 8);
}

std::vector<SpecialLevel> SpecialLevels::Generate(int count, const std::function<void(int)>& progress) const {
    if (count < 0) throw std::invalid_argument("the level count must not be negative");
    std::vector<SpecialLevel> levels;
    std::set<std::string> seen;
    for (int n = 0; n < count; ++n) {
        const Theme& theme = kThemes[n % kThemeCount];
        const int colours = ColoursOf(n);
        LevelRng rng(LevelRng::Derive(_seed, static_cast<uint64_t>(n)));
        struct Candidate {
            ExtraLevelData data;
            size_t states;
            std::string shape;
        };
        std::vector<Candidate> candidates;
        for (int attempt = 0; static_cast<int>(candidates.size()) < Candidates; ++attempt) {
            if (attempt > 5000)
                throw std::runtime_error("special level " + std::to_string(n) +
                                         ": no board meets the guarantees");
            ExtraLevelData level = RandomLevel(rng, theme, colours);
            if (!Acceptable(level)) continue;
            std::string shape = SpecialLevelShape(level);
            if (seen.count(shape)) continue;
            const ProofResult proof = SpecialSolver::Prove(level, ProofStateLimit);
            // Running into the state limit counts as a failure too, so only boards with a found
            // solution of at least one pour stay.
            if (proof.status != ProofStatus::Solvable || proof.moves.empty()) continue;
            candidates.push_back({std::move(level), proof.statesVisited, std::move(shape)});
        }
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.states < b.states; });
        // Later levels take a harder pick among their candidates.
        const int quantile = std::min(800, 200 + 15 * n);
        // With five candidates the index is 4 * quantile / 1000: level 0 takes the easiest (0),
        // level 20 the middle one (2), and from level 37 on it stays at 3, so the last candidate
        // is not taken.
        Candidate& pick = candidates[static_cast<size_t>((Candidates - 1) * quantile / 1000)];
        pick.data.LevelIndex = n;
        // Hashed after LevelIndex is set and while Id is still unset; the shape was taken earlier
        // and depends on neither.
        pick.data.Id = Util::CalculateMD5Hash(ToJson(pick.data)).substr(0, 12);
        seen.insert(pick.shape);
        SpecialLevel level;
        level.data = std::move(pick.data);
        level.mechanics = theme.name;
        level.colours = colours;
        level.tubes =
            static_cast<int>(level.data.LevelContainTop.size() + level.data.LevelContainBottom.size());
        level.proofStates = pick.states;
        levels.push_back(std::move(level));
        if (progress) progress(n + 1);
    }
    return levels;
}

}  // namespace flasko
