// Level starts, rows, restart and the level progress.
#include <gtest/gtest.h>

#include "core/LevelManager.h"
#include "core/Records.h"
#include "core/Util.h"
#include "support/BoardHarness.h"
#include "support/TestFolders.h"
#include "view/BoardPool.h"
#include "view/WaterItem.h"

namespace flasko::test {
namespace {

// Tests run on the packaged levels unless they call UseLevels, which must come before StartLevel.
class LevelLifecycle : public BoardFixture {
protected:
    // Level files of our own: level i holds the given tubes.
    void UseLevels(const std::vector<Board>& levels) {
        data = std::make_unique<TempDataRoot>();
        // The number of levels is stored apart from the level files, so it has to agree with the
        // files written in the loop.
        data->WriteText("Level/Level_Count", std::to_string(levels.size()));
        for (size_t i = 0; i < levels.size(); ++i) {
            LevelData level;
            level.LevelIndex = static_cast<int>(i);
            level.LevelContain = levels[i];
            // A level file is encrypted JSON, so the text goes through the same form that the
            // level loader expects.
            data->WriteText(LevelFiles::LevelPath(LevelType::Normal, static_cast<int>(i)),
                            Util::Encrypt(ToJson(level)));
        }
        // Init comes last, since the manager has to pick up the new count and files.
        LevelManager::Instance().Init();
    }
    void TearDown() override {
        data.reset();
        BoardFixture::TearDown();
    }
    std::unique_ptr<TempDataRoot> data;
};

TEST_F(LevelLifecycle, AFreshLevelIsBuiltFromItsFileInBoardOrder) {
    StartLevel(0);
    const auto level = LevelManager::Instance().GetLevelData(0);
    ASSERT_TRUE(level);
    ASSERT_EQ(Gm().GetTubeList().size(), level->LevelContain.size());
    EXPECT_EQ(Gm().BaseLevelList(), level->LevelContain);
    for (int i = 0; i < static_cast<int>(level->LevelContain.size()); ++i) {
        EXPECT_EQ(T(i).GetTubeData().Index, i);
        EXPECT_EQ(T(i).GetNode()->Name(), "Tube" + std::to_string(i));
    }
    // The solver's form gives back the file's tubes, zeros included.
    EXPECT_EQ(Gm().GetNowLevelList(), level->LevelContain);
    EXPECT_EQ(FirebaseCount("level_enter"), 1);
}

// Up to six tubes stay in the top row. Above that the rows are halved and an odd tube goes on top:
// 7 gives 4 and 3, 9 gives 5 and 4.
TEST_F(LevelLifecycle, TubesSplitIntoOneRowUpToSixAndTheLargerHalfOnTop) {
    struct Case {
        int tubes, top;
    };
    const std::vector<Case> cases = {{2, 2}, {3, 3}, {5, 5}, {6, 6}, {7, 4}, {8, 4}, {9, 5}};
    std::vector<Board> levels;
    for (const Case& c : cases) {
        Board board;
        // Tube i holds the single colour i + 1, so its content shows which place in the file it
        // came from. The zeros are empty places and do not appear in Contain.
        for (int i = 0; i < c.tubes; ++i)
            board.push_back({i + 1, 0, 0, 0});
        levels.push_back(board);
    }
    UseLevels(levels);
    for (size_t n = 0; n < cases.size(); ++n) {
        SCOPED_TRACE(cases[n].tubes);
        StartLevel(static_cast<int>(n));
        const auto& level = *Gm().GetGameLevelData();
        ASSERT_EQ(static_cast<int>(level.LevelContainTop.size()), cases[n].top);
        ASSERT_EQ(static_cast<int>(level.LevelContainBottom.size()), cases[n].tubes - cases[n].top);
        // Index runs on over the bottom row: it is the tube's place in the file.
        for (int i = 0; i < cases[n].tubes; ++i) {
            EXPECT_EQ(T(i).GetTubeData().Index, i);
            EXPECT_EQ(T(i).GetTubeData().Contain, std::vector<int>{i + 1});
            EXPECT_EQ(T(i).GetNode()->Parent(), &screen->Row(i < cases[n].top));
        }
        EXPECT_EQ(screen->Row(false).ActiveSelf(), cases[n].tubes > 6);
    }
}

TEST_F(LevelLifecycle, TheFirstOpenPlaysTheHighestLevelAndALevelPastTheEndPlaysTheLast) {
    StatusManager::SetNowLevelIndex(4);
    StatusManager::SetHighestLevelIndex(9);
    // The last argument marks the first open. With it set, the requested level 4 gives way to the
    // highest level, 9, which also becomes the current one.
    Gm().StartGame(4, false, false, true);
    EXPECT_EQ(Gm().GetGameLevelData()->LevelIndex, 9);
    EXPECT_EQ(StatusManager::NowLevelIndex(), 9);

    int started = -1;
    // The handler writes to a local variable by reference, so it has to be unregistered before the
    // test returns.
    EventBus::Register<GEvent_Start_Game>(this, 1,
                                          [&](const GEvent_Start_Game& e) { started = e.LevelIndex; });
    const int last = LevelManager::Instance().TotalLevelCount() - 1;
    Gm().StartGame(last + 50, false, false, false);
    EventBus::UnRegister<GEvent_Start_Game>(this, 1);
    // The event carries the level really played, not the number asked for.
    EXPECT_EQ(started, last);
    EXPECT_EQ(Gm().BaseLevelList(), LevelManager::Instance().GetLevelData(last)->LevelContain);
}

TEST_F(LevelLifecycle, ANewLevelReturnsThePreviousBoardToThePools) {
    StartLevel(0);
    const int tubes = static_cast<int>(Gm().GetTubeList().size());
    EXPECT_EQ(BoardPool::InUse(BoardPool::TUBE_OBJ_POOL), tubes);
    EXPECT_EQ(BoardPool::InUse(BoardPool::WATER_ITEM_POOL), tubes * 4);
    StartLevel(1);
    const int next = static_cast<int>(Gm().GetTubeList().size());
    // After the second start the counts match the new board alone. If the first board had kept its
    // objects, they would be the sum of both.
    EXPECT_EQ(BoardPool::InUse(BoardPool::TUBE_OBJ_POOL), next);
    EXPECT_EQ(BoardPool::InUse(BoardPool::TUBE_HOLDER_POOL), next);
    EXPECT_EQ(BoardPool::InUse(BoardPool::WATER_ITEM_POOL), next * 4);
}

// A copied object could still point at the parts of the one it was copied from. Each part is
// therefore checked to lie under its own tube or holder.
TEST_F(LevelLifecycle, PoolsThatGrowFromUsedObjectsGiveTubesTheirOwnParts) {
    StartLevel(0);
    // A bigger board than the pools were made for: they grow by copying objects already used.
    std::vector<TubeData> top, bottom;
    for (int i = 0; i < 7; ++i) {
        top.push_back(Tube({i % 4 + 1, 5}));
        bottom.push_back(Tube({5, i % 4 + 1}));
    }
    StartBoard(top, bottom);
    ASSERT_EQ(Gm().GetTubeList().size(), 14u);
    for (TubeObj* tube : Gm().GetTubeList()) {
        Node* holder = tube->TubeHolder()->GetNode();
        EXPECT_TRUE(holder->IsDescendantOf(tube->GetNode()));
        EXPECT_TRUE(tube->GetWaterObj()->GetNode()->IsDescendantOf(holder));
        EXPECT_TRUE(tube->GetWaterObj()->ImgWaterMask()->IsDescendantOf(holder));
        EXPECT_TRUE(tube->ImgCover()->GetNode()->IsDescendantOf(tube->GetNode()));
        for (WaterItem* band : tube->WaterItems()) {
            EXPECT_TRUE(band->GetNode()->IsDescendantOf(holder));
            EXPECT_TRUE(band->ImgWater()->GetNode()->IsDescendantOf(band->GetNode()));
        }
    }
    // And they play: a pour between two tubes of the bottom row.
    Pour(13, 9);
    // Tube 13 is the seventh of the bottom row, {5, 3}, and tube 9 the third, also {5, 3}. The
    // last element is the top of the tube, so one 3 moves over and three of four places are
    // filled, which is the 0.75 below.
    EXPECT_EQ(Contents(9), (std::vector<int>{5, 3, 3}));
    EXPECT_FLOAT_EQ(T(9).GetWaterObj()->waterAmount, 0.75f);
}

TEST_F(LevelLifecycle, RestartPutsEveryTubeBackAndKeepsAnExtraTubeEmpty) {
    UseLevels({{{1, 2, 1, 2}, {2, 1, 2, 1}, {0, 0, 0, 0}}});
    StartLevel(0);
    // An extra tube, as the game screen adds one.
    auto extra = std::make_shared<TubeData>();
    // The file's tubes take indexes 0 to 2, so the extra one gets 3. The level data and the tube
    // on screen share this one record.
    extra->Index = 3;
    Gm().GetGameLevelData()->LevelContainTop.push_back(extra);
    BoardBuilder::CreateTube(extra, screen->Row(true));
    Pour(0, 2);
    Pour(1, 3);
    // Puts a saved game in place, so that the check at the end shows the restart removing it.
    Gm().SaveGameProcData();
    ASSERT_EQ(Gm().Undolist().size(), 2u);

    Gm().RestartGame();
    EXPECT_EQ(Contents(0), (std::vector<int>{1, 2, 1, 2}));
    EXPECT_EQ(Contents(1), (std::vector<int>{2, 1, 2, 1}));
    EXPECT_TRUE(Contents(2).empty());
    // The file has three tubes, so the fourth shows that a restart keeps the extra one and only
    // empties it.
    ASSERT_EQ(Gm().GetTubeList().size(), 4u);
    EXPECT_TRUE(Contents(3).empty());
    EXPECT_TRUE(Gm().Undolist().empty());
    EXPECT_EQ(Gm().BallMoveCount(), 0);
    EXPECT_FALSE(StatusManager::GetGameProcData());
}

TEST_F(LevelLifecycle, RestartDuringAPourEndsItAndSavesNothing) {
    UseLevels({{{1, 1, 1, 2}, {2, 2, 2, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}}});
    StartLevel(0);
    Tap(0);
    Tap(1);  // the 2 completes tube 1
    // Long enough to start the pour but not to finish it, so the restart meets a move still under
    // way.
    Step(0.3f);
    Gm().RestartGame();
    // Gives leftovers of the cancelled pour time to run. A late callback that still filled tube 1
    // or showed it as complete would be caught by the checks below.
    Settle();
    EXPECT_EQ(Contents(0), (std::vector<int>{1, 1, 1, 2}));
    EXPECT_EQ(Contents(1), (std::vector<int>{2, 2, 2}));
    EXPECT_FALSE(T(1).IsCompleteShown());
    EXPECT_FALSE(T(1).ImgCover()->GetNode()->ActiveSelf());
    // An index left in either list would keep its tube marked as busy after the restart.
    EXPECT_TRUE(Gm().OperationLockList().empty());
    EXPECT_TRUE(Gm().PullingInTubeList().empty());
    EXPECT_FALSE(StatusManager::GetGameProcData());
    EXPECT_EQ(T(0).TubeHolder()->GetNode()->Parent(), T(0).RTTubeHolder());
}

// A replay (level 3 while the highest is 10) goes back to the level reached without skipping it.
TEST_F(LevelLifecycle, WinsAdvanceTheProgressButNeverPastTheLastLevelNorOnAReplay) {
    const int last = LevelManager::Instance().TotalLevelCount() - 1;
    struct Case {
        int highest, now, highestAfter;
    };
    // In order: a win on the last level stays there, a replay of 3 returns to 10, and wins on the
    // highest level move 0 to 1 and 10 to 11. The current level ends equal to the highest in all
    // four.
    for (const Case c : {Case{last, last, last}, Case{10, 3, 10}, Case{0, 0, 1}, Case{10, 10, 11}}) {
        StatusManager::SetHighestLevelIndex(c.highest);
        StatusManager::SetNowLevelIndex(c.now);
        Gm().AddLevelCount();
        EXPECT_EQ(StatusManager::HighestLevelIndex(), c.highestAfter);
        EXPECT_EQ(StatusManager::NowLevelIndex(), c.highestAfter);
        EXPECT_EQ(StatusManager::LastLevel(), c.highestAfter);
        EXPECT_EQ(StatusManager::LastLevelType(), LevelType::Normal);
    }
}

// The setter and getter are deliberately checked apart: Special is stored as 1, while LevelType()
// still answers Normal.
TEST_F(LevelLifecycle, TheLevelTypeAlwaysReadsNormalAndOnlyStoresWhatIsSet) {
    Gm().SetLevelType(LevelType::Special);
    EXPECT_EQ(Gm().LevelType(), LevelType::Normal);
    EXPECT_EQ(StatusManager::CurLevelType(), 1);
}

}  // namespace
}  // namespace flasko::test
