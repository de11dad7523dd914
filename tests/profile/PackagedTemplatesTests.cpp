// The configuration tables packaged with the game (the build's data folder).
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "analytics/GAnalyticKey.h"
#include "profile/GameConfig.h"
#include "profile/TemplateManager.h"

using namespace flasko;

namespace {

template <class Row>
size_t RowsOf() {
    return TemplateManager::LoadTable<Row>().size();
}

bool IsToken(const std::string& word) {
    if (word.size() != 6) return false;
    for (char c : word)
        if (!std::islower(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

}  // namespace

TEST(PackagedTemplates, EveryTableOfThisPackageLoads) {
    EXPECT_GT(RowsOf<AdanalyticTemplate>(), 0u);
    EXPECT_GT(RowsOf<AnalyticTemplate>(), 0u);
    EXPECT_GT(RowsOf<AwardTemplate>(), 0u);
    EXPECT_EQ(RowsOf<BallTemplate>(), 12u);
    EXPECT_GT(RowsOf<IapTemplate>(), 0u);
    EXPECT_GT(RowsOf<ItemTemplate>(), 0u);
    EXPECT_EQ(RowsOf<PlugTemplate>(), static_cast<size_t>(GameConfig::PlugThemeCount));
    EXPECT_EQ(RowsOf<TubeunlocklevelTemplate>(), static_cast<size_t>(GameConfig::TubeThemeCount));
}

TEST(PackagedTemplates, PlugsHaveOneOrderEachAndTheBoardPlugExists) {
    const auto plugs = TemplateManager::LoadTable<PlugTemplate>();
    std::set<int> orders, levels;
    int boardPlugs = 0;
    for (const auto& [id, plug] : plugs) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(orders.insert(plug.order).second) << "order used twice";
        EXPECT_TRUE(levels.insert(plug.unlockLevel).second) << "unlock level used twice";
        EXPECT_EQ(plug.name, "img_plug_" + std::to_string(plug.order));
        if (plug.order == 9) ++boardPlugs;  // the board always draws the plug of order 9
    }
    EXPECT_EQ(boardPlugs, 1);
    EXPECT_EQ(*orders.begin(), 1);
    EXPECT_EQ(*orders.rbegin(), GameConfig::PlugThemeCount);
}

TEST(PackagedTemplates, EveryAnalyticsEventHasOneTokenRow) {
    const auto ads = TemplateManager::LoadTable<AdanalyticTemplate>();
    const auto events = TemplateManager::LoadTable<AnalyticTemplate>();
    for (const std::string_view name : GAnalyticKey::All())
        EXPECT_EQ(ads.Contains(name) + events.Contains(name), 1) << name;
    EXPECT_EQ(ads.size() + events.size(), GAnalyticKey::Count);

    // Tokens are Adjust-style (six lowercase letters or digits), never shared between events.
    std::set<std::string> tokens;
    auto check = [&](const std::string& id, const std::string& word) {
        if (word.empty()) return;
        EXPECT_TRUE(IsToken(word)) << id << ": " << word;
        EXPECT_TRUE(tokens.insert(word).second) << id << ": " << word;
    };
    for (const auto& [id, row] : ads) {
        check(id, row.AndroidWord);
        check(id, row.iOSWord);
    }
    for (const auto& [id, row] : events) {
        check(id, row.AndroidWord);
        check(id, row.iOSWord);
    }
    EXPECT_FALSE(events.At("level_clear").AndroidWord.empty());
}
