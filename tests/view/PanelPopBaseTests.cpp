// The common dialog frame: its pop-in and pop-out, the back key, the close button, and the
// backdrop that keeps presses away from the screen below.
#include <gtest/gtest.h>

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/PanelManager.h"
#include "view/BtnCommon.h"
#include "view/PanelPopBase.h"
#include "view/SpriteNames.h"
#include "view/WidgetFixture.h"

namespace flasko::test {
namespace {

// Exercises the shared dialog frame through a minimal dialog that builds the frame alone and
// counts its open and close hooks. The fixture clears the counters and registers the builder
// before each test, since PanelManager opens a dialog by its registered type. Tests then open it,
// let time pass with Run and compare scale, alpha and open state with the frame's own constants.
struct DemoDialogData : PanelData {};

class DemoDialog : public Clonable<DemoDialog, PanelOf<DemoDialogData, PanelPopBase>> {
public:
    // Static, so the counts can still be read after the dialog has closed and its pointer is no
    // longer usable.
    static inline int opened = 0;
    static inline int closed = 0;
    static void Build(Node& root, DemoDialog& dialog) { BuildFrame(root, dialog, {.size = {900, 640}}); }

protected:
    void OnPopOpen() override { ++opened; }
    void OnPopClose() override { ++closed; }
};

class PanelPopBaseTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        DemoDialog::opened = DemoDialog::closed = 0;
        PanelManager::Instance().Register<DemoDialog>(&DemoDialog::Build);
    }
    DemoDialog* Open() { return PanelManager::Instance().Open<DemoDialog>(PanelLayer::PopUp); }
    static float CardAlpha(const DemoDialog& d) { return d.PopRoot->GetComponent<CanvasGroup>()->Alpha(); }
};

TEST_F(PanelPopBaseTest, PopsInWhenItOpensAndOutBeforeItGoes) {
    DemoDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(DemoDialog::opened, 1);
    // Read before time passes, so these are the starting values: reduced scale, card and backdrop
    // both invisible.
    EXPECT_FLOAT_EQ(dialog->PopRoot->LocalScale().x, PanelPopBase::PopInFromScale);
    EXPECT_FLOAT_EQ(CardAlpha(*dialog), 0);
    EXPECT_FLOAT_EQ(dialog->ImgBackdrop->Alpha(), 0);
    // One frame more than the animation takes, so that it has surely reached its end.
    Run(PanelPopBase::PopInTime + kFrame);
    EXPECT_TRUE(dialog->IsPoppedIn());
    EXPECT_NEAR(dialog->PopRoot->LocalScale().x, 1, 1e-4);
    EXPECT_FLOAT_EQ(CardAlpha(*dialog), 1);
    EXPECT_FLOAT_EQ(dialog->ImgBackdrop->Alpha(), PanelPopBase::BackdropAlpha);

    int callbacks = 0;
    dialog->AddCloseCallback([&] { ++callbacks; });
    dialog->Close();
    // Closing has two stages. The dialog is marked as closing at once but still counts as open
    // until the pop-out ends, and the callback waits for that end too.
    EXPECT_TRUE(dialog->IsClosing());
    EXPECT_TRUE(PanelManager::Instance().IsOpen<DemoDialog>());
    Run(PanelPopBase::PopOutTime / 2);
    EXPECT_LT(CardAlpha(*dialog), 1);
    EXPECT_EQ(callbacks, 0);
    Run(PanelPopBase::PopOutTime / 2 + 2 * kFrame);
    EXPECT_FALSE(PanelManager::Instance().IsOpen<DemoDialog>());
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(DemoDialog::closed, 1);
}

TEST_F(PanelPopBaseTest, TheBackKeyClosesItUnlessTheDialogIgnoresIt) {
    for (const bool ignore : {false, true}) {
        SCOPED_TRACE(ignore);
        DemoDialog* dialog = Open();
        dialog->SetIgnoreBackKey(ignore);
        Run(PanelPopBase::PopInTime);
        Input::Instance().QueueBack();
        // The key is only queued above and needs a frame to be delivered, so the run lasts a few
        // frames longer than the pop-out.
        Run(PanelPopBase::PopOutTime + 3 * kFrame);
        EXPECT_EQ(PanelManager::Instance().IsOpen<DemoDialog>(), ignore);
        // In the round that ignores the key the dialog is still open and has to be removed here.
        PanelManager::Instance().CloseAll(true);
    }
}

TEST_F(PanelPopBaseTest, TheCloseButtonClosesAndTheBackdropKeepsTapsOffTheScreenBelow) {
    // A button of the screen underneath, right where the card's centre will be.
    Node* below = CanvasRoot().AddChild("ScreenButton");
    below->SetSizeDelta({400, 400});
    below->AddComponent<Image>();
    int screenClicks = 0;
    below->AddComponent<Button>()->AddClickListener([&] { ++screenClicks; });
    // First among its siblings, so that the panels opened later lie above it.
    below->SetAsFirstSibling();

    DemoDialog* dialog = Open();
    Run(PanelPopBase::PopInTime);
    Tap(*below);
    EXPECT_EQ(screenClicks, 0);
    EXPECT_TRUE(dialog->IsOpen());

    Tap(*dialog->BtnClose->GetNode());
    EXPECT_EQ(Clicks(), 1u);
    EXPECT_TRUE(dialog->IsClosing());
    Run(PanelPopBase::PopOutTime + 2 * kFrame);
    EXPECT_FALSE(PanelManager::Instance().IsOpen<DemoDialog>());
    // The same tap now gets through, which shows that the dialog was what stopped it before.
    Tap(*below);
    EXPECT_EQ(screenClicks, 1);
}

TEST_F(PanelPopBaseTest, TheCardIsTheVariantOfTheClosestShape) {
    struct Case {
        Vec2 size;
        std::string_view sprite;
    };
    // Height over width decides, not size: 560/900 is about 0.62 and 420/700 is 0.6, both short;
    // 720/800 is 0.9 and 1000/900 about 1.11, both the normal card; 1400/860 is about 1.63, the
    // tall one.
    for (const Case c : {Case{{900, 1000}, SpriteNames::PopCard}, Case{{900, 560}, SpriteNames::PopCardShort},
                         Case{{800, 720}, SpriteNames::PopCard}, Case{{860, 1400}, SpriteNames::PopCardTall},
                         Case{{700, 420}, SpriteNames::PopCardShort}}) {
        SCOPED_TRACE(c.sprite);
        EXPECT_EQ(PanelPopBase::CardSprite(c.size), c.sprite);
    }
}

}  // namespace
}  // namespace flasko::test
