/*
 * Starts a scene holding a preset TestManager and checks its effect on the process-wide log
 * switch, product setting and text language. Load sets the fields and runs the start, so a check
 * made directly after it sees what the start alone did. TearDown puts the switches back, since
 * they would otherwise carry over into later tests.
 */
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "control/TestManager.h"
#include "engine/BuildSettings.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "profile/LanguageManager.h"
#include "profile/TemplateManager.h"

using namespace flasko;

namespace {

class TestManagerTest : public test::EngineTest {
protected:
    void TearDown() override {
        Log::SetEnabled(true);
        BuildSettings::SetProduct(false);
        LanguageManager::DestroyInstance();
        EngineTest::TearDown();
    }

    // The start scene with the component set as the launcher sets it; the first frame starts it.
    TestManager& Load(bool product, bool showLog) {
        // The fields are filled in while the scene is built, before StartPending runs the start;
        // set later, they would miss it.
        SceneManager::Instance().LoadScene("Start", [&](Node& root) {
            auto* t = root.AddChild("GameRoot")->AddComponent<TestManager>();
            t->product = product;
            t->showLog = showLog;
            t->useTestConfig = true;
            t->language = SystemLanguage::German;
        });
        SceneManager::Instance().StartPending();
        return *TestManager::Instance();
    }
};

// showLog goes in as true and must come out false: product wins over it, with no call to
// ShowLogCheck.
TEST_F(TestManagerTest, ProductionForcesTheLogOffAtStartEvenWhenAskedFor) {
    TestManager& t = Load(true, true);
    EXPECT_FALSE(t.showLog);
    EXPECT_FALSE(Log::IsEnabled());
    EXPECT_TRUE(BuildSettings::Product());
}

TEST_F(TestManagerTest, ADevelopmentBuildKeepsTheLogUntilShowLogCheck) {
    TestManager& t = Load(false, false);
    EXPECT_TRUE(Log::IsEnabled());  // nothing changes before the boot asks
    t.ShowLogCheck();
    EXPECT_FALSE(Log::IsEnabled());
    EXPECT_FALSE(BuildSettings::Product());
    // SetShowLog takes effect at once, without another ShowLogCheck.
    t.SetShowLog(true);
    EXPECT_TRUE(Log::IsEnabled());
}

TEST_F(TestManagerTest, TheTestLanguageReplacesTheDevicesAtTheTextTablesStart) {
    Load(false, true);
    TemplateManager::Instance().Init();
    LanguageManager::Instance().Init();
    EXPECT_EQ(LanguageManager::Instance().Language(), SystemLanguage::German);
    EXPECT_EQ(LanguageManager::Instance().GetText("game_guide_content_0"), "Tippe auf dieses Röhrchen, um es anzuheben.");
}

}  // namespace
