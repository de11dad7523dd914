// Signing in from the settings: the sign-in choice, the desktop's card against the identity
// service, the fetch flow's token, binding and cloud copy into the comparison, and the ways it
// stops: a refused card, an Apple user whose access was revoked, a binding the server refuses,
// and a player who cancels while the binding is on its way.
#include <fstream>

#include "account/AccountDialogParts.h"
#include "account/PanelPopMigration.h"
#include "account/PanelPopMigrationDetail.h"
#include "account/PanelPopSyncState.h"
#include "profile/GLanguageKey.h"
#include "profile/LanguageManager.h"
#include "support/AccountFixture.h"

namespace flasko {
namespace {

// Sign-ins run through the real dialogs while the tests prepare identities, tokens and cloud
// copies on the server side. A test first sets up the account or the stored sign-in state, then
// starts a level, opens the transfer entry and steps frames until a dialog or a stored value shows
// the outcome. With no account stored the entry leads to the sign-in choice, and with one stored
// it goes straight to the syncing dialog. The outcome is read from the dialogs, the stored account
// state, the events sent and the log.
class AccountSignInTest : public test::AccountFixture {
protected:
    // Keeps the order of the list, which for the comparison is coins, level, backgrounds, tubes.
    static std::vector<std::string> Column(const PartList<TextBase>& texts) {
        std::vector<std::string> values;
        for (TextBase* t : texts)
            values.push_back(t->GetText());
        return values;
    }
    // Looks the key up in the current language, so an expected text can be compared with what a
    // label shows.
    static std::string Text(std::string_view key) { return LanguageManager::Instance().GetText(key); }
};

TEST_F(AccountSignInTest, AFacebookSignInOnTheCardShowsTheCloudCopyBesideThisDevice) {
    // The account exists, and its cloud copy is "{}".
    const Identity me = MakeIdentity("player@example.com", "facebook", "s3cret-pass");
    // This token stands for another device of the same player. It has to be bound before the
    // upload, because the server refuses a copy from an unbound token.
    const std::string other = RegisterToken();
    ASSERT_TRUE(BindFacebook(other, me));
    ASSERT_TRUE(UploadCopy(other, "{}"));
    PlayLevel(4);
    // A coin count other than the cloud's 0 makes a mix-up of the two columns visible.
    StatusManager::SetCoin(250);

    OpenTransfer();
    auto* migration = Open<PanelPopMigration>();
    ASSERT_NE(migration, nullptr);
    EXPECT_TRUE(migration->BtnApple->GetNode()->ActiveSelf()) << "the configuration shows Apple";
    Tap(migration->BtnFacebook.Get());
    Settle();
    EXPECT_TRUE(GStaticDefine::LeaveAppByUser());
    // The address is typed with other capitals than it was registered with and must still reach
    // the same account, as the user id check below confirms.
    SignInOnTheCard("Player@Example.com", "s3cret-pass", false);
    ASSERT_TRUE(StepUntil([] { return Open<PanelPopMigrationDetail>() != nullptr; }));
    Settle();

    auto* detail = Open<PanelPopMigrationDetail>();
    // An empty object holds no values, so the cloud column shows the defaults of a new player: 0
    // coins at level 1.
    EXPECT_EQ(Column(detail->Compare->TextCloudValues), (std::vector<std::string>{"0", "1", "2", "1"}))
        << "coins, level, backgrounds, tubes of \"{}\"";
    // PlayLevel(4) takes an index counted from zero, so the column shows level 5.
    EXPECT_EQ(Column(detail->Compare->TextLocalValues), (std::vector<std::string>{"250", "5", "2", "1"}));
    EXPECT_EQ(detail->TextDes->GetText(),
              LanguageManager::Instance().FormatText(GLanguageKey::sync_migration_des, "Facebook"));
    EXPECT_EQ(Open<PanelPopMigration>(), nullptr);
    EXPECT_EQ(Open<PanelPopSyncState>(), nullptr);
    EXPECT_EQ(SyncDataManager::GetAccountUserId(SyncDataManager::AccountType::Facebook), me.userId);
    EXPECT_TRUE(StatusManager::IsBindThird());
    int status = 0;
    // The device reads the copy with its own token, not the one that uploaded it, so both tokens
    // must be bound to one account.
    EXPECT_EQ(CloudCopy(StatusManager::AccountToken().Reveal(), &status), "{}")
        << "bound to the same account";
    for (const char* event : {"data_transfer_click", "data_transfer_signin", "data_transfer_signin_success",
                              "data_download_success"})
        EXPECT_TRUE(Sent(event)) << event;
    EXPECT_FALSE(Sent("data_transfer_signin_fail"));
    // Neither the password nor the proof of the identity nor the token is in the clear anywhere.
    ASSERT_FALSE(StatusManager::FacebookIdentityToken().Empty());
    // The values are copied into plain strings before the stores are closed, so the search below
    // does not depend on the stores any more.
    const std::string secrets[] = {"s3cret-pass", StatusManager::FacebookIdentityToken().Reveal(),
                                   StatusManager::AccountToken().Reveal()};
    testing::CloseDefaultStores();
    for (const std::string& secret : secrets) {
        for (const std::string& line : log.lines)
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        EXPECT_FALSE(FolderContains(secret));
    }
}

// Runs three refused attempts on one open card and then closes it. A refusal leaves the card
// usable, and only closing it counts as a failed sign-in.
TEST_F(AccountSignInTest, TheCardSaysWhyItCannotSignInAndClosingItIsAFailedSignIn) {
    MakeIdentity("taken@example.com", "facebook", "long enough");
    PlayLevel(3);
    OpenTransfer();
    Tap(Open<PanelPopMigration>()->BtnFacebook.Get());
    Settle();
    auto* card = Open<PanelPopSignIn>();
    ASSERT_NE(card, nullptr);
    struct Case {
        const char* email;
        const char* password;
        bool create;
        std::string_view error;
    };
    // The account's password is "long enough". The first case differs only in the capital H, the
    // second has the right password but asks to create an address that exists, and the third is
    // reported as bad input rather than as wrong credentials.
    const Case cases[] = {
        {"taken@example.com", "long enougH", false, GLanguageKey::signin_error_credentials},
        {"taken@example.com", "long enough", true, GLanguageKey::signin_error_taken},
        {"taken@example.com", "short", false, GLanguageKey::signin_error_input},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password);
        // Both fields are emptied so that nothing typed in the case before can mix with this one.
        card->InputEmail->SetText("");
        card->InputPassword->SetText("");
        SignInOnTheCard(c.email, c.password, c.create);
        // Neighbouring cases expect different errors, so the message left from the case before
        // cannot end this wait early.
        ASSERT_TRUE(StepUntil([&] { return card->TextError->GetText() == Text(c.error); }));
        EXPECT_TRUE(card->BtnSignIn->IsInteractable());
        EXPECT_EQ(Open<PanelPopSignIn>(), card);
    }
    // The last password tried was "short", and the label that stands in for it must not contain
    // it.
    EXPECT_EQ(card->TextPasswordDots->GetText().find("short"), std::string::npos);
    Tap(card->BtnClose.Get());
    Settle();
    EXPECT_TRUE(Sent("data_transfer_signin_fail"));
    EXPECT_NE(Open<PanelPopMigration>(), nullptr) << "the choice stays";
    EXPECT_EQ(SyncDataManager::GetCurLoginedAccountType(), SyncDataManager::AccountType::None);
    EXPECT_FALSE(FaceBookLoginManager::Instance().IsLoginingFacebook);
}

TEST_F(AccountSignInTest, AnAppleLoginAnsweredRevokedStoresTheStateAndNothingElse) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the login starts.
    std::ofstream(folder / "apple_sign_in.json") << R"({"credential_state": "Revoked"})";
    PlayLevel(3);
    OpenTransfer();
    Tap(Open<PanelPopMigration>()->BtnApple.Get());
    Settle();
    SignInOnTheCard("apple@example.com", "long enough", true);
    ASSERT_TRUE(StepUntil([] { return StatusManager::AppleCredentialState() == "Revoked"; }));
    // The state is stored first. Settling afterwards gives a dialog that would wrongly follow the
    // time to appear before the checks.
    Settle();
    EXPECT_TRUE(SyncDataManager::IsNullAccountUserId(SyncDataManager::AccountType::Apple));
    EXPECT_FALSE(AppleLoginManager::Instance()->IsLoginingApple());
    EXPECT_NE(Open<PanelPopMigration>(), nullptr);
    EXPECT_EQ(Open<PanelPopSyncState>(), nullptr);
    EXPECT_FALSE(Sent("data_transfer_signin_success"));
    EXPECT_FALSE(Sent("data_transfer_signin_fail")) << "Apple reports no failure event";
}

TEST_F(AccountSignInTest, AnAppleSignInBindsWithTheIdentityTokenOfTheCard) {
    PlayLevel(3);
    OpenTransfer();
    Tap(Open<PanelPopMigration>()->BtnApple.Get());
    Settle();
    // No identity was made beforehand, so the card creates the account as it signs in.
    SignInOnTheCard("apple2@example.com", "long enough", true);
    ASSERT_TRUE(StepUntil([] { return Open<PanelPopMigrationDetail>() != nullptr; }));
    EXPECT_EQ(StatusManager::AppleCredentialState(), "Authorized");
    EXPECT_EQ(SyncDataManager::GetCurLoginedAccountType(), SyncDataManager::AccountType::Apple);
    EXPECT_FALSE(StatusManager::AppleIdToken().Empty());
    EXPECT_FALSE(StatusManager::AppleAuthorizationCode().Empty());
    EXPECT_TRUE(StatusManager::IsBindThird());
    // The credentials are nowhere in the clear: not in the log, not in a profile file.
    const std::string secrets[] = {StatusManager::AppleIdToken().Reveal(),
                                   StatusManager::AppleAuthorizationCode().Reveal(),
                                   StatusManager::AccountToken().Reveal(), "long enough"};
    testing::CloseDefaultStores();
    for (const std::string& secret : secrets) {
        for (const std::string& line : log.lines)
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        EXPECT_FALSE(FolderContains(secret));
    }
}

// Claims the first account's user id three times, each time with an identity token that does not
// prove it. The binding must fail, and the copy must be neither readable nor replaceable with the
// unbound token.
TEST_F(AccountSignInTest, ABindingWithAForgedOrMissingIdentityTokenIsRefused) {
    const Identity me = MakeIdentity("victim@example.com", "facebook");
    const Identity attacker = MakeIdentity("attacker@example.com", "facebook");
    const std::string victimToken = RegisterToken();
    ASSERT_TRUE(BindFacebook(victimToken, me));
    ASSERT_TRUE(UploadCopy(victimToken, R"({"SyncDataItemData":{"CoinCnt":5000}})"));
    struct Case {
        const char* what;
        std::string identityToken;
    };
    // The third token is genuine but belongs to another account, so the server has to compare
    // whose it is and not just whether it is valid.
    const Case cases[] = {{"no identity token", ""},
                          {"a forged one", "eyJwIjoiZmFjZWJvb2siLCJ1IjoiMSJ9.AAAA"},
                          {"another player's", attacker.identityToken}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with a new token, so no binding can carry over from the case before.
        const std::string token = RegisterToken();
        StatusManager::SetAccountToken(Secret(token));
        StatusManager::SetIsBindThird(false);
        SyncDataManager::SetAccountUserId(me.userId, SyncDataManager::AccountType::Facebook);
        StatusManager::SetFacebookIdentityToken(Secret(c.identityToken));
        PlayLevel(3);
        OpenTransfer();
        // A refused binding reaches the player as the no-network state. The dialog may not be open
        // yet in the first frames, hence the null check.
        ASSERT_TRUE(StepUntil([] {
            auto* state = Open<PanelPopSyncState>();
            return state && state->Data().state == SyncState::NoNetwork;
        }));
        EXPECT_EQ(Open<PanelPopMigrationDetail>(), nullptr);
        EXPECT_FALSE(StatusManager::IsBindThird());
        int status = 0;
        EXPECT_EQ(CloudCopy(token, &status), "") << "the victim's copy stays out of reach";
        EXPECT_FALSE(UploadCopy(token, "{}"));
    }
    // After all three attempts the rightful token still reads the copy exactly as it was uploaded.
    EXPECT_EQ(CloudCopy(victimToken), R"({"SyncDataItemData":{"CoinCnt":5000}})");
}

TEST_F(AccountSignInTest, CancellingWhileTheBindingIsOnItsWayIgnoresWhatFollows) {
    struct Case {
        const char* what;
        bool actionButton;
    };
    for (const Case& c : {Case{"the cancel button", true}, Case{"the close button", false}}) {
        SCOPED_TRACE(c.what);
        // Sent() looks through the events gathered so far. Without this the cancel event of the
        // first case would still be found in the second, which expects none.
        sdk->firebaseEvents.clear();
        // Every answer takes 1.5 s and is a success.
        UseRoot(FixedRoot(200, "{}", 1500));
        StatusManager::SetAccountToken(Secret("unbound-token"));
        // A token that is not yet bound makes the flow send the binding, the request this test
        // cancels.
        StatusManager::SetIsBindThird(false);
        SyncDataManager::SetAccountUserId("12345", SyncDataManager::AccountType::Facebook);
        PlayLevel(3);
        OpenTransfer();
        auto* syncing = Open<PanelPopSyncState>();
        ASSERT_NE(syncing, nullptr);
        EXPECT_EQ(syncing->Data().state, SyncState::Syicing);
        EXPECT_TRUE(syncing->BtnClose->GetNode()->ActiveSelf());
        EXPECT_TRUE(syncing->BtnAction->GetNode()->ActiveSelf());
        // The tap has to fall between the request and its answer, so the test waits until the
        // request has left. The 1.5 s delay keeps it open long enough.
        ASSERT_TRUE(StepUntil([] { return HttpClient::InFlight() > 0; }));  // the binding, 1 s in
        Tap(c.actionButton ? syncing->BtnAction.Get() : syncing->BtnClose.Get());
        EXPECT_TRUE(SyncProcessManager::Instance().IsCancel);
        ASSERT_TRUE(StepUntilQuiet());
        // The extra time after the last answer lets any delayed step of the cancelled flow show
        // itself.
        StepSeconds(1.5f);
        EXPECT_EQ(Open<PanelPopMigrationDetail>(), nullptr);
        EXPECT_EQ(Open<PanelPopSyncState>(), nullptr) << "no state dialog comes back";
        EXPECT_TRUE(StatusManager::IsBindThird()) << "the binding itself went through";
        // Both buttons cancel the flow, but only the action button reports it as an event.
        EXPECT_EQ(Sent("data_transfer_signin_cancel"), c.actionButton);
        EXPECT_FALSE(Sent("data_download_success"));
        EXPECT_EQ(log.With("[SyncDataSystem] [SyncProcessManager]  user cancel sync ").size(), 1u);
        // The line count above expects exactly one cancel per case, so the log starts empty for
        // the next one.
        log.lines.clear();
    }
}

// Only a user id is stored, so the flow needs a new account token first, and each request is
// answered with 500.
TEST_F(AccountSignInTest, WithoutATokenTheSyncingDialogWaitsForThePlayer) {
    UseRoot(FixedRoot(500, ""));
    SyncDataManager::SetAccountUserId("12345", SyncDataManager::AccountType::Facebook);
    PlayLevel(3);
    OpenTransfer();
    // The flow sends its first request about a second after the dialog opens. Waiting past that
    // point keeps the quiet check from passing before anything was sent.
    StepSeconds(1.2f);
    ASSERT_TRUE(StepUntilQuiet());
    StepSeconds(2);
    auto* syncing = Open<PanelPopSyncState>();
    ASSERT_NE(syncing, nullptr) << "the token failed: nothing further happens";
    // The failure does not change the state: the dialog goes on showing the sync until the player
    // taps its button.
    EXPECT_EQ(syncing->Data().state, SyncState::Syicing);
    Tap(syncing->BtnAction.Get());
    Settle();
    EXPECT_EQ(Open<PanelPopSyncState>(), nullptr);
}

}  // namespace
}  // namespace flasko
