/*
 * Drives ThemeManager from a stored profile and loaded tables to unlock lists, sprite names,
 * loaders and the delayed release of unused sprites. The fixture loads TemplateManager and makes a
 * new ThemeManager for each test; Init() then works out the unlock lists, stores them back through
 * StatusManager and sends GEvent_Game_Theme_Changed. RefreshSprite() sends the same event after a
 * loader swap. Scheduler, EventBus and the managers are shared by the process, so SetUp and
 * TearDown clear what a test leaves in them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "control/GameEvents.h"
#include "core/PackagedDataError.h"
#include "engine/EventBus.h"
#include "engine/Resources.h"
#include "engine/Scheduler.h"
#include "profile/GameConfig.h"
#include "profile/StatusManager.h"
#include "profile/TemplateManager.h"
#include "profile/ThemeManager.h"
#include "support/ProfileFixture.h"
#include "support/ShowAllEntries.h"
#include "support/TestFolders.h"

using namespace flasko;

namespace {

std::vector<bool> Flags(std::initializer_list<int> trueAt, size_t count) {
    std::vector<bool> v(count, false);
    for (int i : trueAt)
        v.at(static_cast<size_t>(i)) = true;
    return v;
}

class ThemeManagerTest : public flasko::testing::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        Scheduler::Instance().StopAll();
        TemplateManager::Instance().Init();
        // A new instance starts without a loader. The hook goes on afterwards, as it would be lost
        // with the old instance.
        ThemeManager::DestroyInstance();
        ThemeManager::Instance().SetReleaseHook([this] { ++releases; });
        EventBus::Register<GEvent_Game_Theme_Changed>(
            this, 0, [this](const GEvent_Game_Theme_Changed&) { ++changes; });
    }
    void TearDown() override {
        // The handler and the release hook both capture this fixture, so both must be gone before
        // it is.
        EventBus::UnRegister<GEvent_Game_Theme_Changed>(this, 0);
        Scheduler::Instance().StopAll();
        ThemeManager::DestroyInstance();
        ProfileFixture::TearDown();
    }
    void Wait(float seconds) {
        // Steps of 0.1 s can overshoot by about one step, so the release test keeps half a second
        // of distance from the expected moment.
        for (float t = 0; t < seconds; t += 0.1f)
            Scheduler::Instance().Update(0, 0.1f);  // real time: a paused game still releases
    }
    int releases = 0;
    int changes = 0;
};

TEST_F(ThemeManagerTest, AFreshProfileUnlocksTheFirstSkinsAndThePlugsOfPassedLevels) {
    // Must be stored before Init, which works out the plug list from it: 25 reaches the thresholds
    // 0, 3, 8, 15 and 25, but not 40.
    StatusManager::SetHighestLevelIndex(25);
    ThemeManager::Instance().Init();
    EXPECT_EQ(StatusManager::UnlockTubeList(), Flags({0}, 15));
    EXPECT_EQ(StatusManager::UnlockBgList(), Flags({0, 1}, 24));
    // Plugs unlock at levels 0, 3, 8, 15, 25, 40, ...: "at most the highest level index".
    EXPECT_EQ(StatusManager::UnlockPlugList(), Flags({0, 1, 2, 3, 4}, 13));
    EXPECT_EQ(changes, 1);
}

TEST_F(ThemeManagerTest, StoredListsAreResizedAndKeepWhatWasUnlocked) {
    // count is the wanted length. initial names the entries unlocked for an empty stored list; a
    // list with even one entry ignores it.
    struct Case {
        std::vector<bool> stored;
        int count;
        std::vector<int> initial;
        std::vector<bool> expected;
    };
    std::vector<bool> thirty = Flags({0, 5, 29}, 30);
    const Case cases[] = {
        {thirty, 24, {0, 1}, Flags({0, 5}, 24)},       // trimmed from the end
        {Flags({3}, 20), 24, {0, 1}, Flags({3}, 24)},  // new entries locked
        {{}, 24, {0, 1}, Flags({0, 1}, 24)},           // a new profile
        {Flags({}, 1), 15, {0}, Flags({}, 15)},        // an old entry keeps its value
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThemeManager::ResizeUnlockList(c.stored, c.count, c.initial), c.expected);

    // Through Init, the lists are stored back; a plug never locks again.
    StatusManager::SetUnlockBgList(thirty);
    StatusManager::SetUnlockPlugList(Flags({}, 5));
    StatusManager::SetHighestLevelIndex(0);
    ThemeManager::Instance().Init();
    EXPECT_EQ(StatusManager::UnlockBgList(), Flags({0, 5}, 24));
    // Stored entries keep their value (1 stays locked); plug 1 unlocks at level 0.
    EXPECT_EQ(StatusManager::UnlockPlugList(), Flags({0}, 13));
    // Level 0 alone would give entry 0. Entries 1 and 10 survive because Init adds unlocks to the
    // stored list and takes none away.
    StatusManager::SetUnlockPlugList(Flags({0, 1, 10}, 13));
    ThemeManager::Instance().Init();
    EXPECT_EQ(StatusManager::UnlockPlugList(), Flags({0, 1, 10}, 13));
}

TEST_F(ThemeManagerTest, TheBoardDrawsTubeSetOneBackgroundTwoAndPlugNine) {
    ThemeManager& t = ThemeManager::Instance();
    t.Init();
    // Length 4 has the bare name, 3 adds _three, and 5 to 7 add _five. In mask names the length
    // comes after _mask.
    EXPECT_EQ(t.GetCurrentTubeByLength(3), "img_tube_1_three");
    EXPECT_EQ(t.GetCurrentTubeByLength(4), "img_tube_1");
    EXPECT_EQ(t.GetCurrentTubeByLength(5), "img_tube_1_five");
    EXPECT_EQ(t.GetCurrentTubeByLength(7), "img_tube_1_five");
    EXPECT_EQ(t.GetCurrentTubeMaskByLength(3), "img_tube_1_mask_three");
    EXPECT_EQ(t.GetCurrentTubeMaskByLength(4), "img_tube_1_mask");
    EXPECT_EQ(t.GetCurrentTubeMaskByLength(6), "img_tube_1_mask_five");
    EXPECT_EQ(t.GetCurrentBgSprite(), "img_bg_2");
    for (int index : {-1, 0, 3, 8, 12, 40}) {
        // Starts as true so that a false afterwards shows the call wrote it. -1 and 40 lie outside
        // the 13 plugs and still give plug 9.
        bool outside = true;
        EXPECT_EQ(t.GetPlugSprite(index, outside), "img_plug_9") << index;
        EXPECT_FALSE(outside);
    }
    // Indexes start at 0, so 8 is plug 9; 13 is one past the last plug and gives 0.
    EXPECT_EQ(t.GetPlugUnlockLevel(8), 100);
    EXPECT_EQ(t.GetPlugUnlockLevel(13), 0);
    EXPECT_TRUE(t.IsHasPlugRewardByLevelIndex(99));  // plug 9 unlocks at level 100
    EXPECT_FALSE(t.IsHasPlugRewardByLevelIndex(100));
}

TEST_F(ThemeManagerTest, WithEveryEntryShownTheBoardDrawsTheSelectedSkins) {
    test::ScopedShowAllEntries on;
    ThemeManager& t = ThemeManager::Instance();
    t.Init();
    // A fresh profile: the first tube (the only one unlocked), background 0, plug 1.
    EXPECT_EQ(StatusManager::CurrentTubeIndex(), 0);
    EXPECT_EQ(t.GetCurrentTubeByLength(4), "img_tube_0");
    EXPECT_EQ(t.GetCurrentBgSprite(), "img_bg_0");
    StatusManager::SetCurrentTubeIndex(7);
    StatusManager::SetCurrentBgIndex(23);
    EXPECT_EQ(t.GetCurrentTubeByLength(3), "img_tube_7_three");
    EXPECT_EQ(t.GetCurrentTubeMaskByLength(5), "img_tube_7_mask_five");
    EXPECT_EQ(t.GetCurrentBgSprite(), "img_bg_23");
    struct PlugCase {
        int index;
        const char* sprite;
        bool outside;
    };
    for (const PlugCase& c : {PlugCase{0, "img_plug_1", false}, PlugCase{3, "img_plug_4", true},
                              PlugCase{12, "img_plug_13", false}, PlugCase{13, "", false}}) {
        // Starts as the opposite of the expected value, so a call that leaves it alone fails.
        // Index 13, past the end, must give an empty name and still write false.
        bool outside = !c.outside;
        EXPECT_EQ(t.GetPlugSprite(c.index, outside), c.sprite) << c.index;
        EXPECT_EQ(outside, c.outside) << c.index;
    }
    // A stored selection outside the skins (a damaged or foreign profile) draws the fixed look.
    StatusManager::SetCurrentTubeIndex(15);
    StatusManager::SetCurrentBgIndex(-2);
    EXPECT_EQ(t.GetCurrentTubeByLength(4), "img_tube_1");
    EXPECT_EQ(t.GetCurrentBgSprite(), "img_bg_2");

    // Off again: the fixed look whatever is stored, and the tube selection reads 1 and is not kept.
    test::ScopedShowAllEntries::Set(false);
    StatusManager::SetCurrentBgIndex(5);
    EXPECT_EQ(t.GetCurrentBgSprite(), "img_bg_2");
    StatusManager::SetCurrentTubeIndex(7);
    EXPECT_EQ(StatusManager::CurrentTubeIndex(), 1);
    test::ScopedShowAllEntries::Set(true);
    // 15 is what was stored while the setting was still on; the 7 written in between left no
    // trace.
    EXPECT_EQ(StatusManager::CurrentTubeIndex(), 15);
}

TEST_F(ThemeManagerTest, EachRefreshSwapsToTheOtherLoaderAndRecyclesThePrevious) {
    ThemeManager& t = ThemeManager::Instance();
    EXPECT_EQ(t.CurrentLoaderIndex(), -1);
    EXPECT_EQ(t.GetCurrentBgSprite(), "img_bg_2");  // before any loader: the name only
    // The board reloads when it hears the change, through the new loader.
    int heardOn = -2;
    // The handler runs inside RefreshSprite, after the swap, so heardOn gets the new index. Asking
    // for the background here lets the check below find img_bg_2 in the new loader. The key
    // &heardOn keeps this registration apart from the fixture's own, which uses this.
    EventBus::Register<GEvent_Game_Theme_Changed>(&heardOn, 0, [&](const GEvent_Game_Theme_Changed&) {
        heardOn = t.CurrentLoaderIndex();
        (void)t.GetCurrentBgSprite();
    });
    const int expected[] = {0, 1, 0, 1};
    for (int i = 0; i < 4; ++i) {
        t.RefreshSprite();
        const int cur = t.CurrentLoaderIndex();
        EXPECT_EQ(cur, expected[i]);
        EXPECT_EQ(heardOn, cur);
        // Two slots are used in turn: current runs 0, 1, 0, 1 while previous runs -1, 0, 1, 0,
        // where -1 means no loader yet.
        EXPECT_EQ(t.PreviousLoaderIndex(), i == 0 ? -1 : expected[i - 1]);
        ASSERT_NE(t.LoaderAt(cur), nullptr);
        EXPECT_TRUE(t.LoaderAt(cur)->Holds("img_bg_2"));
        EXPECT_EQ(t.LoaderAt(1 - cur), nullptr) << "the previous loader's slot is emptied";
    }
    EventBus::UnRegister<GEvent_Game_Theme_Changed>(&heardOn, 0);
}

TEST_F(ThemeManagerTest, ALookChangeReleasesUnusedSpritesThreeSecondsAfterTheLastChange) {
    ThemeManager& t = ThemeManager::Instance();
    t.RefreshSprite();
    EXPECT_EQ(changes, 1);
    Wait(2);
    t.RefreshSprite();
    EXPECT_EQ(changes, 2);
    // The second change comes at 2 s and restarts the delay, so the release is due at 5 s. The
    // checks fall at 4.5 s, when the first change alone would already have released, at 5.5 s, and
    // 5 s later to show it fires once.
    Wait(2.5f);
    EXPECT_EQ(releases, 0);
    Wait(1);
    EXPECT_EQ(releases, 1);
    Wait(5);
    EXPECT_EQ(releases, 1);
}

// The plug table as packaged, with its rows replaced.
class EditedTemplates {
public:
    // plugRows brings its own line breaks; the extra one added at the end is what the parser cuts
    // into. The copy runs first because copy_file fails on an existing target; WriteText then
    // replaces the copied plug table.
    explicit EditedTemplates(const std::string& plugRows) {
        std::filesystem::create_directories(_root.Path() / "Template");
        for (const auto& entry : std::filesystem::directory_iterator(_packaged / "Template"))
            std::filesystem::copy_file(entry.path(), _root.Path() / "Template" / entry.path().filename());
        _root.WriteText("Template/PlugTemplate",
                        "id|name|order|unlockLevel|isOutside\r\nstring|string|int|int|bool\r\nnotes\r\n" +
                            plugRows + "\r\n");
    }

private:
    // Members are set up in declaration order, so this one has to stay above _root; below it, it
    // would name the temporary folder.
    std::filesystem::path _packaged = Resources::Root();  // before the root moves
    test::TempDataRoot _root;
};

TEST_F(ThemeManagerTest, APlugTableWithoutTheBoardsPlugDrawsNoPlugAndDuplicatesAreRefused) {
    {
        EditedTemplates edited("1|img_plug_1|1|0|false\r\n2|img_plug_2|2|3|true\r\n");
        TemplateManager::Instance().Init();
        ThemeManager::Instance().Init();
        bool outside = true;
        EXPECT_EQ(ThemeManager::Instance().GetPlugSprite(8, outside), "");
        EXPECT_FALSE(outside);
    }
    // The first pair of rows shares an order, the second an unlockLevel. Their ids differ, so
    // TemplateManager accepts both tables and it is ThemeManager's Init that refuses them.
    for (const char* rows : {"1|a|1|0|false\r\n2|b|1|3|false\r\n", "1|a|1|5|false\r\n2|b|2|5|false\r\n"}) {
        EditedTemplates edited(rows);
        TemplateManager::Instance().Init();
        EXPECT_THROW(ThemeManager::Instance().Init(), PackagedDataError) << rows;
    }
    // Puts the packaged tables back into the shared manager once the edited roots are gone.
    TemplateManager::Instance().Init();
}

}  // namespace
