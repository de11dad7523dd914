// The cloud profile as it travels: its JSON keys in their order, the default profile, the summary,
// and what a cloud text may hold before it is used.
#include <gtest/gtest.h>

#include "account/SyncDataInfo.h"
#include "account/SyncDataManager.h"
#include "profile/GameConfig.h"

namespace flasko {
namespace {

TEST(SyncDataInfo, WritesEveryKeyInItsOrderAndReadsItBack) {
    SyncDataInfo info = SyncDataManager::GetSyncDataInfoDefault();
    info.SyncDataLevelData = {12, 11, {1, 0, 1}};
    info.SyncDataItemData.CoinCnt = 345;
    info.SyncSpecialDataLevel = {2, 1, {0, 1}};
    info.SyncLastLevelData = {7, 12, 0};
    const std::string json = info.ToJson();
    EXPECT_EQ(
        json.substr(0, json.find("\"GotTubeHistory\"")),
        R"({"VersionCode":0,"SyncDataLevelData":{"HighestLevel":12,"NowLevel":11,"AddTubeHistory":[1,0,1]},)"
        R"("SyncDataItemData":{"CoinCnt":345},"SyncDataTheme":{"SyncDataTube":{"CurUseTube":1,)");
    EXPECT_NE(json.find(R"("SyncDataPlug":{"CurUsePlug":1,"GotPlugHistory":[true,true,false,)"),
              std::string::npos);
    EXPECT_NE(
        json.find(
            R"(},"SyncLastLevelData":{"LastSpecialLevelRewardIndex":7,"LastLevel":12,"LastLevelType":0},)"
            R"("SyncSpecialDataLevel":{"SpecialHighestLevel":2,"SpecialNowLevel":1,)"
            R"("SpecialAddTubeHistory":[0,1]}})"),
        std::string::npos);

    SyncDataInfo back;
    ASSERT_EQ(SyncDataInfo::FromJson(json, back), SyncDataInfo::ReadResult::Ok);
    EXPECT_EQ(back, info);
}

TEST(SyncDataInfo, TheDefaultProfileIsAFreshOneAndItsSummaryShowsLevelOne) {
    const SyncDataInfo d = SyncDataManager::GetSyncDataInfoDefault();
    EXPECT_EQ(d.VersionCode, GameConfig::SyncDataVersion);
    EXPECT_EQ(d.SyncSpecialDataLevel.SpecialHighestLevel, -1);
    EXPECT_EQ(d.SyncSpecialDataLevel.SpecialNowLevel, -1);
    EXPECT_EQ(d.SyncDataTheme.SyncDataTube.GotTubeHistory.size(), 15u);
    EXPECT_EQ(d.SyncDataTheme.SyncDataBgTheme.GotBgTheme.size(), 24u);
    EXPECT_EQ(d.SyncDataTheme.SyncDataPlug.GotPlugHistory.size(), 13u);
    EXPECT_EQ(d.SyncDataTheme.SyncDataBgTheme.CurUseBgTheme, 0);
    EXPECT_EQ(d.SyncDataTheme.SyncDataPlug.CurUsePlug, 1);
    EXPECT_EQ(SyncDataManager::SyncDataInfoToMigratItemData(d), (MigratItemData{0, 0, 1, 2}));

    // Keys a copy lacks keep the fresh record's values ("{}" is the default profile's summary less
    // its skin lists).
    SyncDataInfo empty;
    ASSERT_EQ(SyncDataInfo::FromJson("{}", empty), SyncDataInfo::ReadResult::Ok);
    EXPECT_EQ(empty, SyncDataInfo{});
}

struct CloudText {
    const char* what;
    const char* json;
    SyncDataInfo::ReadResult result;
};

class SyncDataInfoRead : public ::testing::TestWithParam<CloudText> {};

TEST_P(SyncDataInfoRead, TakesOnlyWhatTheGameCanUse) {
    SyncDataInfo into;
    into.SyncDataItemData.CoinCnt = 99;
    std::string problem;
    EXPECT_EQ(SyncDataInfo::FromJson(GetParam().json, into, &problem), GetParam().result) << problem;
    if (GetParam().result != SyncDataInfo::ReadResult::Ok) {
        EXPECT_FALSE(problem.empty());
        EXPECT_EQ(into.SyncDataItemData.CoinCnt, 99) << "nothing of a refused copy is taken";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SyncDataInfoRead,
    ::testing::Values(
        CloudText{"fields", R"({"SyncDataItemData":{"CoinCnt":5},"Unknown":[1]})",
                  SyncDataInfo::ReadResult::Ok},
        CloudText{"null fields", R"({"SyncDataLevelData":null,"SyncDataItemData":{"CoinCnt":null}})",
                  SyncDataInfo::ReadResult::Ok},
        CloudText{"not JSON", "{\"Coin", SyncDataInfo::ReadResult::Unusable},
        CloudText{"a list", "[1,2]", SyncDataInfo::ReadResult::Unusable},
        CloudText{"a text for a number", R"({"SyncDataItemData":{"CoinCnt":"lots"}})",
                  SyncDataInfo::ReadResult::Unusable},
        CloudText{"a fraction", R"({"SyncDataItemData":{"CoinCnt":1.5}})",
                  SyncDataInfo::ReadResult::Unusable},
        CloudText{"negative coins", R"({"SyncDataItemData":{"CoinCnt":-1}})",
                  SyncDataInfo::ReadResult::Unusable},
        CloudText{"coins past int", R"({"SyncDataItemData":{"CoinCnt":4294967296}})",
                  SyncDataInfo::ReadResult::Unusable},
        CloudText{"a level past any level file", R"({"SyncDataLevelData":{"HighestLevel":100001}})",
                  SyncDataInfo::ReadResult::Unusable},
        CloudText{"a history mark of 2", R"({"SyncDataLevelData":{"AddTubeHistory":[1,2]}})",
                  SyncDataInfo::ReadResult::Unusable},
        CloudText{"an unlock list of numbers", R"({"SyncDataTheme":{"SyncDataTube":{"GotTubeHistory":[1]}}})",
                  SyncDataInfo::ReadResult::Unusable},
        CloudText{"a background that does not exist",
                  R"({"SyncDataTheme":{"SyncDataBgTheme":{"CurUseBgTheme":24}}})",
                  SyncDataInfo::ReadResult::Unusable},
        CloudText{"a level type that does not exist", R"({"SyncLastLevelData":{"LastLevelType":2}})",
                  SyncDataInfo::ReadResult::Unusable},
        CloudText{"an object where a record belongs", R"({"SyncDataTheme":[]})",
                  SyncDataInfo::ReadResult::Unusable},
        CloudText{"a later version, whatever else it holds",
                  R"({"VersionCode":1,"SyncDataItemData":"anything"})",
                  SyncDataInfo::ReadResult::NewerVersion}),
    [](const ::testing::TestParamInfo<CloudText>& tested) {
        std::string name;
        for (const char* c = tested.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

}  // namespace
}  // namespace flasko
