// What the account side does when the game starts: a token for a new installation after 2 s (kept
// only encrypted and never logged), nothing but "token is null" for a reply without one, and the
// clean-up of an account the server no longer knows.
#include "engine/PreferenceStore.h"
#include "support/AccountFixture.h"

namespace flasko {
namespace {

using AccountStartTest = test::AccountFixture;

// Launches the game through the shared fixture, advances its time by hand and then looks at what
// the account side left behind: recorded requests, the local token, the account type and the log.
// What the start must find, such as a server root or a signed-in identity, is set up before
// Launch(). Where a test steps 2.1 s first, it does so to get past the 2 s mark before which
// nothing is requested.
TEST_F(AccountStartTest, ANewInstallationAsksForItsTokenTwoSecondsIn) {
    UseRoot(RecordRoot());
    Launch();
    StepSeconds(1.8f);
    StepUntilQuiet(2);
    EXPECT_TRUE(RecordedRequests().empty()) << "nothing before 2 s of game time";
    StepSeconds(0.3f);
    ASSERT_TRUE(StepUntilQuiet());
    const auto seen = RecordedRequests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0]["path"], "/test/record/api/user/register");
}

TEST_F(AccountStartTest, TheTokenIsKeptEncryptedAndNeverLogged) {
    Launch();
    // Asserted, since an empty token would spoil the searches below: find("") matches every line
    // at position 0.
    ASSERT_TRUE(StepUntil([] { return SyncDataManager::HaveLocalToken(); }));
    const std::string token = StatusManager::AccountToken().Reveal();
    EXPECT_EQ(token.size(), 64u);
    EXPECT_FALSE(PreferenceStore::Default().HasKey("AccountToken"));
    for (const std::string& line : log.lines)
        EXPECT_EQ(line.find(token), std::string::npos) << line;
    testing::CloseDefaultStores();
    EXPECT_FALSE(FolderContains(token)) << "the token is in a profile file in the clear";
}

TEST_F(AccountStartTest, AReplyWithoutATokenLeavesNone) {
    struct Case {
        const char* what;
        int status;
        const char* body;
    };
    for (const Case& c : {Case{"a server error", 500, ""}, Case{"an empty token", 200, R"({"token":""})"},
                          Case{"no token field", 200, R"({"id":4})"}}) {
        SCOPED_TRACE(c.what);
        // The log carries over from case to case. Uncleared, the first case's line would end the
        // second case's wait at once and raise its count to 2.
        log.lines.clear();
        UseRoot(FixedRoot(c.status, c.body));
        Launch();
        StepSeconds(2.1f);
        ASSERT_TRUE(StepUntil([&] { return !log.With("token is null").empty(); }));
        EXPECT_FALSE(SyncDataManager::HaveLocalToken());
        EXPECT_EQ(log.With("[RequestToken] token is null").size(), 1u);
    }
}

TEST_F(AccountStartTest, AnAccountTheServerNoLongerKnowsIsClearedAtStart) {
    const Identity me = MakeIdentity("gone@example.com", "facebook");
    const std::string token = RegisterToken();
    ASSERT_TRUE(BindFacebook(token, me));
    // The account exists on the server, but the game holds another token than the one registered
    // for it, so the start finds no account.
    SignedInWithFacebook("a-token-the-server-never-issued", me);
    Launch();
    StepSeconds(2.1f);
    ASSERT_TRUE(StepUntil([] { return !SyncDataManager::HaveLocalToken(); }));
    EXPECT_EQ(SyncDataManager::GetCurLoginedAccountType(), SyncDataManager::AccountType::None);
    EXPECT_TRUE(StatusManager::FacebookIdentityToken().Empty());
    EXPECT_TRUE(StatusManager::IsBindThird()) << "the binding flag is never cleared";
    EXPECT_EQ(log.With("[SyncDataManager] 用户数据被删除，清空本地数据").size(), 1u);
}

TEST_F(AccountStartTest, ABoundInstallationRefreshesItsCloudCopyAtStart) {
    const Identity me = MakeIdentity("start@example.com", "facebook");
    const std::string token = RegisterToken();
    ASSERT_TRUE(BindFacebook(token, me));
    ASSERT_TRUE(UploadCopy(token, R"({"SyncDataItemData":{"CoinCnt":77}})"));
    SignedInWithFacebook(token, me);
    Launch();
    StepSeconds(2.1f);
    // 77 differs from the 0 coins of a fresh profile, so it must come from the uploaded copy. The
    // null check covers steps taken before the manager exists.
    ASSERT_TRUE(StepUntil([] {
        SyncDataManager* sync = SyncDataManager::Instance();
        return sync && sync->SyncDataInfoRemote->SyncDataItemData.CoinCnt == 77;
    }));
    EXPECT_TRUE(SyncDataManager::HaveLocalToken());
    EXPECT_EQ(SyncDataManager::GetCurLoginedAccountType(), SyncDataManager::AccountType::Facebook);
}

}  // namespace
}  // namespace flasko
