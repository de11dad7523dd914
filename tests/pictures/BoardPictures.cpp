// Renders boards mid-pour offscreen into "board_pictures/" in the working folder, for a person to
// look at: the tilt, the lip over the receiving mouth, the stream and the level liquid. (That the
// liquid stays inside the glass is checked in tests/view/LiquidInGlassTests.cpp.)
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/EngineFixture.h"
#include "engine/Geometry.h"
#include "engine/RenderDevice.h"
#include "support/BoardHarness.h"
#include "support/HeadlessDevice.h"
#include "view/TubeGeometry.h"

namespace flasko::test {
namespace {

class BoardPictures : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        test::InitHeadlessApp();
        App::Instance().SetClearColor(Color::FromHex(0x1E2A38));
        std::filesystem::create_directories("board_pictures");
    }
    void Shot(const std::string& name) { test::Screenshot("board_pictures/" + name + ".png", kFrame); }
};

TEST_F(BoardPictures, PoursToTheLeftAndToTheRight) {
    ASSERT_NE(App::Instance().Device(), nullptr) << "no offscreen renderer";
    StartBoard({Tube({1, 2}), Tube({3, 4, 2, 2}), Tube({4, 3, 1}), Tube({})},
               {Tube({5, 1, 5, 3}), Tube({5, 4, 5, 3}), Tube({1, 4})});
    Frame();
    Shot("board_rest");
    Tap(1);
    Step(0.1f);
    Shot("board_lifted");
    Tap(0);
    Step(Gm().StartMoveTubeTime() / 2);
    Shot("pour_left_travel");
    Step(Gm().StartMoveTubeTime() / 2 - kFrame);
    Shot("pour_left_start");
    Step(Gm().PourTime(2) / 2);
    Shot("pour_left_middle");
    Step(Gm().PourTime(2) / 2 - 0.02f);
    Shot("pour_left_end");
    Settle();
    Tap(2);
    Tap(3);
    Step(Gm().StartMoveTubeTime() + Gm().PourTime(1) / 2);
    Shot("pour_right_middle");
    Settle();
    Tap(6);
    Tap(1);
    Step(Gm().StartMoveTubeTime() + Gm().PourTime(1) / 2);
    Shot("pour_up_middle");
    Settle();
    Shot("board_after");
    // A tube completes: the plug drops in with its effect.
    StartBoard({Tube({1, 2, 2}), Tube({2, 2}), Tube({1, 1, 1}), Tube({})});
    Tap(0);
    Tap(1);
    Step(Gm().StartMoveTubeTime() + Gm().PourTime(2) + 0.1f);
    Shot("complete");
    Settle();
    Shot("complete_rest");
}

TEST_F(BoardPictures, TheMarksOfTheSpecialMechanics) {
    ASSERT_NE(App::Instance().Device(), nullptr) << "no offscreen renderer";
    TubeData lock = Tube({3, 2, 1});
    lock.LockType = 4;
    TubeData key = Tube({4, 4, 1});
    key.KeyType = 4;
    TubeData only = Tube({2});
    only.InType = 2;
    TubeData turning = Tube({1, 2, 3});
    turning.ReversalTurn = 3;
    StartBoard({lock, key, only}, {turning, Tube({3, 2, 1, 4}), Tube({4, 3})}, true);
    Frame();
    Shot("special_marks");
}

}  // namespace
}  // namespace flasko::test
