#pragma once
// The level select: two tabs, the classic levels and the special levels, each a page of level
// cells with left and right arrows. The classic tab lists the levels in blocks of 200 up to the
// block of the highest level reached and opens on the page of that level; a tap on a level
// reached replays it (with an interstitial between, once the player is past the first levels).
// The settings dialog's level entry opens it.
//
// BuildTemplate makes, on the dialog frame (its TextTitle and BtnClose are the header):
//   Content
//     LayoutSegment         BtnSegment0 (ClassicBtnSegment), BtnSegment1 (SpecialBtnSegment)
//     ScrollLevel           the classic page: a clipped viewport whose Content holds the cells
//     SpecialScrollLevel    the special page, alike
//     TextComingSoon
//     BtnLeft, BtnRight     the arrows
#include <string>
#include <vector>

#include "engine/Panel.h"
#include "engine/Scheduler.h"
#include "engine/SpriteLoader.h"
#include "view/PanelPopBase.h"

namespace flasko {

class BtnSegment;
class Button;
class CellLevel;
class Image;
class LayoutSegment;
class ScrollArea;
class SpecialCellLevel;
class TextBase;

struct PanelPopLevelData : PanelData {};

class PanelPopLevel : public Clonable<PanelPopLevel, PanelOf<PanelPopLevelData, PanelPopBase>> {
public:
    enum class PanelType { Classic = 0, SpecialMode = 1 };
    static constexpr int LevelBlock = 200;   // the classic list grows by this many levels
    static constexpr float RowHeight = 193;  // one row of cells
    static constexpr int CellsPerRow = 5;
    static constexpr float CloseDelay = 0.5f;  // after an interstitial was shown
    static constexpr int ReplayAdLevel = 2;    // no interstitial up to this highest level index

    // --- parts (set by the template; the frame's TextTitle and BtnClose too) ---
    Part<flasko::LayoutSegment> LayoutSegment{this};
    Part<BtnSegment> ClassicBtnSegment{this};
    Part<BtnSegment> SpecialBtnSegment{this};
    Part<ScrollArea> ScrollLevel{this};
    Part<ScrollArea> SpecialScrollLevel{this};
    Part<TextBase> TextComingSoon{this};
    Part<Button> BtnLeft{this};
    Part<Button> BtnRight{this};

    // Taps.
    void OnCellLevelClick(int levelIndex);
    void OnSpecialCellLevelClick(int levelIndex);
    void OnLayoutsegmentClick(int index);

    // What the dialog shows (for the tests and the developer tools).
    PanelType CurType() const { return _curType; }
    int CellCountPerPage() const { return _cellCountPerPage; }
    int Page() const { return _page; }
    int PageSpecial() const { return _pageSpecial; }
    int ShowLevelCount() const { return showLevelCount; }
    int ShowLevelSpecCount() const { return _showLevelSpecCount; }
    const std::vector<CellLevel*>& CellLevelList() const { return _cellLevelList; }
    const std::vector<SpecialCellLevel*>& CellSpecialLevelList() const { return _cellSpecialLevelList; }
    // The sprite each arrow shows now.
    std::string LeftSprite() const;
    std::string RightSprite() const;

    static void BuildTemplate(Node& root, PanelPopLevel& panel);

protected:
    void OnPopOpen() override;
    void OnPopClose() override;

private:
    void MeasurePage();
    void AfterMeasure();
    void BindArrows();
    void ShowTab();

    void InitClassic();
    void RefreshClassic();
    void RefreshClassicArrows();
    void ClassicLeft();
    void ClassicRight();

    void InitSpecial();
    void RefreshSpecial();
    void RefreshSpecialArrows();
    void SpecialLeft();
    void SpecialRight();

    // The interstitial between the dialog and the level, then the close.
    void CloseAfterInterstitial();
    void SetArrows(bool leftGrey, bool rightGrey);

    Fresh<PanelType> _curType{PanelType::Classic};
    Fresh<int> _cellCountPerPage{0};
    Fresh<int> _page{0};
    Fresh<int> _pageSpecial{0};
    Fresh<int> showLevelCount{0};
    Fresh<int> _showLevelSpecCount{0};
    Fresh<std::vector<CellLevel*>> _cellLevelList;
    Fresh<std::vector<SpecialCellLevel*>> _cellSpecialLevelList;
    Fresh<bool> _classicInit{false};
    Fresh<bool> _specialInit{false};
    Fresh<int> _orginPlayingLevelIndex{0};
    Fresh<SpriteLoader> _loader;
    Fresh<std::string> _leftGrey, _rightGrey, _leftNormal, _rightNormal;
    Fresh<TimerScope> _timers;
};

}  // namespace flasko
