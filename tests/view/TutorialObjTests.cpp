#include <gtest/gtest.h>

#include "engine/App.h"
#include "engine/EngineFixture.h"
#include "engine/ResourceLoader.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "profile/LanguageManager.h"
#include "profile/TemplateManager.h"
#include "view/TutorialObj.h"

using namespace flasko;

namespace {

class TutorialObjTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TemplateManager::Instance().Init();
        LanguageManager::Instance().SetTestConfig(true, SystemLanguage::English);
        LanguageManager::Instance().Init();
        ResourceLoader::Instance().Register("tutorialobj",
                                            [](Node& root) { TutorialObj::BuildTemplate(root); });
        tutorial =
            ResourceLoader::Instance().Instantiate("tutorialobj", CanvasRoot())->GetComponent<TutorialObj>();
    }
    void TearDown() override {
        TweenManager::Instance().KillAll();
        EngineTest::TearDown();
    }
    std::string Caption() const { return tutorial->TextTutorialObj->GetComponent<Text>()->GetText(); }
    TutorialObj* tutorial = nullptr;
};

TEST_F(TutorialObjTest, EachStatePlacesTheHandAndCaption) {
    struct Case {
        int state;
        Vec2 position;
        const char* captionKey;
        bool hand;
    };
    const Case cases[] = {
        {0, {210, -385}, "game_guide_content_0", true},
        {1, {-100, -385}, "game_guide_content_1", true},
        {2, {0, 700}, "game_guide_content_2", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        tutorial->SetState(c.state);
        test::ExpectNear(tutorial->GetNode()->AnchoredPosition(), c.position);
        EXPECT_EQ(Caption(), LanguageManager::Instance().GetText(c.captionKey));
        EXPECT_EQ(tutorial->ImgHand->ActiveSelf(), c.hand);
        EXPECT_EQ(Tweens::IsTweening(TutorialObj::HandAniId), c.hand);
        // The caption sits in the middle of the screen wherever the hand points.
        EXPECT_NEAR(tutorial->TextTutorialObj->WorldPosition().x, 0, 1e-3);
    }
    // The second level's caption stands higher than the design's (0, -200), clear of the marks
    // over the tubes and of a tube tilted to pour.
    test::ExpectNear(tutorial->TextTutorialObj->AnchoredPosition(), {0, -112});
    test::ExpectNear(tutorial->TextTutorialObj->SizeDelta(), {740, 200});
}

TEST_F(TutorialObjTest, AnUnknownStateChangesNothing) {
    tutorial->SetState(1);
    tutorial->SetState(7);
    EXPECT_EQ(tutorial->State(), 1);
    test::ExpectNear(tutorial->GetNode()->AnchoredPosition(), {-100, -385});
    EXPECT_TRUE(Tweens::IsTweening(TutorialObj::HandAniId));
}

// The pulse: up 20 and back over 0.1 s each way, four times, then a 1 s rest, for ever.
TEST_F(TutorialObjTest, TheHandBobsFourTimesThenRestsAndRepeats) {
    tutorial->SetState(0);
    const float rest = tutorial->ImgHand->AnchoredPosition().y;
    auto y = [this] { return tutorial->ImgHand->AnchoredPosition().y; };
    auto& tweens = TweenManager::Instance();
    tweens.Update(0.1f, 0.1f);
    EXPECT_NEAR(y(), rest + 20, 1e-3);
    tweens.Update(0.1f, 0.1f);
    EXPECT_NEAR(y(), rest, 1e-3);
    for (int i = 0; i < 6; ++i)
        tweens.Update(0.1f, 0.1f);  // the other three bobs
    EXPECT_NEAR(y(), rest, 1e-3);
    tweens.Update(0.5f, 0.5f);  // resting
    EXPECT_NEAR(y(), rest, 1e-3);
    tweens.Update(0.5f, 0.5f);
    tweens.Update(0.1f, 0.1f);  // and up again
    EXPECT_NEAR(y(), rest + 20, 1e-3);
    EXPECT_EQ(tweens.TweensById(TutorialObj::HandAniId).size(), 1u);
    tutorial->SetState(1);  // a new state restarts the one pulse
    EXPECT_EQ(tweens.TweensById(TutorialObj::HandAniId).size(), 1u);
}

}  // namespace
