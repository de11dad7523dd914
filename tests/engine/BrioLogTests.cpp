/*
 * Checks the exact text of the lines BrioLog writes, what it writes when a format does not fit its
 * arguments, and that a disabled log formats nothing. Each test keeps a CapturedLog alive while it
 * logs and compares the captured lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/BrioLog.h"
#include "support/CapturedLog.h"

using flasko::test::CapturedLog;

namespace flasko {
// The writer's type supplies the name in the line, shown without its namespace.
class LevelManager {};
}  // namespace flasko

using namespace flasko;

TEST(BrioLog, LineShape) {
    CapturedLog log;
    LevelManager writer;
    BrioLog::Log(writer, "LevelCheck", "Error Level:{0}", 12);
    BrioLog::Log(writer, "", "no tag");
    BrioLog::StaticLog("Init", "GameConfig");
    BrioLog::Log(std::string("EnterManager"), "Init", "GameConfig");
    ASSERT_EQ(log.lines.size(), 4u);
    // The order is prefix, tag, writer, message. An empty tag loses its brackets too, StaticLog
    // has no writer to name, and a std::string writer shows as String.
    EXPECT_EQ(log.lines[0], "[Brio-Velmo] [LevelCheck] [LevelManager] Error Level:12");
    EXPECT_EQ(log.lines[1], "[Brio-Velmo] [LevelManager] no tag");
    EXPECT_EQ(log.lines[2], "[Brio-Velmo] [Init] GameConfig");
    EXPECT_EQ(log.lines[3], "[Brio-Velmo] [Init] [String] GameConfig");
}

TEST(BrioLog, FormatErrorWritesTheExceptionForm) {
    CapturedLog log;
    BrioLog::StaticLog("", "a {0} b");
    // Two arguments fill {0} and {1}, so {2} has none. The call does not throw; it logs the
    // unformatted message with its prefix and tag, and the arguments joined by a bare comma.
    BrioLog::StaticLog("t", "x {2}", 1, "y");
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0],
              "Format exception while logging message { [Brio-Velmo] a {0} b } with arguments {  }");
    EXPECT_EQ(log.lines[1],
              "Format exception while logging message { [Brio-Velmo] [t] x {2} } with arguments { 1,y }");
}

TEST(BrioLog, SwitchedOffBuildsNothing) {
    CapturedLog log;
    Log::SetEnabled(false);
    // A malformed format would throw inside formatting; with the log off it is never reached.
    BrioLog::StaticLog("tag", "a {0} b");
    BrioLog::Log(LevelManager{}, "tag", "{5}", 1);
    EXPECT_TRUE(log.lines.empty());
}
