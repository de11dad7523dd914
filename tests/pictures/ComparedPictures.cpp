// Pictures to hold against another build's (scripts/compare-pictures.sh builds this file with
// that build's code and compares the two folders pixel by pixel): the tutorial board, a pour on
// 14 tubes, the level complete screen, every registered dialog over a board, and a board in a
// window of another shape. Written into "compared_pictures/"; every step is a fixed frame of game
// time, so two builds that draw alike write the same files. The frames before a picture are not
// drawn (a device comes for the picture): a picture shows what the game state looks like.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/PanelManager.h"
#include "engine/ResourceLoader.h"
#include "support/CompleteScreen.h"
#include "support/GameBootFixture.h"
#include "support/HeadlessDevice.h"
#include "support/RegisteredDialogs.h"
#include "view/ScreenTemplates.h"

namespace flasko::test {
namespace {

class ComparedPictures : public GameBootFixture {
protected:
    void SetUp() override {
        GameBootFixture::SetUp();
        std::filesystem::create_directories("compared_pictures");
    }
    void Shot(const std::string& name, int width = 1080, int height = 1920) {
        InitHeadlessApp(width, height);
        if (HasFatalFailure()) return;
        Screenshot("compared_pictures/" + name + ".png", kFrame);
        App::Instance().Init(nullptr, nullptr);
    }
    void Taps(std::initializer_list<std::pair<int, int>> moves, float between, float after) {
        for (auto [from, to] : moves) {
            TapTube(from);
            StepSeconds(between);
            TapTube(to);
            StepSeconds(after);
        }
    }
};

TEST_F(ComparedPictures, TheTutorialBoard) {
    PlayLevel(0);
    StepSeconds(1.0f);
    Shot("tutorial");
}

TEST_F(ComparedPictures, APourOnFourteenTubes) {
    PlayLevel(602);
    Taps({{0, 13}, {7, 12}}, 0.2f, 0.2f);
    StepSeconds(0.2f);
    Shot("pour14");
    StepSeconds(2.0f);
    Shot("pour14_after");
}

TEST_F(ComparedPictures, TheLevelCompleteScreen) {
    PlayLevel(2);
    // Level 3's winning taps (tests/scripts/win_moment.txt).
    Taps({{0, 3}, {1, 4}, {1, 0}, {2, 3}, {2, 4}, {2, 0}}, 0.2f, 1.5f);
    StepSeconds(5.0f);  // past the coins, which fly on random paths
    ASSERT_NE(NextButtonShown(), nullptr);
    Shot("complete");
}

TEST_F(ComparedPictures, ABoardInAWindowOfAnotherShape) {
    PlayLevel(11);
    InitHeadlessApp(900, 1200);
    Canvas::Instance().SetLetterbox(true);
    StepSeconds(0.5f);
    Shot("window_900x1200", 900, 1200);  // wider than the canvas: bars at the sides
}

class ComparedDialog : public ComparedPictures, public ::testing::WithParamInterface<std::string> {};

// Each dialog once its opening animations are over (the complete screen's button row comes late).
TEST_P(ComparedDialog, OverABoard) {
    PlayLevel(11);
    ASSERT_NE(PanelManager::Instance().Open(GetParam(), PanelLayer::PopUp), nullptr);
    StepSeconds(3.0f);
    Shot(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Registered, ComparedDialog, ::testing::ValuesIn(RegisteredDialogs()),
                         [](const ::testing::TestParamInfo<std::string>& tested) { return tested.param; });

}  // namespace
}  // namespace flasko::test
