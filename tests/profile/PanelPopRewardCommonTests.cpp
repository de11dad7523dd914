// The reward dialog: the daily first-victory gift behind a rewarded video, and a new skin revealed
// and flown to its button.
#include <gtest/gtest.h>

#include <algorithm>

#include "control/GameEvents.h"
#include "engine/Button.h"
#include "engine/ClipPlayer.h"
#include "engine/EventBus.h"
#include "engine/Image.h"
#include "engine/Tweens.h"
#include "profile/PanelPopRewardCommon.h"
#include "profile/StatusManager.h"
#include "support/RewardFixture.h"
#include "view/BtnCommon.h"
#include "view/CellTheme.h"

namespace flasko::test {
namespace {

// Opens the dialog through the panel manager and offers short checks on what is visible and which
// sounds were played. The reward, coin and ad helpers come from the base fixture.
class RewardDialogTest : public RewardTest {
protected:
    // The meaning of index depends on kind: with Coin it is the amount to pay, with Bg it is the
    // number of the skin.
    PanelPopRewardCommon* Open(RewardPanelType mode, ThemeManager::Type kind, int index) {
        PanelPopRewardCommonData data;
        data.panelType = mode;
        data.rewardType = kind;
        data.rewardIndex = index;
        return PanelManager::Instance().Open<PanelPopRewardCommon>(PanelLayer::PopUp, data);
    }
    // Looks the dialog up anew, so it returns null once the dialog has closed. A pointer kept from
    // Open() must not be used after that.
    static PanelPopRewardCommon* Dialog() { return PanelManager::Instance().Find<PanelPopRewardCommon>(); }
    // Uses the state in the hierarchy, so a node under a hidden parent counts as hidden.
    static bool Shown(const Node* n) { return n->ActiveInHierarchy(); }
    bool Played(const std::string& clip) const {
        return std::find(audio.played.begin(), audio.played.end(), clip) != audio.played.end();
    }
};

TEST_F(RewardDialogTest, TheFirstVictoryGiftOpensForAWatchedVideoAndPaysItsCoins) {
    // A start value other than zero shows that the gift is added: 50 + 400 = 450.
    StatusManager::SetCoin(50);
    PanelPopRewardCommon* dialog = Open(RewardPanelType::FirstVictory, ThemeManager::Type::Coin, 400);
    EXPECT_EQ(dialog->TextTitle->GetText(), "First Win of the Day!");
    EXPECT_TRUE(Shown(dialog->TextDes->GetNode()));
    EXPECT_TRUE(dialog->BtnClaim->ShowAdIcon());
    EXPECT_FALSE(dialog->BtnClaim->IsInteractable());  // no video yet
    EXPECT_TRUE(Tweens::IsTweening(PanelPopRewardCommon::ShakeId));
    EXPECT_FALSE(CounterShown());
    Run(PanelPopBase::PopInTime);

    ads->loaded = true;
    // The claim button was set up while no video was ready, so the open dialog has to be told of
    // the change by this event.
    EventBus::Send(GEvent_Ad_Rewarded_Video_Loaded{});
    EXPECT_TRUE(dialog->BtnClaim->IsInteractable());

    // The gift box asks for the video too; a skipped one leaves everything as it was.
    Tap(*dialog->BtnGift->GetNode());
    ASSERT_EQ(ads->shown, std::vector<RewardedVideoType>{RewardedVideoType::FirstVictory});
    // pending holds the callbacks of the requested videos, and back() belongs to the latest. False
    // stands for a skipped video and true for one watched to the end.
    ads->pending.back()(false);
    EXPECT_FALSE(dialog->Claimed());
    EXPECT_TRUE(Shown(dialog->BtnClose->GetNode()));
    EXPECT_TRUE(Tweens::IsTweening(PanelPopRewardCommon::ShakeId));

    Tap(*dialog->BtnClaim->GetNode());
    // A skipped video must not block another attempt, so the second tap makes a second request.
    ASSERT_EQ(ads->shown.size(), 2u);
    ads->pending.back()(true);
    EXPECT_TRUE(dialog->Claimed());
    for (Node* gone : {dialog->BtnClose->GetNode(), dialog->BtnClaim->GetNode(), dialog->TextDes->GetNode()})
        EXPECT_FALSE(Shown(gone));
    EXPECT_FALSE(Tweens::IsTweening(PanelPopRewardCommon::ShakeId));
    // Stopping the shake partway could leave the box tilted, so its rotation has to be back at
    // zero for the opening clip.
    EXPECT_FLOAT_EQ(dialog->BtnGift->GetNode()->LocalRotation(), 0);
    EXPECT_TRUE(dialog->GiftBoxAnim->GetComponent<ClipPlayer>()->IsPlaying(PanelPopRewardCommon::OpenClip));
    EXPECT_TRUE(StatusManager::FirstFirstVictoryRewardShown());
    const auto success = Events("get_theme_success");
    ASSERT_EQ(success.size(), 1u);
    EXPECT_EQ(TextParam(success[0], "type"), "0");
    EXPECT_EQ(TextParam(success[0], "way"), "daily1win");

    // The reveal waits for the box to open.
    const float open = dialog->OpenDuration();
    ASSERT_GT(open, 0);
    // Stops one frame before the clip ends, when the reward must still be hidden. The next run
    // passes the end and the fade with a little room.
    Run(open - kFrame);
    EXPECT_FALSE(Shown(dialog->Cell->GetNode()));
    Run(PanelPopRewardCommon::RevealFade + 3 * kFrame);
    EXPECT_TRUE(Shown(dialog->Cell->GetNode()));
    EXPECT_TRUE(Shown(dialog->ImgBgLightA));
    EXPECT_FALSE(Shown(dialog->GiftBoxAnim));
    EXPECT_EQ(dialog->Cell->TextCoin->GetText(), "400");

    // A second after the claim the coins fly, with the coin dialog's background.
    EXPECT_EQ(CoinDialog(), nullptr);
    // The runs since the claim now add up to PayDelay plus two frames: the opening time and the
    // fade cancel out, and the extra frames of -1 and +3 remain.
    Run(PanelPopRewardCommon::PayDelay - open - PanelPopRewardCommon::RevealFade);
    ASSERT_NE(CoinDialog(), nullptr);
    EXPECT_TRUE(CoinDialog()->ImgBg->GetNode()->ActiveSelf());
    // The saved balance is raised as soon as the coin dialog appears. The counter on screen is
    // checked at the end, after the flight.
    EXPECT_EQ(StatusManager::Coin(), 450);
    const auto gains = Events("token_get");
    ASSERT_EQ(gains.size(), 1u);
    EXPECT_EQ(TextParam(gains[0], "way"), "iaa");
    EXPECT_EQ(IntParam(gains[0], "amount"), 400);
    EXPECT_EQ(TextParam(Events("get_coins").at(0), "way"), "daily1win");

    // The coin dialog's close closes the gift as well.
    Run(3);
    EXPECT_EQ(CoinDialog(), nullptr);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Counter().NowCoins(), 450);
}

TEST_F(RewardDialogTest, ClosingTheGiftBeforeTheVideoPaysNothingAndTheBackKeyIsIgnored) {
    ads->loaded = true;
    StatusManager::SetCoin(50);
    PanelPopRewardCommon* dialog = Open(RewardPanelType::FirstVictory, ThemeManager::Type::Coin, 400);
    Run(PanelPopBase::PopInTime);
    Input::Instance().QueueBack();
    Run(0.5f);
    // The back key had half a second to act. The same dialog must still be there, and this is
    // fatal because the pointer is used below.
    ASSERT_EQ(Dialog(), dialog);
    EXPECT_FALSE(dialog->IsClosing());
    Tap(*dialog->BtnClose->GetNode());
    Run(PanelPopBase::PopOutTime + kFrame);
    EXPECT_EQ(Dialog(), nullptr);
    // The shake has to end with the dialog, or the tween would go on working on a node that is
    // gone.
    EXPECT_FALSE(Tweens::IsTweening(PanelPopRewardCommon::ShakeId));
    EXPECT_TRUE(ads->shown.empty());
    EXPECT_EQ(StatusManager::Coin(), 50);
    EXPECT_TRUE(Events("get_theme_success").empty());
}

TEST_F(RewardDialogTest, ANewSkinIsRevealedAndFliesToItsButtonWhenClaimed) {
    // A skin is already earned, so the box opens at once without a video and the claim button
    // stays hidden until the reveal is over.
    PanelPopRewardCommon* dialog = Open(RewardPanelType::ThemeGet, ThemeManager::Type::Bg, 5);
    EXPECT_EQ(dialog->TextTitle->GetText(), "New Look Unlocked!");
    for (Node* hidden : {dialog->BtnClaim->GetNode(), dialog->BtnClose->GetNode(), dialog->TextDes->GetNode(),
                         dialog->BtnNav.Get()})
        EXPECT_FALSE(Shown(hidden));
    EXPECT_TRUE(dialog->GiftBoxAnim->GetComponent<ClipPlayer>()->IsPlaying(PanelPopRewardCommon::OpenClip));
    Run(PanelPopRewardCommon::ThemeSoundDelay + kFrame);
    EXPECT_TRUE(Played("box_get"));

    // Counted from the opening, the time is now the clip length plus the fade plus one frame,
    // since the sound delay cancels out.
    Run(dialog->OpenDuration() + PanelPopRewardCommon::RevealFade - PanelPopRewardCommon::ThemeSoundDelay);
    ASSERT_TRUE(Shown(dialog->Cell->GetNode()));
    EXPECT_FALSE(Shown(dialog->Cell->CoinContent));
    EXPECT_EQ(dialog->Cell->ImgSkinBg->Sprite(), "img_bg_small_5");
    EXPECT_EQ(dialog->Cell->State(), CellTheme::Type::Unlock);

    Run(PanelPopRewardCommon::AwardSoundDelay - dialog->OpenDuration());
    EXPECT_TRUE(Played("award"));
    EXPECT_FALSE(Shown(dialog->BtnClaim->GetNode()));
    // The runs add up to FinishDelay plus the fade and two frames, so the claim button must have
    // appeared by now.
    Run(PanelPopRewardCommon::FinishDelay - PanelPopRewardCommon::AwardSoundDelay + kFrame);
    ASSERT_TRUE(Shown(dialog->BtnClaim->GetNode()));
    EXPECT_FALSE(dialog->BtnClaim->ShowAdIcon());
    EXPECT_TRUE(dialog->BtnClaim->IsInteractable());

    // Read before the tap, so the landing point is compared with where the button stood when the
    // flight began.
    const Vec3 nav = dialog->BtnNav->WorldPosition();
    Tap(*dialog->BtnClaim->GetNode());
    EXPECT_FALSE(Shown(dialog->BtnClaim->GetNode()));
    Run(2 * kFrame);
    EXPECT_TRUE(Shown(dialog->BtnNav));
    // With the two frames above, this stops three frames short of EndingTime, when the dialog must
    // still be open.
    Run(PanelPopRewardCommon::EndingTime - 5 * kFrame);
    EXPECT_FALSE(dialog->IsClosing());
    // Advances frame by frame and stops as soon as closing begins, so that the position and scale
    // are read at the end of the flight. The limit of eight frames keeps a dialog that does not
    // close from hanging the test.
    for (int i = 0; i < 8 && !dialog->IsClosing(); ++i)
        Run(kFrame);
    ASSERT_TRUE(dialog->IsClosing());  // at the end of the flight
    ExpectNear(dialog->Cell->GetNode()->WorldPosition(), nav, 1);
    // The cell shrinks as it flies and has no visible size left when it reaches the button.
    EXPECT_NEAR(dialog->Cell->GetNode()->LocalScale().x, 0, 1e-3);
    Run(PanelPopBase::PopOutTime + kFrame);
    EXPECT_EQ(Dialog(), nullptr);
}

}  // namespace
}  // namespace flasko::test
