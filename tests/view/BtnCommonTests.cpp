// The common button: its parts and looks, the badge, the disabled look, press feedback, the
// button sound, and the rewarded-video binding with its pulse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/ResourceLoader.h"
#include "engine/Tweens.h"
#include "support/HeadlessDevice.h"
#include "view/BtnCommon.h"
#include "view/TextBase.h"

using namespace flasko;

namespace {

// Builds the common button on a test canvas and checks it from outside: setters are called and
// sprites, sizes and colours read back, or pointer events are sent and time is advanced with Run
// so that the scale can be sampled. The rewarded-video tests add a test ad service: a test sets
// its loaded flag, sends an event-bus message, and answers a shown video by calling the stored
// callback itself. The last test starts a headless app of its own for each case and measures the
// label in the drawn pixels.
BtnCommon::Style GameStyle() {
    BtnCommon::Style s;
    s.isGameBtn = true;
    return s;
}
BtnCommon::Style ColorStyle(BtnCommon::Color color, std::string titleIcon = {}) {
    BtnCommon::Style s;
    s.color = color;
    s.titleIcon = std::move(titleIcon);
    return s;
}

class BtnCommonTest : public test::WidgetTest {
protected:
    // The default name matters: the id of the breathing animation is made from it, and tests
    // compare against AniBreathBtnUndoRV.
    BtnCommon* Make(BtnCommon::Style style = {}, std::string name = "BtnUndoRV") {
        return BtnCommon::Build(CanvasRoot(), std::move(name), style);
    }
    static bool Shown(const Component* c) { return c && c->GetNode()->ActiveSelf(); }
    static float Scale(const BtnCommon& b) { return b.ImgBtnAnimation()->LocalScale().x; }
    std::vector<std::string> Firebase() const { return sdk->FirebaseNames(); }
};

TEST_F(BtnCommonTest, BuildMakesThePartsScreensLookFor) {
    BtnCommon* b = Make();
    Node& root = *b->GetNode();
    for (const char* part :
         {"Btn", "ImgBtnAnimation", "ImgBtnBg", "ImgCustom", "ImgTitleIcon", "LayoutContent", "RTContentBg",
          "ImgBtnInteractable", "ImgIcon", "ImgAd", "TextTitle", "ImgPoint", "TextPoint"})
        EXPECT_NE(root.FindDeep(part), nullptr) << part;
    EXPECT_EQ(b->AniName(), "AniBreathBtnUndoRV");
    EXPECT_TRUE(b->IsInteractable());
    EXPECT_FALSE(Shown(b->ImgBtnInteractable()));
    EXPECT_FALSE(Shown(b->ImgPoint()));
    EXPECT_FALSE(Shown(b->ImgAd()));
    EXPECT_EQ(root.SizeDelta(), (Vec2{460, 150}));
    EXPECT_EQ(BtnCommon::Build(CanvasRoot(), "BtnReplay", GameStyle())->GetNode()->SizeDelta(),
              (Vec2{170, 170}));
}

TEST_F(BtnCommonTest, ATemplateCopyWorksOnItsOwnParts) {
    ResourceLoader::Instance().Register("btntest", [](Node& root) {
        BtnCommon::Build(root, "BtnNext", ColorStyle(BtnCommon::Color::Green));
    });
    Node* a = ResourceLoader::Instance().Instantiate("btntest", CanvasRoot());
    Node* b = ResourceLoader::Instance().Instantiate("btntest", CanvasRoot());
    b->SetAnchoredPosition({0, 400});
    auto* btnA = a->FindChild("BtnNext")->GetComponent<BtnCommon>();
    auto* btnB = b->FindChild("BtnNext")->GetComponent<BtnCommon>();
    // The copy's part pointers have to lead into its own tree; left pointing at the template or at
    // the first copy, they would change the wrong button.
    EXPECT_TRUE(btnB->ImgBtnBg()->GetNode()->IsDescendantOf(b));
    EXPECT_EQ(btnB->ImgBtnBg()->Sprite(), "btn_big_green");
    int clicks = 0;
    btnB->AddClickListener([&] { ++clicks; });
    btnA->SetCount(4);
    Tap(*btnB->GetNode());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Clicks(), 1u);
    EXPECT_FALSE(Shown(btnB->ImgPoint()));
}

TEST_F(BtnCommonTest, TheColourOrTheGameStyleChoosesTheSprites) {
    struct Case {
        BtnCommon::Color color;
        bool game;
        const char* bg;
        const char* overlay;
    };
    for (const Case& c : {Case{BtnCommon::Color::Yellow, false, "btn_big_yellow", "btn_big_gray"},
                          Case{BtnCommon::Color::Green, false, "btn_big_green", "btn_big_gray"},
                          Case{BtnCommon::Color::Blue, false, "btn_big_blue", "btn_big_gray"},
                          Case{BtnCommon::Color::White, false, "btn_big_white", "btn_big_gray"},
                          Case{BtnCommon::Color::Blue, true, "btn_small_green", "btn_small_gray"}}) {
        SCOPED_TRACE(c.bg);
        BtnCommon* b = Make(ColorStyle(BtnCommon::Color::Yellow));
        // The game flag wins over the colour: the last case asks for blue and still expects the
        // small green background with the small gray overlay.
        b->SetIsGameBtn(c.game);
        b->SetBtnColor(c.color);
        EXPECT_EQ(b->ImgBtnBg()->Sprite(), c.bg);
        EXPECT_EQ(b->ImgBtnInteractable()->Sprite(), c.overlay);
        if (c.game) {
            EXPECT_EQ(b->ImgIcon()->GetColor(), Color::FromHex(0x123E20));
        }
    }
    BtnCommon* other = Make(ColorStyle(BtnCommon::Color::Blue));
    // The overlay is emptied first, so finding btn_big_gray afterwards shows that Other still sets
    // the overlay while leaving the background alone.
    other->ImgBtnInteractable()->SetSprite("");
    other->SetBtnColor(BtnCommon::Color::Other);
    EXPECT_EQ(other->ImgBtnBg()->Sprite(), "btn_big_blue") << "Other keeps its background";
    EXPECT_EQ(other->ImgBtnInteractable()->Sprite(), "btn_big_gray");
}

TEST_F(BtnCommonTest, SizeAndTypeSetTheIconAndTheContent) {
    BtnCommon* b = Make();
    struct SizeCase {
        BtnCommon::Size size;
        float icon;
    };
    for (const SizeCase& c : {SizeCase{BtnCommon::Size::Big, 96}, SizeCase{BtnCommon::Size::Middle, 96},
                              SizeCase{BtnCommon::Size::Small, 88}, SizeCase{BtnCommon::Size::Other, 88}}) {
        b->SetBtnSize(c.size);
        EXPECT_EQ(b->ImgIcon()->GetNode()->SizeDelta(), (Vec2{c.icon, c.icon}));
    }
    struct TypeCase {
        BtnCommon::Type type;
        bool icon, content;
        float inset;
    };
    // The left inset depends on the type, not on what is visible: Icon hides the content yet has
    // 127, and Other shows the icon yet has 38.
    for (const TypeCase& c :
         {TypeCase{BtnCommon::Type::Both, true, true, 127}, TypeCase{BtnCommon::Type::Icon, true, false, 127},
          TypeCase{BtnCommon::Type::Text, false, true, 38},
          TypeCase{BtnCommon::Type::Other, true, true, 38}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        b->SetBtnType(c.type);
        EXPECT_EQ(Shown(b->ImgIcon()), c.icon);
        EXPECT_EQ(b->LayoutContent()->ActiveSelf(), c.content);
        EXPECT_EQ(b->LayoutContent()->OffsetMin().x, c.inset);
    }
}

TEST_F(BtnCommonTest, TheBadgeShowsOnlyAPositiveCount) {
    BtnCommon* b = Make();
    struct Case {
        int count;
        bool shown;
    };
    // Shown and hidden counts alternate, so each call has to change the badge's state; a negative
    // count is treated like zero.
    for (const Case c : {Case{3, true}, Case{0, false}, Case{12, true}, Case{-2, false}}) {
        b->SetCount(c.count);
        EXPECT_EQ(Shown(b->ImgPoint()), c.shown) << c.count;
        if (c.shown) {
            EXPECT_EQ(b->TextPoint()->GetText(), std::to_string(c.count));
        }
    }
}

TEST_F(BtnCommonTest, ADisabledButtonIsGreyAndSilent) {
    BtnCommon* b = Make(GameStyle());
    int clicks = 0;
    b->AddClickListener([&] { ++clicks; });
    b->Interactable(false);
    EXPECT_TRUE(Shown(b->ImgBtnInteractable()));
    EXPECT_EQ(b->ImgIcon()->GetColor(), Color::FromHex(0x3E3E3E));
    Tap(*b->GetNode());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Clicks(), 0u);

    b->Interactable(true);
    EXPECT_FALSE(Shown(b->ImgBtnInteractable()));
    EXPECT_EQ(b->ImgIcon()->GetColor(), Color::FromHex(0x123E20));
    Tap(*b->GetNode());
    // One and not two: the tap made while the button was disabled is not kept for later.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Clicks(), 1u);
}

TEST_F(BtnCommonTest, PressingShrinksTheButtonAndReleasingRestoresIt) {
    BtnCommon* b = Make();
    PointerDown(*b->GetNode());
    Run(0.25f);
    EXPECT_NEAR(Scale(*b), 0.8f, 1e-4);
    PointerUp(*b->GetNode());
    Run(0.25f);
    EXPECT_NEAR(Scale(*b), 1.0f, 1e-4);

    // Off for buttons without the animation and for disabled ones.
    b->SetClickAnimation(false);
    PointerDown(*b->GetNode());
    Run(0.25f);
    EXPECT_NEAR(Scale(*b), 1.0f, 1e-4);
    PointerUp(*b->GetNode());
    // The animation is allowed again, so that only the disabled state can hold the scale at 1 in
    // the last check.
    b->SetClickAnimation(true);
    b->Interactable(false);
    PointerDown(*b->GetNode());
    Run(0.25f);
    EXPECT_NEAR(Scale(*b), 1.0f, 1e-4);
}

// The rewarded-video binding.
class RewardedBtnTest : public BtnCommonTest {
protected:
    void SetUp() override {
        BtnCommonTest::SetUp();
        btn = Make();
    }
    void Bind(bool pulse = true) {
        btn->AddRewardedVideoListener(
            RewardedVideoType::Undo, [this](bool r) { rewards.push_back(r); }, pulse);
    }
    size_t Pulses() const { return Tweens::TweensById(btn->AniName()).size(); }
    BtnCommon* btn = nullptr;
    std::vector<bool> rewards;
};

TEST_F(RewardedBtnTest, WithoutAVideoTheButtonWaitsDisabledUntilOneLoads) {
    Bind();
    EXPECT_EQ(Firebase(), std::vector<std::string>{"Ad_undo_show"});
    EXPECT_FALSE(btn->IsInteractable());
    EXPECT_TRUE(Shown(btn->ImgBtnInteractable()));
    EXPECT_EQ(Pulses(), 0u);

    EventBus::Send<GEvent_Ad_Rewarded_Video_Loaded>();  // a load that failed changes nothing
    EXPECT_FALSE(btn->IsInteractable());

    // The same message now works because the button goes by the ad service's loaded flag, which
    // has to be set before sending.
    ads->loaded = true;
    EventBus::Send<GEvent_Ad_Rewarded_Video_Loaded>();
    EXPECT_TRUE(btn->IsInteractable());
    EXPECT_FALSE(Shown(btn->ImgBtnInteractable()));
    EXPECT_EQ(Pulses(), 1u);
    // A rise takes 0.25 s; the two extra frames cover the sequence starting a frame late.
    Run(0.25f + 2 * kFrame);
    EXPECT_NEAR(Scale(*btn), 1.1f, 0.01f) << "the first breath has reached its top";
}

TEST_F(RewardedBtnTest, ALoadedVideoEnablesTheButtonAtOnceAndPulsesOnlyIfAsked) {
    ads->loaded = true;
    Bind(false);
    EXPECT_TRUE(btn->IsInteractable());
    EXPECT_EQ(Pulses(), 0u);
    btn->RemoveRewardedVideoListener();
    Bind(true);
    EXPECT_EQ(Pulses(), 1u);
}

TEST_F(RewardedBtnTest, TwoLoadedMessagesLeaveOnePulse) {
    Bind();
    ads->loaded = true;
    EventBus::Send<GEvent_Ad_Rewarded_Video_Loaded>();
    // Lets the first pulse get under way, so that the second message meets a running one. The
    // total of active tweens below also rules out a leftover under another id.
    Run(0.1f);
    EventBus::Send<GEvent_Ad_Rewarded_Video_Loaded>();
    EXPECT_EQ(Pulses(), 1u);
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 1);
}

TEST_F(RewardedBtnTest, ThePulseBreathesTwiceThenRests) {
    ads->loaded = true;
    Bind();
    Run(kFrame);  // the sequence takes its first step in the next frame
    struct Sample {
        float at, scale;
    };
    float now = 0;
    // Two breaths of 0.5 s each fill the first second, the rest lasts past 2.4 s, and a top at
    // 2.75 s means that the next round began at 2.5 s.
    for (const Sample s : {Sample{0.25f, 1.1f}, Sample{0.5f, 1.0f}, Sample{0.75f, 1.1f}, Sample{1.0f, 1.0f},
                           Sample{2.4f, 1.0f}, Sample{2.75f, 1.1f}}) {
        Run(s.at - now);
        now = s.at;
        EXPECT_NEAR(Scale(*btn), s.scale, 0.01f) << "at " << s.at;
    }
}

TEST_F(RewardedBtnTest, AClickShowsTheVideoAndTheCallbackHearsTheResult) {
    ads->loaded = true;
    Bind();
    Tap(*btn->GetNode());
    EXPECT_EQ(ads->shown, std::vector<RewardedVideoType>{RewardedVideoType::Undo});
    EXPECT_EQ(Pulses(), 0u) << "a click stops the pulse";
    EXPECT_EQ(Clicks(), 1u);
    // The test plays the ad's part: it calls the callback kept from the click with true, a video
    // that earned its reward.
    ads->pending.at(0)(true);
    EXPECT_EQ(rewards, std::vector<bool>{true});
}

TEST_F(RewardedBtnTest, RemovingTheBindingStopsThePulseAtItsStartAndClicksShowNothing) {
    ads->loaded = true;
    Bind();
    Run(0.15f);
    // Makes sure that removal interrupts a breath midway; at a scale of 1 the reset below would
    // prove nothing.
    ASSERT_GT(Scale(*btn), 1.01f);
    btn->RemoveRewardedVideoListener();
    EXPECT_EQ(Pulses(), 0u);
    EXPECT_NEAR(Scale(*btn), 1.0f, 1e-4);
    EXPECT_EQ(EventBus::HandlerCount<GEvent_Ad_Rewarded_Video_Loaded>(), 0u);
    EXPECT_EQ(EventBus::HandlerCount<GEvent_Ad_Rewarded_Check>(), 0u);

    Tap(*btn->GetNode());
    EXPECT_TRUE(ads->shown.empty());
    EXPECT_EQ(Clicks(), 1u) << "still a button";
    EventBus::Send<GEvent_Ad_Rewarded_Video_Loaded>();
    EXPECT_EQ(Pulses(), 0u);
}

TEST_F(RewardedBtnTest, BindingAgainReplacesTheBinding) {
    ads->loaded = true;
    Bind();
    Bind();
    EXPECT_EQ(EventBus::HandlerCount<GEvent_Ad_Rewarded_Video_Loaded>(), 1u);
    Tap(*btn->GetNode());
    EXPECT_EQ(ads->shown.size(), 1u);
}

TEST_F(RewardedBtnTest, TheCheckBeforeAVideoFollowsWhetherOneIsLoaded) {
    ads->loaded = true;
    Bind(false);
    ads->loaded = false;
    EventBus::Send<GEvent_Ad_Rewarded_Check>();
    EXPECT_FALSE(btn->IsInteractable());
    ads->loaded = true;
    EventBus::Send<GEvent_Ad_Rewarded_Check>();
    EXPECT_TRUE(btn->IsInteractable());
}

TEST_F(RewardedBtnTest, AButtonDestroyedWhileItsVideoPlaysHearsNothingAndLeavesNothing) {
    ads->loaded = true;
    Bind();
    Tap(*btn->GetNode());
    // The tap stopped the pulse, so binding again gives the destruction a running tween and live
    // subscriptions to clear.
    Bind();  // pulsing again
    btn->GetNode()->Destroy();
    Run(kFrame);
    EXPECT_EQ(Tweens::TweensById("AniBreathBtnUndoRV").size(), 0u);
    EXPECT_EQ(EventBus::HandlerCount<GEvent_Ad_Rewarded_Video_Loaded>(), 0u);
    // The video's result arrives after the button is gone and must not reach the callback, which
    // is why rewards stays empty.
    ads->pending.at(0)(true);
    EXPECT_TRUE(rewards.empty());
    EventBus::Send<GEvent_Ad_Rewarded_Video_Loaded>();
}

TEST_F(BtnCommonTest, AnimatedPulsesUntilTheNextClick) {
    BtnCommon* b = Make({}, "BtnNext");
    b->Animated();
    // Gets the scale off 1 before the tap, so the last check shows a real reset.
    Run(0.1f);
    EXPECT_TRUE(b->IsPulsing());
    Tap(*b->GetNode());
    EXPECT_FALSE(b->IsPulsing());
    EXPECT_NEAR(Scale(*b), 1.0f, 1e-4);
}

TEST_F(BtnCommonTest, TheTitleIconTakesItsRoomFromTheTitle) {
    BtnCommon* b = Make(ColorStyle(BtnCommon::Color::Green, "ic_coin"));
    const float full = b->TextTitle()->GetNode()->SizeDelta().x;
    b->SetShowTitleIcon(true);
    EXPECT_TRUE(Shown(b->ImgTitleIcon()));
    // Shown, the icon costs the title 74 units; hiding it must restore the measured width exactly,
    // so that switching does not shrink the title.
    EXPECT_EQ(b->TextTitle()->GetNode()->SizeDelta().x, full - 64 - 10);
    b->SetShowTitleIcon(false);
    EXPECT_EQ(b->TextTitle()->GetNode()->SizeDelta().x, full);
}

}  // namespace

namespace {

// Relative luminance from sRGB channels in 0 to 1: each is made linear first, then weighted. The
// weights add up to 1, so white gives 1 and black 0.
double Luminance(Color c) {
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
// Symmetric in its arguments. The 0.05 keeps the divisor above zero: white against black gives
// 1.05 / 0.05 = 21.
double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace

// A white label on the green and on the yellow button reads: drawn as the game draws it, the
// colour right around the letters (their outline, not the light face of the button) is at
// least 3:1 darker than the letters, and the label is bold. The figure is a median over the
// pixels that touch the letters, at the reference size and at a small window's half scale.
TEST_F(BtnCommonTest, WhiteLabelsReadOnTheGreenAndYellowButtons) {
    for (float scale : {1.0f, 0.5f}) {
        for (BtnCommon::Color color : {BtnCommon::Color::Green, BtnCommon::Color::Yellow}) {
            SCOPED_TRACE(::testing::Message() << "scale " << scale << " colour " << static_cast<int>(color));
            // The window size changes with the scale, so the engine is reset and started anew
            // before the button is made; a button from the former round would belong to the old
            // canvas.
            test::ResetEngine();
            const int w = static_cast<int>(1080 * scale), h = static_cast<int>(1920 * scale);
            test::InitHeadlessApp(w, h);
            BtnCommon* b = Make(ColorStyle(color));
            b->TextTitle()->SetText("Next Level");
            EXPECT_TRUE(b->TextTitle()->Bold());
            App::Instance().RequestRedraw();
            App::Instance().Step(1.0f / 60);
            const auto frame = App::Instance().Device()->CaptureFrame();
            ASSERT_TRUE(frame);
            // The letters: near-white pixels inside the button; what touches them: the darker
            // pixels within two pixels of a letter pixel.
            const Vec2 c = Canvas::Instance().CanvasToScreen({0, 0});
            // The sampled box is 400 by 120 canvas units round the centre, inside the 460 by 150
            // button. Even at half scale the margin is 7 pixels or more, which leaves room for the
            // 2 pixels read beyond the box.
            const int x0 = static_cast<int>(c.x - 200 * scale), x1 = static_cast<int>(c.x + 200 * scale);
            const int y0 = static_cast<int>(c.y - 60 * scale), y1 = static_cast<int>(c.y + 60 * scale);
            auto letter = [&](int x, int y) {
                const Color p = frame->At(x, y);
                return p.r > 0.93f && p.g > 0.93f && p.b > 0.93f;
            };
            std::vector<double> around;
            int letters = 0;
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    if (!letter(x, y)) continue;
                    ++letters;
                    for (int dy = -2; dy <= 2; ++dy) {
                        for (int dx = -2; dx <= 2; ++dx) {
                            // A pixel near several letter pixels is added once for each, so the
                            // tightest surroundings weigh most in the median.
                            const Color q = frame->At(x + dx, y + dy);
                            // Drops the letters and their pale edges. The limit alone does not
                            // grant a pass: a luminance of 0.59 would give only 1.05 / 0.64, about
                            // 1.6.
                            if (Luminance(q) < 0.6) around.push_back(Luminance(q));
                        }
                    }
                }
            }
            // Without enough letter pixels, as with a label that was not drawn, the median would
            // say nothing; the next check also keeps nth_element off an empty list.
            ASSERT_GT(letters, 50);
            ASSERT_FALSE(around.empty());
            // nth_element puts the middle value in its place without a full sort, so the index
            // read next has to be this same one.
            std::nth_element(around.begin(), around.begin() + around.size() / 2, around.end());
            // Against white, 3:1 needs a median luminance of at most 0.30, since 1.05 / 0.35 = 3.
            EXPECT_GE(Contrast(1.0, around[around.size() / 2]), 3.0);
        }
    }
}
