// The segmented tab bar, the on/off switch and the text palette.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "engine/Image.h"
#include "view/BtnSegment.h"
#include "view/BtnSwitch.h"
#include "view/LayoutSegment.h"
#include "view/TextBase.h"

using namespace flasko;

namespace {

// Builds a bar of three tabs and lets one frame pass, because a tap is aimed at a tab's place on
// screen and that is known only after layout. Tests collect the callback's indices in heard.
class SegmentTest : public test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        bar = LayoutSegment::Build(CanvasRoot(), "LayoutSegment", {"Classic", "Special", "Daily"});
        Run(kFrame);  // laid out
    }
    // Checks every tab, so a tab that wrongly stays lit fails as well. The colours are crossed:
    // the selected tab has a light background with a dark title, the others the reverse.
    void ExpectSelected(int index) {
        for (size_t i = 0; i < bar->Segments().size(); ++i) {
            const BtnSegment* s = bar->Segments()[i];
            const bool on = static_cast<int>(i) == index;
            EXPECT_EQ(s->Select(), on) << i;
            EXPECT_EQ(s->ImgBg()->GetColor(), on ? s->BgLightColor : s->BgDarkColor) << i;
            EXPECT_EQ(s->TextTitle()->ColorType(), on ? s->TitleDarkColor : s->TitleLightColor) << i;
        }
    }
    LayoutSegment* bar = nullptr;
    std::vector<int> heard;
};

// InitData itself reports the default tab, so the caller need not apply the first selection
// separately.
TEST_F(SegmentTest, InitSelectsTheDefaultAndCallsBackOnce) {
    bar->InitData(1, [this](int i) { heard.push_back(i); });
    EXPECT_EQ(heard, std::vector<int>{1});
    ExpectSelected(1);
}

TEST_F(SegmentTest, ATapSelectsThatTabOnlyAndCallsBackOnceEvenAfterASecondInit) {
    bar->InitData(0, [this](int i) { heard.push_back(i); });
    // The second callback adds 10 to tell the two apart. A tap on tab 2 must give a single 12: a 2
    // would mean the first callback is still attached, and two entries that the tap is wired
    // twice.
    bar->InitData(0, [this](int i) { heard.push_back(10 + i); });
    // Both InitData calls have reported their default tab by now.
    heard.clear();
    Tap(*bar->Segments()[2]->GetNode());
    EXPECT_EQ(heard, std::vector<int>{12});
    EXPECT_EQ(Clicks(), 1u);
    ExpectSelected(2);
}

// Index 3 is one past the last tab and -1 lies before the first. Both leave the selection alone
// and skip the callback, so heard holds just the entry from InitData.
TEST_F(SegmentTest, AnIndexWithoutATabChangesNothing) {
    test::CapturedLog captured;
    bar->InitData(0, [this](int i) { heard.push_back(i); });
    bar->OnBtnSegmentClick(3);
    bar->OnBtnSegmentClick(-1);
    EXPECT_EQ(heard, std::vector<int>{0});
    ExpectSelected(0);
    EXPECT_EQ(captured.With("LayoutSegment 'LayoutSegment': no tab 3").size(), 1u);
}

using SwitchTest = test::WidgetTest;

// Only a tap reaches OnSwitchClick; SetOn changes state and images silently, so stored settings
// can be shown without being reported as a change.
TEST_F(SwitchTest, ASwitchFlipsOnATapAndSettingItDoesNotCallBack) {
    BtnSwitch* sw = BtnSwitch::Build(CanvasRoot(), "BtnSwitchSound");
    std::vector<bool> heard;
    sw->OnSwitchClick = [&](bool on) { heard.push_back(on); };
    EXPECT_FALSE(sw->ImgOn()->ActiveSelf());
    EXPECT_TRUE(sw->ImgOff()->ActiveSelf());

    Tap(*sw->GetNode());
    EXPECT_TRUE(sw->On());
    EXPECT_TRUE(sw->ImgOn()->ActiveSelf());
    EXPECT_FALSE(sw->ImgOff()->ActiveSelf());
    Tap(*sw->GetNode());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(Clicks(), 2u);

    // The second tap left the switch off, so this is a real change and the unchanged count proves
    // the silence.
    sw->SetOn(true);
    EXPECT_TRUE(sw->ImgOn()->ActiveSelf());
    EXPECT_EQ(heard.size(), 2u);
}

TEST(TextBase, TheColourTypeRecoloursAndOtherKeepsTheColour) {
    TextBase text("Level 7", TextBase::TextColor::Yellow);
    EXPECT_EQ(text.GetColor(), Color::FromHex(0xF7B638));
    text.SetColorType(TextBase::TextColor::Clear);
    EXPECT_EQ(text.GetColor().a, 0);
    // A colour outside the palette is set by hand first, so that it is visible whether Other
    // overwrites it.
    text.SetColor(Color::FromHex(0x123456));
    text.SetColorType(TextBase::TextColor::Other);
    EXPECT_EQ(text.GetColor(), Color::FromHex(0x123456));
    EXPECT_EQ(text.ColorType(), TextBase::TextColor::Other);
    text.SetFont(TextBase::TextFont::Bold);
    EXPECT_TRUE(text.Bold());
}

}  // namespace
