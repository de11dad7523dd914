#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profile/GameConfig.h"
#include "profile/SoundConfig.h"
#include "profile/SoundManager.h"
#include "profile/StatusManager.h"
#include "support/FakeNativePlugin.h"

namespace flasko {
namespace {

class SoundManagerTest : public test::NativeBridgeFixture {
protected:
    void SetUp() override {
        NativeBridgeFixture::SetUp();
        plugin = InstallMakerPlugin();
        SoundManager::SetClipPlayer([this](std::string_view name) { played.emplace_back(name); });
    }
    std::shared_ptr<test::FakeNativePlugin> plugin;
    std::vector<std::string> played;
};

TEST_F(SoundManagerTest, EachSwitchGatesItsOwnOutput) {
    struct Case {
        bool soundOn, vibrateOn;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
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
    SoundManager::PlaySound(SoundConfig::Eff_Ball_Click);
    SoundManager::Vibrate(GameConfig::SmallVibrate);
    EXPECT_EQ(played, std::vector<std::string>{"btn_click3"});
    EXPECT_EQ(plugin->Methods(), std::vector<std::string>{"Vibrate"});
}

TEST_F(SoundManagerTest, VibratesWith50WhateverTheCallerAsks) {
    for (int time : {GameConfig::SmallVibrate, GameConfig::MiddleVibrate, 0, -5, 10000}) {
        plugin->calls.clear();
        SoundManager::Vibrate(time);
        ASSERT_EQ(plugin->calls.size(), 1u);
        EXPECT_EQ(plugin->calls[0].args, std::vector<NativeArg>{NativeArg(50)}) << "asked for " << time;
    }
}

TEST_F(SoundManagerTest, WithoutAPlayerNothingPlays) {
    SoundManager::SetClipPlayer({});
    SoundManager::PlaySound("win");  // must not fail
    EXPECT_TRUE(played.empty());
}

}  // namespace
}  // namespace flasko
