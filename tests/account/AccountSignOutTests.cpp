// Leaving the account: signing out keeps the profile and forgets the account; deleting it removes
// the cloud copy on the server, blocks every input until the answer and then signs out and goes on
// at the last level; a deletion that fails says so and changes nothing.
#include "account/PanelPopDeleteAccountConfirm.h"
#include "account/PanelPopDeleteAccountFail.h"
#include "account/PanelPopLogOut.h"
#include "account/PanelPopMigration.h"
#include "account/PanelPopMigrationDetail.h"
#include "support/AccountFixture.h"

namespace flasko {
namespace {

// Each test starts signed in with the comparison open, reached through the same transfer entry the
// player uses. From there it signs out or deletes the account through the dialogs, then checks the
// local account state and asks the server what is left of the cloud copy. Tests that need a slow
// or failing answer switch the server only after the sign-in, which has to succeed first.
class AccountSignOutTest : public test::AccountFixture {
protected:
    void SignedInAt(int level) {
        me = MakeIdentity("leaving" + std::to_string(level) + "@example.com", "facebook");
        token = RegisterToken();
        ASSERT_TRUE(BindFacebook(token, me));
        ASSERT_TRUE(UploadCopy(token, R"({"SyncDataItemData":{"CoinCnt":300}})"));
        SignedInWithFacebook(token, me);
        PlayLevel(level);
        // The last level is set two below the one played, so a test can tell which of them the
        // game returns to. Level 8 gives 6.
        StatusManager::SetLastLevel(level - 2);
        // 45 differs from the 300 coins in the cloud, which shows whether the profile was
        // overwritten.
        StatusManager::SetCoin(45);
        OpenTransfer();
        ASSERT_TRUE(StepUntil([] { return Open<PanelPopMigrationDetail>() != nullptr; }));
        Settle();
    }

    // Kept outside the device's own state, so the tests can still question the server after the
    // device has forgotten the account.
    Identity me;
    std::string token;
};

TEST_F(AccountSignOutTest, SigningOutForgetsTheAccountAndKeepsTheProfile) {
    SignedInAt(6);
    Tap(Open<PanelPopMigrationDetail>()->BtnLogOut.Get());
    Settle();
    auto* ask = Open<PanelPopLogOut>();
    ASSERT_NE(ask, nullptr);
    Tap(ask->BtnCancel.Get());
    Settle();
    EXPECT_TRUE(Sent("account_logout_cancel"));
    EXPECT_EQ(SyncDataManager::GetCurLoginedAccountType(), SyncDataManager::AccountType::Facebook);
    ASSERT_NE(Open<PanelPopMigrationDetail>(), nullptr) << "cancelled: the comparison stays";

    Tap(Open<PanelPopMigrationDetail>()->BtnLogOut.Get());
    Settle();
    Tap(Open<PanelPopLogOut>()->BtnOk.Get());
    Settle();
    EXPECT_EQ(SyncDataManager::GetCurLoginedAccountType(), SyncDataManager::AccountType::None);
    EXPECT_FALSE(SyncDataManager::HaveLocalToken());
    EXPECT_TRUE(StatusManager::FacebookIdentityToken().Empty());
    // The bound flag is not reset by signing out, unlike the token, the identity token and the
    // account type.
    EXPECT_TRUE(StatusManager::IsBindThird());
    EXPECT_EQ(StatusManager::Coin(), 45);
    EXPECT_EQ(StatusManager::HighestLevelIndex(), 6);
    EXPECT_EQ(Open<PanelPopMigrationDetail>(), nullptr);
    const auto events = Events();
    // The comparison's button was tapped twice, once before the cancel and once after it, and the
    // dialog was confirmed once: 2 + 1 = 3.
    EXPECT_EQ(std::count(events.begin(), events.end(), "account_logout"), 3)
        << "the detail's button, and each yes of the dialog";
    EXPECT_TRUE(Sent("account_logout_success"));
    EXPECT_EQ(CloudCopy(token), R"({"SyncDataItemData":{"CoinCnt":300}})") << "the account itself stays";
}

TEST_F(AccountSignOutTest, DeletingTheAccountBlocksInputUntilTheServerAnswers) {
    SignedInAt(8);
    // The server takes a while: the answer is on its way through several frames.
    UseRoot(FixedRoot(200, "{}", 800));
    Tap(Open<PanelPopMigrationDetail>()->BtnDeleteData.Get());
    Settle();
    auto* confirm = Open<PanelPopDeleteAccountConfirm>();
    ASSERT_NE(confirm, nullptr);
    Tap(confirm->BtnConfirm.Get());
    // Checked right after the tap without settling, because the block must already hold before the
    // next input can arrive.
    ASSERT_TRUE(confirm->IsDeleting());
    EXPECT_FALSE(Input::Instance().PointerInputEnabled());
    // Nothing gets through: not its own buttons, not the back key, not a second confirm.
    Tap(confirm->BtnCancel.Get());
    Tap(confirm->BtnClose.Get());
    Input::Instance().QueueBack();
    // Two frames give the queued back key the chance to be handled while the deletion is still
    // running.
    Step(2);
    Tap(confirm->BtnConfirm.Get());
    EXPECT_EQ(Open<PanelPopDeleteAccountConfirm>(), confirm);
    // A second confirm that got through would have put a second request on its way.
    EXPECT_EQ(HttpClient::InFlight(), 1u);
    ASSERT_TRUE(StepUntil([] { return !SyncDataManager::HaveLocalToken(); }));
    EXPECT_TRUE(Input::Instance().PointerInputEnabled());
    ASSERT_TRUE(StepUntilBoard());
    // SignedInAt(8) stored 8 - 2 = 6 as the last level, so the game opens that one and not the
    // level that was being played.
    EXPECT_EQ(Game().GetGameLevelData()->LevelIndex, 6) << "the game goes on at the last level";
    EXPECT_EQ(SyncDataManager::GetCurLoginedAccountType(), SyncDataManager::AccountType::None);
    EXPECT_EQ(Open<PanelPopDeleteAccountConfirm>(), nullptr);
    EXPECT_EQ(Open<PanelPopMigrationDetail>(), nullptr);
    EXPECT_TRUE(Sent("account_logout_success"));
}

TEST_F(AccountSignOutTest, ADeletedAccountLeavesNothingOnTheServer) {
    SignedInAt(4);
    Tap(Open<PanelPopMigrationDetail>()->BtnDeleteData.Get());
    Settle();
    Tap(Open<PanelPopDeleteAccountConfirm>()->BtnConfirm.Get());
    ASSERT_TRUE(StepUntil([] { return !SyncDataManager::HaveLocalToken(); }));
    int status = 0;
    // Only the status matters here. The 403 shows that the server no longer accepts the token,
    // which differs from an accepted token without a copy.
    CloudCopy(token, &status);
    EXPECT_EQ(status, 403) << "the old token is gone with the account";
    const std::string fresh = RegisterToken();
    // The address is the one SignedInAt(4) used, so the same player comes back with a new token.
    ASSERT_TRUE(BindFacebook(fresh, MakeIdentity("leaving4@example.com", "facebook")));
    EXPECT_EQ(CloudCopy(fresh), "") << "signing in again finds no cloud copy";
}

TEST_F(AccountSignOutTest, AFailedDeletionSaysSoAndChangesNothing) {
    SignedInAt(5);
    // From here on each request is answered with 500, including the deletion.
    UseRoot(FixedRoot(500, ""));
    Tap(Open<PanelPopMigrationDetail>()->BtnDeleteData.Get());
    Settle();
    Tap(Open<PanelPopDeleteAccountConfirm>()->BtnConfirm.Get());
    ASSERT_TRUE(StepUntil([] { return Open<PanelPopDeleteAccountFail>() != nullptr; }));
    Settle();
    // The input block has to be lifted after a failure too, or the player could not close the
    // message.
    EXPECT_TRUE(Input::Instance().PointerInputEnabled());
    EXPECT_EQ(Open<PanelPopDeleteAccountConfirm>(), nullptr);
    EXPECT_EQ(StatusManager::AccountToken().Reveal(), token);
    EXPECT_EQ(SyncDataManager::GetAccountUserId(SyncDataManager::AccountType::Facebook), me.userId);
    EXPECT_NE(Open<PanelPopMigrationDetail>(), nullptr);
    Tap(Open<PanelPopDeleteAccountFail>()->BtnOk.Get());
    Settle();
    EXPECT_EQ(Open<PanelPopDeleteAccountFail>(), nullptr);
    // The fixed answer would also fail the read below, so the real server is put back before the
    // copy is checked.
    UseRoot(Root());
    EXPECT_EQ(CloudCopy(token), R"({"SyncDataItemData":{"CoinCnt":300}})");
}

}  // namespace
}  // namespace flasko
