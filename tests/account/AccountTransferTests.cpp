// Moving the profile: the upload replaces the cloud copy with this device's, the download replaces
// this device's profile with the cloud copy in its fixed order (the level rows rebuilt), and the
// cloud copies the game cannot use: unusable ones show as a fresh profile, a later game's is
// refused with a word to update.
#include <nlohmann/json.hpp>

#include "account/AccountDialogParts.h"
#include "account/PanelPopMigration.h"
#include "account/PanelPopMigrationConfirm.h"
#include "account/PanelPopMigrationDetail.h"
#include "account/PanelPopSyncState.h"
#include "engine/Image.h"
#include "engine/PreferenceStore.h"
#include "profile/ExtraTubeManager.h"
#include "profile/GLanguageKey.h"
#include "profile/LanguageManager.h"
#include "profile/SqliteManager.h"
#include "support/AccountFixture.h"

namespace flasko {
namespace {

// Prepares an account and its cloud copy on the server, gives the device a profile of its own, and
// then walks the dialogs from the settings through the comparison and the confirmation to the
// result. AccountWithCopy sets up the server side and signs in, OpenDetail goes as far as the
// comparison, and Confirm picks the direction. The player must be signed in before OpenDetail, and
// Confirm needs the comparison open. The profile is spread over StatusManager, the SQLite rows and
// ExtraTubeManager, so the results are read back from each of them.
class AccountTransferTest : public test::AccountFixture {
protected:
    // A signed-in player whose account holds `copy` (none: never uploaded); the token in `token`.
    void AccountWithCopy(const std::optional<std::string>& copy) {
        // The counter gives each call an address of its own (transfer1, transfer2 and so on), so a
        // test that loops over copies never meets the account of an earlier round.
        const Identity me =
            MakeIdentity("transfer" + std::to_string(++_accounts) + "@example.com", "facebook");
        token = RegisterToken();
        ASSERT_TRUE(BindFacebook(token, me));
        if (copy) {
            ASSERT_TRUE(UploadCopy(token, *copy));
        }
        // Signing in comes last, when the binding and the copy are already on the server for the
        // game to fetch.
        SignedInWithFacebook(token, me);
    }
    // From the settings to the comparison (the player is signed in already).
    void OpenDetail() {
        OpenTransfer();
        ASSERT_TRUE(StepUntil([] { return Open<PanelPopMigrationDetail>() != nullptr; }));
        Settle();
    }
    // Taps the chosen direction in the comparison, checks that the confirmation was opened for
    // that direction, and accepts it. It does not settle after the last tap, so the caller can
    // still catch the sync dialog while it is working.
    void Confirm(bool upload) {
        auto* detail = Open<PanelPopMigrationDetail>();
        ASSERT_NE(detail, nullptr);
        Tap(upload ? detail->BtnUpload.Get() : detail->BtnDownload.Get());
        Settle();
        auto* confirm = Open<PanelPopMigrationConfirm>();
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->Data().isUpload, upload);
        // One arrow serves both directions: an x scale of -1 mirrors it for an upload, 1 leaves it
        // as drawn for a download.
        EXPECT_EQ(confirm->Compare->ImgArrow->GetNode()->LocalScale().x, upload ? -1.0f : 1.0f);
        Tap(confirm->BtnConfirm.Get());
    }
    // Keeps the order of the parts, so a whole column can be compared with a list of expected
    // texts in one check.
    static std::vector<std::string> Column(const PartList<TextBase>& texts) {
        std::vector<std::string> values;
        for (TextBase* t : texts)
            values.push_back(t->GetText());
        return values;
    }
    // Reduces the level rows to pairs of id and extra-tube flag, which compare with == and print
    // readably when a check fails.
    static std::vector<std::pair<int, bool>> Rows() {
        std::vector<std::pair<int, bool>> rows;
        for (const auto& r : SqliteManager::Instance().GetAllLevelDataInfo())
            rows.emplace_back(r.Id, r.ExtraTubeUsed);
        return rows;
    }

    std::string token;

private:
    int _accounts = 0;
};

TEST_F(AccountTransferTest, AnUploadReplacesTheCloudCopyWithThisDevicesProfile) {
    AccountWithCopy(R"({"SyncDataItemData":{"CoinCnt":1}})");
    PlayLevel(7);
    StatusManager::SetCoin(640);
    StatusManager::SetCurrentBgIndex(1);
    // Seven rows for the seven levels below index 7, with the extra tube used in 1 and 6. They
    // come back as the history {0, 1, 0, 0, 0, 0, 1} in the uploaded copy.
    ASSERT_TRUE(SqliteManager::Instance().InsertDataAll(std::vector<LevelDataInfo>{
        {0, false}, {1, true}, {2, false}, {3, false}, {4, false}, {5, false}, {6, true}}));
    // Has to follow the insert, so that the manager starts from the rows just written.
    ExtraTubeManager::Instance().Init();
    OpenDetail();
    Confirm(true);
    auto* syncing = Open<PanelPopSyncState>();
    ASSERT_NE(syncing, nullptr);
    EXPECT_EQ(syncing->Data().type, SyncType::UploadData);
    EXPECT_FALSE(syncing->BtnClose->GetNode()->ActiveSelf()) << "an upload is waited for";
    EXPECT_FALSE(syncing->BtnAction->GetNode()->ActiveSelf());
    // The dialog is looked up again in every step and checked for null, so no pointer is kept
    // across frames in which it might be replaced.
    ASSERT_TRUE(StepUntil([] {
        auto* state = Open<PanelPopSyncState>();
        return state && state->Data().state != SyncState::Syicing;
    }));
    Settle();
    EXPECT_EQ(Open<PanelPopSyncState>()->Data().state, SyncState::Successed);
    for (bool gone : {Open<PanelPopSetting>() == nullptr, Open<PanelPopMigrationDetail>() == nullptr,
                      Open<PanelPopMigrationConfirm>() == nullptr})
        EXPECT_TRUE(gone);

    SyncDataInfo stored;
    // Reads the server's copy with the game's own parser, which shows that what was uploaded can
    // also be downloaded again.
    ASSERT_EQ(SyncDataInfo::FromJson(CloudCopy(token), stored), SyncDataInfo::ReadResult::Ok);
    EXPECT_EQ(stored, SyncDataManager::GetLocalSyncData());
    EXPECT_EQ(stored.SyncDataLevelData.HighestLevel, 7);
    EXPECT_EQ(stored.SyncDataLevelData.AddTubeHistory, (std::vector<int>{0, 1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(stored.SyncDataItemData.CoinCnt, 640);
    EXPECT_EQ(stored.SyncDataTheme.SyncDataBgTheme.CurUseBgTheme, 1);
    // The cancel event is expected although the upload was confirmed, just as a confirmed download
    // reports its dialog's close.
    for (const char* event : {"data_upload_click", "data_upload_success", "data_upload_cancel"})
        EXPECT_TRUE(Sent(event)) << event;
    // Matches the start of the JSON text, so VersionCode must be the first key and 0 its value. A
    // count of 1 means the profile was sent once.
    EXPECT_EQ(log.With("[SyncDataNetWorkTool] send data：{\"VersionCode\":0,").size(), 1u);
}

TEST_F(AccountTransferTest, AnUploadAnsweredDoneSucceedsAndAFailedOneSaysSo) {
    struct Case {
        int status;
        const char* body;
        SyncState state;
        const char* event;
    };
    for (const Case& c : {Case{200, "DONE", SyncState::Successed, "data_upload_success"},
                          Case{500, "", SyncState::Failed, "data_upload_fail"}}) {
        SCOPED_TRACE(c.body);
        // Every request answers so; the comparison comes from the binding and fetch before.
        UseRoot(FixedRoot(200, "DONE"));
        SignedInWithFacebook("any", {"12345", "id"});
        PlayLevel(3);
        OpenDetail();
        // Swapped only after the comparison is open: the binding and fetch have had their 200, and
        // the second case's 500 meets the upload alone.
        UseRoot(FixedRoot(c.status, c.body));
        Confirm(true);
        ASSERT_TRUE(StepUntil([] {
            auto* state = Open<PanelPopSyncState>();
            return state && state->Data().state != SyncState::Syicing;
        }));
        EXPECT_EQ(Open<PanelPopSyncState>()->Data().state, c.state);
        EXPECT_TRUE(Sent(c.event));
        EXPECT_EQ(Open<PanelPopMigrationDetail>(), nullptr);
        // Both sides are booleans: for the success the settings must be gone, for the failure they
        // must still be open.
        EXPECT_EQ(Open<PanelPopSetting>() == nullptr, c.state == SyncState::Successed)
            << "only a success closes the settings";
    }
}

// The cloud copy: highest level index 5 with a history of three levels, on a device at index 9.
TEST_F(AccountTransferTest, ADownloadReplacesTheProfileInItsOrderAndRebuildsTheLevelRows) {
    SyncDataInfo cloud = SyncDataManager::GetSyncDataInfoDefault();
    // Highest level 5, current level 4 and an extra-tube history for levels 0 to 2 only. The
    // history is shorter than the highest level, so the download has to fill in the rest of the
    // rows.
    cloud.SyncDataLevelData = {5, 4, {1, 0, 1}};
    cloud.SyncSpecialDataLevel = {1, 0, {0}};
    cloud.SyncDataItemData.CoinCnt = 1234;
    cloud.SyncDataTheme.SyncDataTube.GotTubeHistory[3] = true;
    cloud.SyncDataTheme.SyncDataBgTheme = {3, std::vector<bool>(24, true)};
    cloud.SyncDataTheme.SyncDataPlug.CurUsePlug = 2;
    cloud.SyncLastLevelData = {3, 4, 0};
    AccountWithCopy(cloud.ToJson());
    PlayLevel(9);
    StatusManager::SetCoin(20);
    std::vector<LevelDataInfo> nine;
    // Rows 0 to 8 without an extra tube. Each true found in Rows() after the download was
    // therefore written by it.
    for (int i = 0; i < 9; ++i)
        nine.push_back({i, false});
    ASSERT_TRUE(SqliteManager::Instance().InsertDataAll(nine));
    ExtraTubeManager::Instance().Init();
    StatusManager::SetUndoUsedCount(1);
    // Puts a level in progress into the profile. Without it, the check that the download removes
    // the saved game would pass with nothing to remove.
    Game().SaveGameProcData();
    ASSERT_TRUE(StatusManager::GetGameProcData().has_value());
    int themeChanges = 0;
    struct Listener {
        int* count;
        void On(const GEvent_Game_Theme_Changed&) { ++*count; }
    } listener{&themeChanges};
    // The bus is given the address of a local object, so the listener is unregistered again before
    // the test ends.
    EventBus::Register(&listener, &Listener::On);

    OpenDetail();
    auto* detail = Open<PanelPopMigrationDetail>();
    // Coins, level, backgrounds and tubes. Levels are shown counted from 1, so index 5 reads "6"
    // here and the device's index 9 reads "10" below. The 24 are the backgrounds, all held, and
    // the 2 is the default tube plus number 3.
    EXPECT_EQ(Column(detail->Compare->TextCloudValues), (std::vector<std::string>{"1234", "6", "24", "2"}));
    EXPECT_EQ(Column(detail->Compare->TextLocalValues), (std::vector<std::string>{"20", "10", "2", "1"}));
    Confirm(false);
    // Taken off the bus right after the tap, before settling, so the one theme change expected
    // below has to be raised while the confirmation is handled.
    EventBus::UnRegister(&listener, &Listener::On);
    Settle();

    EXPECT_EQ(StatusManager::HighestLevelIndex(), 5);
    EXPECT_EQ(StatusManager::NowLevelIndex(), 4);
    // Rows 0..8 for the higher of the two profiles: the history's three, then extra tube used.
    EXPECT_EQ(Rows(), (std::vector<std::pair<int, bool>>{{0, true},
                                                         {1, false},
                                                         {2, true},
                                                         {3, true},
                                                         {4, true},
                                                         {5, true},
                                                         {6, true},
                                                         {7, true},
                                                         {8, true}}));
    // The manager's list must match the rows in the database: 1, 0, 1 from the history and true
    // for levels 3 to 8.
    EXPECT_EQ(ExtraTubeManager::Instance().AddTubeLevel(),
              (std::vector<bool>{true, false, true, true, true, true, true, true, true}));
    EXPECT_EQ(StatusManager::HighestSpecialLevelIndex(), 1);
    EXPECT_EQ(StatusManager::NowSpecialLevelIndex(), 0);
    EXPECT_EQ(ExtraTubeManager::Instance().SpecialLevelExtraTubeHistory(), (std::vector<bool>{false}));
    EXPECT_EQ(StatusManager::Coin(), 1234);
    EXPECT_EQ(StatusManager::UnlockTubeList(), cloud.SyncDataTheme.SyncDataTube.GotTubeHistory);
    EXPECT_EQ(StatusManager::CurrentBgIndex(), 3);
    EXPECT_EQ(StatusManager::UnlockBgList(), std::vector<bool>(24, true));
    EXPECT_EQ(StatusManager::CurrentPlugIndex(), 2);
    EXPECT_EQ(StatusManager::LastSpeicalLevelRewardIndex(), 3);
    EXPECT_EQ(StatusManager::LastLevel(), 4);
    EXPECT_EQ(StatusManager::CompletePanelShowCount(), 5);
    EXPECT_FALSE(StatusManager::GetGameProcData().has_value()) << "the old profile's level in progress";
    // The user info holds the coin count a second time, as JSON, and has to agree with Coin()
    // after the download.
    EXPECT_EQ(UserInfoData::FromJson(StatusManager::UserInfoData()).currency_count, 1234);
    EXPECT_EQ(themeChanges, 1);
    // A key left behind would mark the download as unfinished for the next start.
    EXPECT_FALSE(PreferenceStore::Default().HasKey(SyncDataManager::PendingDownloadKey));

    auto* done = Open<PanelPopSyncState>();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->Data().type, SyncType::SetData);
    EXPECT_EQ(done->Data().state, SyncState::Successed);
    EXPECT_EQ(Open<PanelPopSetting>(), nullptr);
    EXPECT_EQ(Open<PanelPopMigrationDetail>(), nullptr);
    EXPECT_TRUE(Sent("data_download_click"));
    EXPECT_TRUE(Sent("data_download_cancel")) << "a confirmed download still reports its dialog's close";
    // OK: the game goes on at the downloaded profile's last level.
    Tap(done->BtnAction.Get());
    ASSERT_TRUE(StepUntilBoard());
    // 4 is the copy's last level. Its highest level, 5, would show that the game went on from the
    // wrong value.
    EXPECT_EQ(Game().GetGameLevelData()->LevelIndex, 4);
}

TEST_F(AccountTransferTest, AfterADownloadThePlugsOfThePassedLevelsAreUnlocked) {
    SyncDataInfo cloud = SyncDataManager::GetSyncDataInfoDefault();
    cloud.SyncDataLevelData = {20, 20, {}};  // past the plugs of levels 3, 8 and 15, only two held
    cloud.SyncLastLevelData.LastLevel = 20;
    AccountWithCopy(cloud.ToJson());
    PlayLevel(3);
    OpenDetail();
    Confirm(false);
    Settle();
    // Checked before OK is tapped, because the missing plugs are unlocked only on the way to the
    // board.
    EXPECT_EQ(StatusManager::UnlockPlugList(), cloud.SyncDataTheme.SyncDataPlug.GotPlugHistory)
        << "the download stores the list as it came";
    Tap(Open<PanelPopSyncState>()->BtnAction.Get());
    ASSERT_TRUE(StepUntilBoard());
    // Four of the 13 plugs: the two the copy already held and two more for the levels passed. The
    // other nine stay locked.
    std::vector<bool> expected(13, false);
    for (size_t i : {0, 1, 2, 3})
        expected[i] = true;
    EXPECT_EQ(StatusManager::UnlockPlugList(), expected);
}

TEST_F(AccountTransferTest, CloudCopiesTheGameCannotUseShowAsAFreshProfile) {
    // An empty object, a coin count of the wrong type, a negative version and a level far out of
    // range. One bad value discards the whole copy: the 5 coins beside version -1 show as 0.
    for (const char* copy : {"{}", R"({"SyncDataItemData":{"CoinCnt":"lots"}})",
                             R"({"VersionCode":-1,"SyncDataItemData":{"CoinCnt":5}})",
                             R"({"SyncDataLevelData":{"HighestLevel":99999}})"}) {
        SCOPED_TRACE(copy);
        AccountWithCopy(std::string(copy));
        PlayLevel(3);
        OpenDetail();
        EXPECT_EQ(Column(Open<PanelPopMigrationDetail>()->Compare->TextCloudValues),
                  (std::vector<std::string>{"0", "1", "2", "1"}));
        // Compares every field, as the four texts of the column would not reveal a leftover value
        // elsewhere.
        EXPECT_EQ(*SyncDataManager::Instance()->SyncDataInfoRemote,
                  SyncDataManager::GetSyncDataInfoDefault());
    }
}

TEST_F(AccountTransferTest, ACopyFromALaterGameIsRefusedWithAWordToUpdate) {
    // The game writes VersionCode 0, so 1 marks a copy from a later one. The unknown key stands
    // for data that this game could not keep.
    AccountWithCopy(R"({"VersionCode":1,"SyncDataItemData":{"CoinCnt":9999},"NewThing":{}})");
    PlayLevel(3);
    // OpenDetail cannot be used here, since it asserts that the comparison opens, and this copy
    // must stop before it.
    OpenTransfer();
    ASSERT_TRUE(StepUntil([] {
        auto* state = Open<PanelPopSyncState>();
        return state && state->Data().state != SyncState::Syicing;
    }));
    Settle();
    auto* state = Open<PanelPopSyncState>();
    EXPECT_EQ(state->Data().state, SyncState::Failed);
    EXPECT_EQ(state->TextDes->GetText(),
              LanguageManager::Instance().GetText(GLanguageKey::sync_update_game_des));
    EXPECT_EQ(Open<PanelPopMigrationDetail>(), nullptr) << "nothing to download or overwrite";
    EXPECT_TRUE(SyncDataManager::Instance()->RemoteIsFromNewerVersion());
    // The refused copy's 9999 coins must not get into the remote data, which keeps its default of
    // 0.
    EXPECT_EQ(SyncDataManager::Instance()->SyncDataInfoRemote->SyncDataItemData.CoinCnt, 0);
    EXPECT_FALSE(Sent("data_download_success"));
}

}  // namespace
}  // namespace flasko
