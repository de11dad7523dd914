// The bot with the desktop's ads on: it closes the interstitials after the levels through their
// close button, and on a board that has no solution it takes the extra tube by watching its
// rewarded video to the end, all through the real taps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "control/AutoPlayer.h"
#include "core/LevelFiles.h"
#include "core/LevelManager.h"
#include "core/Util.h"
#include "engine/Resources.h"
#include "support/GameBootFixture.h"
#include "support/TestFolders.h"

namespace flasko::test {
namespace {

class AutoPlayerWithAds : public GameBootFixture {
protected:
    void TearDown() override {
        bot.reset();
        GameBootFixture::TearDown();
        data.reset();
    }
    void Run(int levels, float seconds) {
        bot = std::make_unique<AutoPlayer>(levels);
        bot->SetOnFinished([this](bool ok) { result = ok; });
        bot->Attach(App::Instance());
        for (int i = 0; i < static_cast<int>(seconds / kFrame) && !result; ++i)
            Step();
    }
    size_t Count(std::string_view text) const {
        std::ifstream in(folder / DesktopAdPlugin::RecordFile);
        size_t n = 0;
        for (std::string line; std::getline(in, line);)
            n += line.find(text) != std::string::npos;
        return n;
    }
    // The packaged data with levels of our own: every level holds `board`.
    void UseLevels(int count, const Board& board) {
        const std::filesystem::path packaged = Resources::Root();
        data = std::make_unique<TempDataRoot>();
        for (const auto& entry : std::filesystem::directory_iterator(packaged)) {
            if (entry.path().filename() != "Level")
                std::filesystem::create_directory_symlink(entry.path(),
                                                          data->Path() / entry.path().filename());
        }
        data->WriteText("Level/Level_Count", std::to_string(count));
        for (int i = 0; i < count; ++i) {
            LevelData level;
            level.LevelIndex = i;
            level.LevelContain = board;
            data->WriteText(LevelFiles::LevelPath(LevelType::Normal, i), Util::Encrypt(ToJson(level)));
        }
    }

    std::unique_ptr<TempDataRoot> data;
    std::unique_ptr<AutoPlayer> bot;
    std::optional<bool> result;
};

TEST_F(AutoPlayerWithAds, ClosesTheInterstitialAfterEachLevelFromTheGateOn) {
    InstallAds();
    StatusManager::SetADSDK_DELAY_TIME(5);
    PlayLevel(2);  // the third level: winning it opens the gate
    Run(3, 200);
    ASSERT_TRUE(result.has_value()) << "the bot never finished";
    EXPECT_TRUE(*result) << bot->Error();
    EXPECT_EQ(Count("\"call\":\"showInterstitial\""), 3u);
    EXPECT_EQ(Count("OnInterstitialClosedCallback"), 2u) << "the third one is up as the run ends";
}

TEST_F(AutoPlayerWithAds, WatchesTheExtraTubeVideoToItsEndWhenABoardHasNoSolution) {
    UseLevels(8, {{1, 2, 3, 4}, {4, 3, 2, 1}, {1, 2, 3, 4}, {4, 3, 2, 1}, {0, 0, 0, 0}});
    InstallAds();
    StatusManager::SetADSDK_DELAY_TIME(5);
    PlayLevel(5);
    ASSERT_EQ(Game().GetTubeList().size(), 5u);
    Run(1, 120);
    ASSERT_TRUE(result.has_value()) << "the bot never finished";
    EXPECT_TRUE(*result) << bot->Error();
    EXPECT_EQ(Count("\"call\":\"showRv\""), 1u);
    EXPECT_EQ(Count("OnRvRewardedCallback"), 1u) << "watched to its end";
    EXPECT_EQ(Count("OnRvClosedCallback"), 1u);
    EXPECT_EQ(StatusManager::Coin(), 10) << "a level won with the extra tube pays 10 coins";
}

}  // namespace
}  // namespace flasko::test
