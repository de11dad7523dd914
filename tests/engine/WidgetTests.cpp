/*
 * Drives widgets with queued input, and emitters and clip players with hand-made time steps, then
 * reads back the state they show. Taps, text and keys go into the shared Input instance and are
 * handled when ProcessFrame runs, so Tap, Type and Key each queue and then process. InputFieldTest
 * adds a field with its text and placeholder, and a second image to tap on elsewhere. The particle
 * and clip tests build free nodes of their own and do not use these fixtures.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/CanvasGroup.h"
#include "engine/ClipPlayer.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/ParticleEmitter.h"
#include "engine/Text.h"
#include "engine/Toggle.h"

using namespace flasko;

namespace {

class WidgetTest : public test::EngineTest {
protected:
    void Tap(Vec2 p) {
        Input::Instance().QueueTap(p);
        Input::Instance().ProcessFrame();
        Input::Instance().ProcessFrame();
    }
};

TEST_F(WidgetTest, ToggleFlipsOnTapShowsItsMarkAndNotifies) {
    Node* n = CanvasRoot().AddChild("ToggleFastMode");
    n->SetSizeDelta({100, 100});
    n->AddComponent<Image>();
    auto* toggle = n->AddComponent<Toggle>();
    Node* mark = n->AddChild("Check");
    // Linking the mark applies the current state at once: the toggle is off, so the mark is
    // hidden.
    toggle->SetGraphicNode(mark);
    EXPECT_FALSE(mark->ActiveSelf());
    std::vector<bool> heard;
    toggle->AddValueChangedListener([&heard](bool on) { heard.push_back(on); });
    Tap({0, 0});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(mark->ActiveSelf());
    // This switches off silently, so the SetIsOn(false) after it finds nothing to change and is
    // silent too. The second tap is ignored because the toggle is not interactable, which leaves
    // the first tap as the only notice.
    toggle->SetIsOnWithoutNotify(false);
    toggle->SetIsOn(false);
    toggle->SetInteractable(false);
    Tap({0, 0});
    EXPECT_EQ(heard, (std::vector<bool>{true}));
    EXPECT_FALSE(toggle->IsOn());
}

class InputFieldTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        Node* n = CanvasRoot().AddChild("InputEmail");
        n->SetSizeDelta({600, 100});
        n->AddComponent<Image>();
        field = n->AddComponent<InputField>();
        text = n->AddChild("Text")->AddComponent<Text>();
        placeholder = n->AddChild("Placeholder")->AddComponent<Text>("e-mail");
        field->SetTextComponent(text);
        field->SetPlaceholder(placeholder);
        field->AddValueChangedListener([this](const std::string& s) { changes.push_back(s); });
        field->AddEndEditListener([this](const std::string& s) { ended.push_back(s); });
        Node* other = CanvasRoot().AddChild("Elsewhere");
        // The field is 100 high, so a tap 500 units away lands on this image and not on the field.
        other->SetAnchoredPosition({0, 500});
        other->AddComponent<Image>();
    }
    void Type(const std::string& s) {
        Input::Instance().QueueText(s);
        Input::Instance().ProcessFrame();
    }
    void Key(EditKey k) {
        Input::Instance().QueueKey(k);
        Input::Instance().ProcessFrame();
    }
    InputField* field = nullptr;
    Text* text = nullptr;
    Text* placeholder = nullptr;
    std::vector<std::string> changes, ended;
};

TEST_F(InputFieldTest, TypingGoesToTheFocusedFieldOnly) {
    // Nothing has focus yet, so this text is dropped; it is not kept for the field that gets focus
    // later.
    Type("lost");
    EXPECT_EQ(field->GetText(), "");
    EXPECT_TRUE(placeholder->GetNode()->ActiveSelf());
    Tap({0, 0});
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(Input::Instance().WantsTextInput());
    Type("ab");
    Type("\xC3\xA9");  // é
    EXPECT_EQ(text->GetText(), "ab\xC3\xA9");
    EXPECT_FALSE(placeholder->GetNode()->ActiveSelf());
    Key(EditKey::Backspace);  // removes the whole two-byte letter
    EXPECT_EQ(field->GetText(), "ab");
    Key(EditKey::Enter);
    EXPECT_FALSE(field->IsFocused());
    // Each edit reports the whole new text once, however many letters came in together. Enter
    // changes nothing here and only ends the editing.
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "ab\xC3\xA9", "ab"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"ab"}));
}

TEST_F(InputFieldTest, ATapElsewhereEndsEditing) {
    Tap({0, 0});
    Type("x");
    Tap({0, 500});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"x"}));
}

TEST_F(InputFieldTest, TheLimitCountsLettersNotBytesAndLineBreaksNeedMultiLine) {
    field->SetCharacterLimit(3);
    Tap({0, 0});
    // The limit of 3 keeps both three-byte letters and the "!". The line break is dropped without
    // using up a place, and the "?" is one too many.
    Type("\xE4\xBD\xA0\xE5\xA5\xBD\n!?");  // two CJK letters, a line break, two more
    EXPECT_EQ(field->GetText(), "\xE4\xBD\xA0\xE5\xA5\xBD!");
    // Clearing the text leaves the focus where it was, so typing goes on without another tap.
    field->SetText("");
    field->SetMultiLine(true);
    Type("a");
    // With multi-line on, Enter adds a line break instead of ending the editing. The break counts
    // as a letter, so "a\nb" just fits the limit of 3.
    Key(EditKey::Enter);
    Type("b");
    EXPECT_EQ(field->GetText(), "a\nb");
    EXPECT_TRUE(field->IsFocused());
}

TEST_F(InputFieldTest, HidingTheFieldEndsEditing) {
    Tap({0, 0});
    // Editing ends during this call: the checks below run without a frame in between.
    field->GetNode()->SetActive(false);
    EXPECT_FALSE(Input::Instance().WantsTextInput());
    EXPECT_EQ(ended.size(), 1u);
}

TEST(Particles, TheSameSeedGivesTheSameParticles) {
    ParticleSettings s;
    s.burst = 5;
    s.ratePerSecond = 30;
    s.shape = EmitShape::Circle;
    s.shapeSize = {40, 0};
    s.gravity = {0, -500};
    s.seed = 77;
    // Each run gets a new node and emitter, so only the settings are shared between runs.
    auto run = [&s](int frames) {
        auto n = Node::Create();
        auto* e = n->AddComponent<ParticleEmitter>(s);
        for (int i = 0; i < frames; ++i)
            e->Simulate(1.0f / 60);
        return e->AliveCount();
    };
    EXPECT_EQ(run(30), run(30));
    // The burst is there before any time has passed.
    EXPECT_EQ(run(0), 5);
    // Thirty frames are half a second, which at 30 per second adds 15 to the burst. The sum holds
    // only while no particle has died, so the default lifetime must be longer than that.
    EXPECT_EQ(run(30), 5 + 15);
}

TEST(Particles, AOneShotEmitterDiesAndALoopKeepsGoing) {
    ParticleSettings s;
    s.burst = 4;
    s.ratePerSecond = 0;
    s.duration = 0.5f;
    s.lifetime = {0.3f, 0.3f};
    auto n = Node::Create();
    auto* e = n->AddComponent<ParticleEmitter>(s);
    // Sixty frames are 1 s, more than the 0.5 s of emission and the 0.3 s of life together.
    for (int i = 0; i < 60; ++i)
        e->Simulate(1.0f / 60);
    EXPECT_FALSE(e->IsAlive());
    s.loop = true;
    e->SetSettings(s);
    e->Restart();
    for (int i = 0; i < 60; ++i)
        e->Simulate(1.0f / 60);
    EXPECT_TRUE(e->IsPlaying());
    // With a steady rate of 0, particles come only from bursts. Those of the first burst lived 0.3
    // s, so any alive after 1 s prove that the loop burst again.
    EXPECT_GT(e->AliveCount(), 0);
    // Particles that are still alive may run out their 0.3 s, which the next second covers.
    e->Stop();
    for (int i = 0; i < 60; ++i)
        e->Simulate(1.0f / 60);
    EXPECT_FALSE(e->IsAlive());
}

TEST(Particles, HidingAndShowingRestartsAnEmitterThatPlaysOnEnable) {
    ParticleSettings s;
    s.burst = 3;
    s.ratePerSecond = 0;
    auto n = Node::Create();
    auto* e = n->AddComponent<ParticleEmitter>(s);
    e->Simulate(0.1f);
    // Hiding drops the live particles at once, and showing gives a new burst of 3 without a call
    // to Simulate.
    n->SetActive(false);
    EXPECT_EQ(e->AliveCount(), 0);
    n->SetActive(true);
    EXPECT_EQ(e->AliveCount(), 3);
}

// One track turns the player's own node and the other fades its child "Glass". Keys are pairs of
// time and value, and the last ones, at 0.3 s, set the length of the clip.
Clip ShakeClip() {
    Clip c;
    c.name = "TubeShake";
    c.tracks.push_back({"", ClipProperty::RotationZ, {{0, 0}, {0.1f, 10}, {0.2f, -10}, {0.3f, 0}}});
    c.tracks.push_back({"Glass", ClipProperty::Alpha, {{0, 1}, {0.3f, 0.5f}}});
    return c;
}

TEST(Clips, PlayByNameSampleOverTimeAndHoldTheLastKeys) {
    auto water = Node::Create("WaterObj_0_4");
    Node* glass = water->AddChild("Glass");
    auto* img = glass->AddComponent<Image>();
    auto* player = water->AddComponent<ClipPlayer>();
    player->AddClip(ShakeClip());
    EXPECT_FLOAT_EQ(player->Duration("TubeShake"), 0.3f);
    EXPECT_FLOAT_EQ(player->Duration("Nope"), 0);
    EXPECT_FALSE(player->Play("Nope"));
    ASSERT_TRUE(player->Play("TubeShake"));
    EXPECT_TRUE(player->IsPlaying("TubeShake"));
    // Half way between the keys at 0 and 0.1 s, so the rotation is 5.
    SceneManager::Instance().RunUpdate(0.05f);
    EXPECT_NEAR(water->LocalRotation(), 5, 1e-4);
    // Now at 0.15 s: half way from 10 to -10 gives a rotation of 0, and half way from 1 to 0.5
    // gives an alpha of 0.75.
    SceneManager::Instance().RunUpdate(0.1f);
    EXPECT_NEAR(water->LocalRotation(), 0, 1e-4);
    EXPECT_NEAR(img->Alpha(), 0.75f, 1e-4);
    // Far past the end, where the last keys hold: alpha stays at 0.5 and does not go back to 1.
    SceneManager::Instance().RunUpdate(1.0f);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_NEAR(water->LocalRotation(), 0, 1e-4);
    EXPECT_NEAR(img->Alpha(), 0.5f, 1e-4);
}

TEST(Clips, AlphaPrefersACanvasGroupAndCopiesStartIdle) {
    auto water = Node::Create();
    Node* glass = water->AddChild("Glass");
    auto* img = glass->AddComponent<Image>();
    auto* group = glass->AddComponent<CanvasGroup>();
    auto* player = water->AddComponent<ClipPlayer>();
    player->AddClip(ShakeClip());
    // Sample applies one moment of the clip without playing it. The group takes the alpha and the
    // image keeps 1, so the fade is not applied twice.
    player->Sample("TubeShake", 0.3f);
    EXPECT_NEAR(group->Alpha(), 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(img->Alpha(), 1);
    // The original has to be playing when it is cloned, or the idle copy would prove nothing.
    player->Play("TubeShake");
    auto copy = water->Clone();
    auto* copied = copy->GetComponent<ClipPlayer>();
    EXPECT_FALSE(copied->IsPlaying());
    EXPECT_TRUE(copied->HasClip("TubeShake"));
}

}  // namespace
