// The first levels' tutorial aids and the pour sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "control/TutorialHand.h"
#include "engine/Audio.h"
#include "engine/Image.h"
#include "profile/SoundManager.h"
#include "support/BoardHarness.h"

namespace flasko::test {
namespace {

// Stands in for the tutorial hand and records each state it is given, so a test can check the
// order of the steps and not just the last one.
class FakeHand : public TutorialHand {
public:
    explicit FakeHand(Node& parent) : node(parent.AddChild("TutorialObj")) {}
    void SetState(int s) override { states.push_back(s); }
    Node* HandNode() override { return node; }
    Node* node;
    std::vector<int> states;
};

class TutorialAids : public BoardFixture {};

// State 0 waits for tube 1 and state 1 for tube 0. The single 1 then lands on [1,1,1], which makes
// four and leaves tube 1 empty, so this one pour also wins the level.
TEST_F(TutorialAids, TheFirstLevelLeadsFromTheSecondTubeToTheFirst) {
    StartBoard({Tube({1, 1, 1}), Tube({1})});
    FakeHand hand(*screen->GetNode());
    Gm().SetTutorialObj(&hand);
    Gm().SetFirstLevelTutorialState(0);
    EXPECT_EQ(hand.states, std::vector<int>{0});
    Tap(0);  // not yet
    EXPECT_EQ(Gm().NowSelectTube(), nullptr);
    Tap(1);
    EXPECT_EQ(hand.states, (std::vector<int>{0, 1}));
    // On other boards a second tap drops the lifted tube; in this state it must stay up.
    Tap(1);  // now the second one waits
    EXPECT_EQ(Gm().NowSelectTube(), &T(1));
    Tap(0);
    EXPECT_EQ(Contents(0), (std::vector<int>{1, 1, 1, 1}));
    // The win takes the hand away.
    EXPECT_TRUE(Gm().IsGameComplete());
    // The hand is a local that dies before TearDown runs, so the manager has to let go of it
    // within the test.
    Frame();
    EXPECT_EQ(Gm().TutorialObj(), nullptr);
}

// Layers are listed from the bottom up, so the lifted tube 0 offers a 1. Tube 2 also has a 1 on
// top and is still marked no, because it already holds four layers.
TEST_F(TutorialAids, OnTheSecondLevelEveryOtherTubeShowsWhetherItTakesTheLiftedOne) {
    StatusManager::SetNowLevelIndex(1);
    StatusManager::SetHighestLevelIndex(1);
    StartBoard({Tube({2, 1}), Tube({1}), Tube({3, 3, 3, 1}), Tube({}), Tube({2, 2, 3})});
    Tap(0);
    // Taken by value: the manager's list is empty after the next tap, and these pointers are
    // needed to check that the marks were hidden.
    const std::vector<Node*> marks = Gm().MoveableMarks();
    ASSERT_EQ(marks.size(), 4u);
    std::vector<std::string> sprites;
    for (Node* mark : marks) {
        EXPECT_TRUE(mark->ActiveSelf());
        EXPECT_EQ(mark->Parent(), screen->Row(true).Parent());
        EXPECT_FLOAT_EQ(mark->AnchoredPosition().y, 360);
        sprites.push_back(mark->GetComponent<Image>()->Sprite());
    }
    // Tubes 1..4: same top, full, empty, another top.
    EXPECT_EQ(sprites, (std::vector<std::string>{"ic_yes", "ic_no", "ic_yes", "ic_no"}));
    // Each stands over its tube.
    EXPECT_NEAR(marks[0]->WorldPosition().x, T(1).ImgPullTubePos()->WorldPosition().x, 0.5f);
    Tap(0);
    EXPECT_TRUE(Gm().MoveableMarks().empty());
    for (Node* mark : marks)
        EXPECT_FALSE(mark->ActiveSelf());
    // Once the tutorial is over there are none.
    StatusManager::SetTutorialFinshed(true);
    // The tap before put tube 0 down, so this one lifts it again; the missing marks are then due
    // to the finished tutorial and not to an empty selection.
    Tap(0);
    EXPECT_TRUE(Gm().MoveableMarks().empty());
}

// Pour sources from a counted pool, so the test sees every take, play and return.
class CountingAudio : public Audio {
public:
    class Source : public AudioSource {
    public:
        void SetClip(std::string_view name) override { clip = std::string(name); }
        const std::string& Clip() const override { return clip; }
        void SetLoop(bool l) override { loop = l; }
        bool Loop() const override { return loop; }
        void SetVolume(float v) override { volume = v; }
        float Volume() const override { return volume; }
        void SetEnabled(bool e) override { enabled = e; }
        bool Enabled() const override { return enabled; }
        // A disabled source counts the call but does not become playing, so Playing leaves it out.
        void Play() override {
            playing = enabled;
            ++plays;
        }
        void Stop() override { playing = false; }
        bool IsPlaying() const override { return playing; }
        std::string clip;
        bool loop = false, enabled = true, playing = false;
        float volume = 1;
        int plays = 0;
    };
    bool HasDevice() const override { return true; }
    bool Enabled() const override { return true; }
    void SetEnabled(bool) override {}
    bool LoadClip(std::string_view) override { return true; }
    void PlayOnce(std::string_view name, float) override { once.emplace_back(name); }
    void StopAll() override {}
    // Each call adds a source and none is ever removed, so SourceCount is the number of sources
    // taken from this object since the test began. The unique_ptr keeps earlier pointers valid
    // when the vector grows.
    AudioSource* AcquireSource() override {
        sources.push_back(std::make_unique<Source>());
        return sources.back().get();
    }
    void ReturnSource(AudioSource*) override {}
    int SourceCount() const override { return static_cast<int>(sources.size()); }
    int FreeSourceCount() const override { return 0; }
    int Playing() const {
        return static_cast<int>(
            std::count_if(sources.begin(), sources.end(), [](const auto& s) { return s->playing; }));
    }
    std::vector<std::unique_ptr<Source>> sources;
    std::vector<std::string> once;
};

class PourSounds : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        // The fake goes in before Init, so that sources taken from there on come from it.
        SoundManager::SetAudio(&audio);
        Gm().Init();
    }
    void TearDown() override {
        // The base is torn down while the fake is still installed. The pointer is cleared
        // afterwards because audio is a member and dies with the fixture.
        BoardFixture::TearDown();
        SoundManager::SetAudio(nullptr);
    }
    CountingAudio audio;
};

TEST_F(PourSounds, EachPourPlaysThePourSoundWhileItPoursAndGivesTheSourceBack) {
    StartBoard({Tube({3, 2, 2}), Tube({}), Tube({2, 3, 3, 1}), Tube({1, 1, 1})});
    EXPECT_EQ(audio.SourceCount(), 2);  // made up front
    // Both pours start without a step in between, so they overlap and need a source each: 2,2 into
    // the empty tube 1, and the 1 onto [1,1,1], which completes tube 3.
    Tap(0);
    Tap(1);
    Tap(2);
    Tap(3);
    // Steps just past the travel time, when the tubes have arrived and the streams are falling.
    Step(Gm().StartMoveTubeTime() + 0.05f);
    EXPECT_EQ(audio.Playing(), 2);
    EXPECT_EQ(T(0).PullSoundSource()->Clip(), "pour");
    EXPECT_EQ(audio.SourceCount(), 2);
    Settle();
    EXPECT_EQ(audio.Playing(), 0);
    EXPECT_EQ(T(0).PullSoundSource(), nullptr);
    // Tube 3 completed: its sound played once.
    EXPECT_EQ(std::count(audio.once.begin(), audio.once.end(), "tube_complete"), 1);
    // A pour cut short gives its source back too, and sound off keeps pours silent.
    StatusManager::SetSoundOn(false);
    // After the first pours tube 2 holds [2,3,3] and tube 0 holds [3], so this pour is legal and
    // leaves tube 0 with three layers.
    Tap(2);
    Tap(0);
    Step(Gm().StartMoveTubeTime() + 0.05f);
    // With sound off the pour still takes a source but does not play it, so the return has to work
    // in this case as well.
    EXPECT_NE(T(2).PullSoundSource(), nullptr);
    EXPECT_EQ(audio.Playing(), 0);
    Tap(0);  // still being filled: the pour ends at once
    EXPECT_EQ(T(2).PullSoundSource(), nullptr);
    // Three pours have run and the count is still 2, so the third reused a source that an earlier
    // pour gave back.
    EXPECT_EQ(audio.SourceCount(), 2);
}

}  // namespace
}  // namespace flasko::test
