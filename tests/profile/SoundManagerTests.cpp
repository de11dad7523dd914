/*
 * Checks how requests pass from SoundManager through the player's switches in StatusManager to the
 * two outputs. Sounds end in a recording Audio that notes clip name and volume, vibrations in the
 * call list of a fake plugin. The fixture connects both before each test, and the tests compare
 * what arrived with what was asked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "profile/GameConfig.h"
#include "profile/SoundConfig.h"
#include "profile/SoundManager.h"
#include "profile/StatusManager.h"
#include "support/FakeNativePlugin.h"

namespace flasko {
namespace {

// Records the one-shot clips; the pooled sources are not what SoundManager uses.
class RecordingAudio : public Audio {
public:
    // Keeps a reference, so the vector has to outlive this object.
    explicit RecordingAudio(std::vector<std::string>& played) : _played(played) {}
    // Device and output both report ready, so a clip that does not arrive was held back before it
    // got here.
    bool HasDevice() const override { return true; }
    bool Enabled() const override { return true; }
    void SetEnabled(bool) override {}
    bool LoadClip(std::string_view) override { return true; }
    void PlayOnce(std::string_view name, float volume) override {
        _played.emplace_back(name);
        volumes.push_back(volume);
    }
    void StopAll() override {}
    AudioSource* AcquireSource() override { return nullptr; }
    void ReturnSource(AudioSource*) override {}
    int SourceCount() const override { return 0; }
    int FreeSourceCount() const override { return 0; }

    std::vector<float> volumes;

private:
    std::vector<std::string>& _played;
};

class SoundManagerTest : public test::NativeBridgeFixture {
protected:
    void SetUp() override {
        NativeBridgeFixture::SetUp();
        plugin = InstallMakerPlugin();
        SoundManager::SetAudio(&audio);
    }
    std::shared_ptr<test::FakeNativePlugin> plugin;
    std::vector<std::string> played;
    // Must stay below played: members are destroyed in reverse order, so the vector outlives the
    // reference held here.
    RecordingAudio audio{played};
};

TEST_F(SoundManagerTest, EachSwitchGatesItsOwnOutput) {
    struct Case {
        bool soundOn, vibrateOn;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        // Both records are emptied in each round; otherwise the clip and call of the first case
        // would still be there in the next.
        played.clear();
        plugin->calls.clear();
        StatusManager::SetSoundOn(c.soundOn);
        StatusManager::SetVibrateOn(c.vibrateOn);

        SoundManager::PlaySound(SoundConfig::Eff_Tube_Complete);
        SoundManager::Vibrate(GameConfig::SmallVibrate);

        EXPECT_EQ(played, c.soundOn ? std::vector<std::string>{"tube_complete"} : std::vector<std::string>{})
            << "sound " << c.soundOn << " vibrate " << c.vibrateOn;
        EXPECT_EQ(plugin->Methods(),
                  c.vibrateOn ? std::vector<std::string>{"Vibrate"} : std::vector<std::string>{})
            << "sound " << c.soundOn << " vibrate " << c.vibrateOn;
    }
}

TEST_F(SoundManagerTest, AFreshProfilePlaysAndVibrates) {
    // No switch is set before this, so both outputs arriving shows that the two switches default
    // to on.
    SoundManager::PlaySound(SoundConfig::Eff_Ball_Click);
    SoundManager::Vibrate(GameConfig::SmallVibrate);
    EXPECT_EQ(played, std::vector<std::string>{"btn_click3"});
    EXPECT_EQ(audio.volumes, std::vector<float>{1.0f}) << "the default volume";
    EXPECT_EQ(plugin->Methods(), std::vector<std::string>{"Vibrate"});
}

TEST_F(SoundManagerTest, VibratesWith50WhateverTheCallerAsks) {
    // The named strengths, zero, a negative and a large value all reach the plugin as 50, so the
    // argument has no influence on the strength sent.
    for (int time : {GameConfig::SmallVibrate, GameConfig::MiddleVibrate, 0, -5, 10000}) {
        plugin->calls.clear();
        SoundManager::Vibrate(time);
        ASSERT_EQ(plugin->calls.size(), 1u);
        EXPECT_EQ(plugin->calls[0].args, std::vector<NativeArg>{NativeArg(50)}) << "asked for " << time;
    }
}

TEST_F(SoundManagerTest, WithoutAudioNothingPlays) {
    // Null detaches the recorder, and PlaySound has to cope with having no audio at all.
    SoundManager::SetAudio(nullptr);
    SoundManager::PlaySound("win");  // must not fail
    EXPECT_TRUE(played.empty());
}

}  // namespace
}  // namespace flasko
