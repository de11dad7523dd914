#include <gtest/gtest.h>

#include "control/EnterManager.h"
#include "core/LevelManager.h"
#include "support/TempProfile.h"
#include "support/TestFolders.h"

using namespace flasko;

// The boot over the packaged data: every step runs in order and reports itself.
TEST(EnterManager, InitManagerWritesItsInitLinesInOrder) {
    test::TempProfile profile(false);
    test::CapturedLog log;
    EnterManager::InitManager();
    const auto lines = log.With("[Init]");
    const std::vector<std::string> expected = {
        "[Brio-Velmo] [Init] [String] GameConfig",       "[Brio-Velmo] [Init] [String] TemplateManager",
        "[Brio-Velmo] [Init] [String] LanguageManager",  "[Brio-Velmo] [Init] [String] MobleInfoManager",
        "[Brio-Velmo] [Init] [String] AnalyticManager",  "[Brio-Velmo] [Init] [String] SqliteManager",
        "[Brio-Velmo] [Init] [String] LevelManager",     "[Brio-Velmo] [Init] [String] SpecialLevelManager",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_FALSE(EnterManager::LoadedSummary().empty());
}
