/*
 * Builds a text form of a board that ignores tube order and colour numbers, for use as a lookup
 * key. A first pass collects where each colour's layers sit, the sorted distinct patterns are
 * numbered, and each tube is then written with those numbers in place of colours. The shape of a
 * special level is its JSON with number and identifier blanked.
 */
#include "levels/LevelSignature.h"

#include <algorithm>
#include <map>
#include <vector>

namespace flasko {

std::string LevelSignature(const Board& board) {
    // Each colour is described by where its layers sit: (layers in that tube, height) per layer.
    std::map<int, std::vector<std::pair<int, int>>> places;
    for (const auto& tube : board) {
        int filled = 0;
        for (int c : tube)
            filled += c != 0;
        int height = 0;
        for (int c : tube) {
            if (c == 0) continue;
            places[c].push_back({filled, height++});
        }
    }
    std::vector<std::vector<std::pair<int, int>>> profiles;
    for (auto& [colour, list] : places) {
        std::sort(list.begin(), list.end());
        profiles.push_back(list);
    }
    std::sort(profiles.begin(), profiles.end());
    profiles.erase(std::unique(profiles.begin(), profiles.end()), profiles.end());
    std::map<int, int> profileOf;
    for (const auto& [colour, list] : places) {
        profileOf[colour] =
            static_cast<int>(std::lower_bound(profiles.begin(), profiles.end(), list) - profiles.begin());
    }
    // A tube: per layer, bottom first, its colour's profile and the colour's first place in the tube.
    std::vector<std::string> tubes;
    for (const auto& tube : board) {
        std::vector<int> seen;
        std::string t;
        for (int c : tube) {
            if (c == 0) continue;
            auto it = std::find(seen.begin(), seen.end(), c);
            const int local = static_cast<int>(it - seen.begin());
            if (it == seen.end()) seen.push_back(c);
            // The second number separates colours that share a profile. Alone on a board, the
            // tubes 1,1,2,2 and 2,2,1,1 both read 0:0,0:0,0:1,0:1, since the two colours occupy
            // the same places.
            t += std::to_string(profileOf[c]) + ":" + std::to_string(local) + ",";
        }
        tubes.push_back(t + "|");
    }
    // Sorting drops the order of the tubes.
    std::sort(tubes.begin(), tubes.end());
    std::string out;
    for (const auto& t : tubes)
        out += t;
    return out;
}

std::string SpecialLevelShape(const ExtraLevelData& level) {
    ExtraLevelData copy = level;
    copy.Id.clear();
    copy.LevelIndex = 0;
    return ToJson(copy);
}

}  // namespace flasko
