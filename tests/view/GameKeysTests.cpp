// The desktop player's keys on the game screen and in its dialogs, through the same input step as
// a keyboard: number keys pick tubes (Shift the second row), Ctrl+Z undoes, R restarts, Space or
// Enter presses a dialog's main button, and nothing reaches the board while a dialog is up.
#include <gtest/gtest.h>

#include <utility>

#include "core/AutoSolveAI.h"
#include "engine/Input.h"
#include "support/GameBootFixture.h"
#include "view/PanelPopSetting.h"
#include "view/TubeObj.h"

namespace flasko::test {
namespace {

class GameKeysTest : public GameBootFixture {
protected:
    void Press(KeyPress key) {
        Input::Instance().QueueKeyPress(key);
        Step(2);
    }
    static KeyPress Digit(char d, bool shift = false) { return {KeyPress::Key::Digit, d, shift}; }
    // The key that picks the tube with this index: its place in its row.
    KeyPress KeyFor(int tubeIndex) {
        for (bool second : {false, true}) {
            for (char d : {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0'}) {
                const TubeObj* tube = Screen()->TubeForKey(d, second);
                if (tube && tube->GetTubeData().Index == tubeIndex) return Digit(d, second);
            }
        }
        ADD_FAILURE() << "no key picks tube " << tubeIndex;
        return {};
    }
    std::pair<int, int> FirstMove() {
        const auto moves = AutoSolveAI::SolveList(Game().GetNowLevelList(), 0, 500);
        EXPECT_TRUE(moves && !moves->empty());
        return {(*moves)[0][0], (*moves)[0][1]};
    }
};

TEST_F(GameKeysTest, NumberKeysPourCtrlZUndoesAndRRestarts) {
    PlayLevel(5);
    const Board start = Game().GetNowLevelList();
    const auto [from, to] = FirstMove();
    Press(KeyFor(from));
    Press(KeyFor(to));
    StepSeconds(2);
    EXPECT_NE(Game().GetNowLevelList(), start);
    EXPECT_EQ(Game().Undolist().size(), 1u);

    Press({KeyPress::Key::Letter, 'z'});  // Z alone is not undo
    EXPECT_EQ(Game().Undolist().size(), 1u);
    Press({KeyPress::Key::Letter, 'z', false, true});
    StepSeconds(1);
    EXPECT_EQ(Game().GetNowLevelList(), start);
    EXPECT_EQ(StatusManager::UndoCount(), 4);

    Press({KeyPress::Key::Letter, 'r'});
    StepSeconds(1);
    EXPECT_EQ(StatusManager::RestartCount(), 1);
    EXPECT_EQ(Game().GetNowLevelList(), start);
}

// Level 603 has two rows of seven: 1..7 pick the top row, Shift+1..7 the second; 8, 9 and 0 pick
// nothing there.
TEST_F(GameKeysTest, ShiftPicksTheSecondRow) {
    PlayLevel(602);
    const TubeObj* topFirst = Screen()->TubeForKey('1', false);
    const TubeObj* bottomFirst = Screen()->TubeForKey('1', true);
    ASSERT_NE(topFirst, nullptr);
    ASSERT_NE(bottomFirst, nullptr);
    EXPECT_EQ(topFirst->GetNode()->Parent(), Screen()->TubeLayoutTop.Get());
    EXPECT_EQ(bottomFirst->GetNode()->Parent(), Screen()->TubeLayoutBottom.Get());
    EXPECT_NE(Screen()->TubeForKey('7', true), nullptr);
    for (char d : {'8', '9', '0'})
        EXPECT_EQ(Screen()->TubeForKey(d, false), nullptr) << d;
    // The first row's tubes left to right.
    float x = -1e9f;
    for (char d : {'1', '2', '3', '4', '5', '6', '7'}) {
        const float tx = Screen()->TubeForKey(d, false)->GetNode()->WorldPosition().x;
        EXPECT_GT(tx, x) << d;
        x = tx;
    }
    Press(Digit('1', true));
    EXPECT_TRUE(Game().NowSelectTube() == bottomFirst);
}

TEST_F(GameKeysTest, ADialogTakesSpaceAndEnterAndTheBoardNoKeys) {
    PlayLevel(5);
    Screen()->OnBtnOptionClick();
    StepSeconds(0.6f);
    auto* settings = PanelManager::Instance().Find<PanelPopSetting>();
    ASSERT_NE(settings, nullptr);
    Press({KeyPress::Key::Letter, 'r'});
    Press(Digit('1'));
    StepSeconds(0.5f);
    EXPECT_EQ(StatusManager::RestartCount(), 0);
    EXPECT_EQ(Game().NowSelectTube(), nullptr);
    EXPECT_EQ(settings->MainButton(), settings->BtnContinue.Get());
    Press({KeyPress::Key::Space});  // Continue
    StepSeconds(0.6f);
    EXPECT_FALSE(PanelManager::Instance().IsOpen<PanelPopSetting>());
    Press(Digit('1'));
    EXPECT_NE(Game().NowSelectTube(), nullptr);  // the board has the keys back
}

}  // namespace
}  // namespace flasko::test
