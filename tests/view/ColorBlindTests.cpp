// The colour-blind mode on a real board: every layer carries its colour's symbol while the setting
// is on (and none while it is off), the switch in the settings shows it on the board at once, the
// pour's stream carries the poured colour's symbol, and a layer too thin for the smallest symbol
// (a pouring tube tilted far) shows none.
#include <gtest/gtest.h>

#include "core/AutoSolveAI.h"
#include "support/GameBootFixture.h"
#include "view/ColorSymbols.h"
#include "view/PanelPopSetting.h"
#include "view/TubeObj.h"
#include "view/WaterFallImage.h"
#include "view/WaterItem.h"

namespace flasko::test {
namespace {

class ColorBlindTest : public GameBootFixture {
protected:
    // Coloured layers checked, with what they show.
    int CheckBands(bool symbolsOn) {
        int coloured = 0;
        for (WaterItem* band : Canvas::Instance().Root().GetComponentsInChildren<WaterItem>()) {
            if (band->WaterType() == 0) {
                EXPECT_FALSE(band->ImgSymbol()->GetNode()->ActiveSelf());
                continue;
            }
            ++coloured;
            const Node* symbol = band->ImgSymbol()->GetNode();
            EXPECT_EQ(symbol->ActiveSelf(), symbolsOn) << band->GetNode()->Path();
            if (symbolsOn) {
                EXPECT_EQ(band->ImgSymbol()->Sprite(), ColorSymbols::SpriteFor(band->WaterType()));
            }
        }
        return coloured;
    }
};

TEST_F(ColorBlindTest, EveryLayerCarriesItsColoursSymbolWhileTheSettingIsOn) {
    PlayLevel(5);
    EXPECT_GT(CheckBands(false), 4);

    Screen()->OnBtnOptionClick();
    StepSeconds(0.6f);
    auto* settings = PanelManager::Instance().Find<PanelPopSetting>();
    ASSERT_NE(settings, nullptr);
    settings->OnCellColorBlindClick();
    EXPECT_TRUE(StatusManager::ColorBlindOn());
    EXPECT_GT(CheckBands(true), 4);  // at once, under the dialog
    settings->OnCellColorBlindClick();
    EXPECT_FALSE(StatusManager::ColorBlindOn());
    CheckBands(false);
    settings->OnCellColorBlindClick();
    settings->Close(true);
    Step();

    // A new level builds its tubes with the symbols.
    PlayLevel(8);
    EXPECT_GT(CheckBands(true), 4);
}

TEST_F(ColorBlindTest, ThePoursStreamCarriesThePouredColoursSymbol) {
    StatusManager::SetColorBlindOn(true);
    PlayLevel(5);
    const auto moves = AutoSolveAI::SolveList(Game().GetNowLevelList(), 0, 500);
    ASSERT_TRUE(moves && !moves->empty());
    const int from = (*moves)[0][0], to = (*moves)[0][1];
    const Board board = Game().GetNowLevelList();
    const int colour = board[static_cast<size_t>(from)].back();
    TapTube(from);
    TapTube(to);
    bool streamed = false, thinned = false;
    for (int frame = 0; frame < 120 && !(streamed && thinned); ++frame) {
        Step();
        for (WaterFallImage* stream : Canvas::Instance().Root().GetComponentsInChildren<WaterFallImage>()) {
            if (!stream->GetNode()->ActiveInHierarchy()) continue;
            streamed = true;
            EXPECT_EQ(stream->Symbol(), ColorSymbols::SpriteFor(colour));
        }
        for (WaterItem* band : Canvas::Instance().Root().GetComponentsInChildren<WaterItem>()) {
            if (band->WaterType() != 0 && !band->ImgSymbol()->GetNode()->ActiveSelf()) thinned = true;
        }
    }
    EXPECT_TRUE(streamed) << "the stream showed";
    EXPECT_TRUE(thinned) << "the tilted tube's layers grew too thin for their symbols";
    StepSeconds(2);
    for (WaterItem* band : Canvas::Instance().Root().GetComponentsInChildren<WaterItem>()) {
        if (band->WaterType() != 0) {
            EXPECT_TRUE(band->ImgSymbol()->GetNode()->ActiveSelf()) << "upright again";
        }
    }
}

}  // namespace
}  // namespace flasko::test
