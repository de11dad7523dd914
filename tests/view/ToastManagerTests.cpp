// Toasts: the view on the toast layer, the localised text, the fade and its restart.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "engine/CanvasGroup.h"
#include "engine/Collider.h"
#include "engine/PanelManager.h"
#include "engine/ResourceLoader.h"
#include "engine/Text.h"
#include "view/ToastManager.h"

using namespace flasko;

namespace {

// A key in the two-entry English table set up here shows as its sentence, and an unlisted key
// shows as itself. Alpha and Shown go straight through View(), which is null until a toast has
// been shown, so call them after ShowToast.
class ToastTest : public test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        LanguageTemplate a, b;
        a.id = "toast_no_coin";
        a.en = "Not enough coins";
        b.id = "toast_no_undo_step";
        b.en = "No move to undo";
        LanguageManager::Instance().Init(SystemLanguage::English, {a, b});
    }
    ToastManager& Toasts() { return ToastManager::Instance(); }
    float Alpha() { return Toasts().View()->GetComponent<CanvasGroup>()->Alpha(); }
    std::string Shown() { return Toasts().View()->GetComponentInChildren<Text>()->GetText(); }
};

TEST_F(ToastTest, TheFirstToastMakesTheViewOnTheToastLayerStretchedOverIt) {
    EXPECT_EQ(Toasts().View(), nullptr);
    Toasts().ShowToast("toast_no_coin");
    Node* view = Toasts().View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Parent(), &PanelManager::Instance().LayerRoot(PanelLayer::Toast));
    EXPECT_EQ(view->AnchorMin(), (Vec2{0, 0}));
    // Anchors on opposite corners with zero offsets tie the view's size to its layer, so it covers
    // the layer at whatever size that has.
    EXPECT_EQ(view->AnchorMax(), (Vec2{1, 1}));
    EXPECT_EQ(view->OffsetMin(), (Vec2{0, 0}));
    EXPECT_EQ(view->OffsetMax(), (Vec2{0, 0}));
    EXPECT_TRUE(view->ActiveInHierarchy());
    EXPECT_EQ(Shown(), "Not enough coins");
    EXPECT_EQ(Alpha(), 1);

    // A key with no entry falls back to the key's own text, and the second toast reuses the node
    // of the first.
    Toasts().ShowToast("no_such_key");
    EXPECT_EQ(Toasts().View(), view) << "made once";
    EXPECT_EQ(Shown(), "no_such_key");
}

TEST_F(ToastTest, AToastFadesOverTwoSecondsAndThenHides) {
    Toasts().ShowToast("toast_no_coin");
    // With the usual exponential ease-in, 1 s is half of the fade and takes off about 2^-5,
    // leaving alpha near 0.97. At 1.9 s about 2^-0.5 is gone, leaving near 0.3. The view stays
    // active until the fade ends at 2 s.
    Run(1.0f);
    EXPECT_GT(Alpha(), 0.9f) << "an exponential ease-in stays bright for a long time";
    Run(0.9f);
    EXPECT_LT(Alpha(), 0.6f);
    EXPECT_TRUE(Toasts().View()->ActiveSelf());
    Run(0.2f);
    EXPECT_FALSE(Toasts().View()->ActiveSelf());
}

TEST_F(ToastTest, ASecondToastRestartsAtFullOpacityWithItsTextAndAFreshFade) {
    Toasts().ShowToast("toast_no_coin");
    Run(1.9f);
    ASSERT_LT(Alpha(), 0.9f);
    Toasts().ShowToast("toast_no_undo_step");
    EXPECT_EQ(Alpha(), 1);
    EXPECT_EQ(Shown(), "No move to undo");
    // The first fade has 0.1 s left here. If it kept running beside the new one, it would hide the
    // second toast almost at once, so one tween may hold the id. The view still being active 1.9 s
    // later shows that the time was counted afresh.
    EXPECT_EQ(TweenManager::Instance().TweensById("Toast").size(), 1u);
    Run(1.9f);
    EXPECT_TRUE(Toasts().View()->ActiveSelf());
    Run(0.2f);
    EXPECT_FALSE(Toasts().View()->ActiveSelf());

    Toasts().ShowToast("toast_no_coin");  // a hidden toast comes back
    EXPECT_TRUE(Toasts().View()->ActiveSelf());
}

TEST_F(ToastTest, TapsGoThroughAToast) {
    Node* under = CanvasRoot().AddChild("Tube0");
    // As large as the design screen, so the spot tapped on the toast's background also lies over
    // this node. The press reaches its listener if no part of the toast takes it first.
    under->SetSizeDelta({1080, 1920});
    int presses = 0;
    under->AddComponent<Collider>()->AddPressListener([&] { ++presses; });
    Toasts().ShowToast("toast_no_coin");
    Tap(*Toasts().View()->FindDeep("ImgToastBg"));
    EXPECT_EQ(presses, 1);
}

TEST_F(ToastTest, AScreenMayRegisterItsOwnToastTemplate) {
    // Registered before the first ShowToast, because that call builds the view.
    ResourceLoader::Instance().Register(std::string(ToastManager::TemplateName),
                                        [](Node& root) { root.AddChild("Custom")->AddComponent<Text>(); });
    Toasts().ShowToast("toast_no_coin");
    EXPECT_NE(Toasts().View()->FindChild("Custom"), nullptr);
    EXPECT_EQ(Shown(), "Not enough coins");
}

TEST_F(ToastTest, AToastTornDownMidFadeIsMadeAgain) {
    Toasts().ShowToast("toast_no_coin");
    Run(0.5f);
    // Destroying the layer root takes the view with it while the tween still runs. View() must
    // then give null and not a stale pointer, and the next toast must build a new view.
    PanelManager::Instance().LayerRoot(PanelLayer::Toast).Destroy();
    Run(0.5f);  // the fade goes on without its view
    EXPECT_EQ(Toasts().View(), nullptr);
    Toasts().ShowToast("toast_no_undo_step");
    ASSERT_NE(Toasts().View(), nullptr);
    EXPECT_EQ(Shown(), "No move to undo");
}

}  // namespace
