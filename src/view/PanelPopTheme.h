#pragma once
// The theme screen: a tab per kind of skin (tubes, backgrounds, plugs) with a grid of its skins,
// the unlocked ones selectable. The background tab sells a random locked background for coins and
// pays coins for a rewarded video every five minutes. Opened by the game screen's theme button
// and the settings dialog's theme entry; closing it lets the board redraw in the chosen look.
//
// BuildTemplate makes, on the dialog frame (its TextTitle carries the tab's name):
//   Content
//     LayoutSegment          BtnSegment0..2: tubes, backgrounds, plugs
//     TextTotal              "Total:unlocked/all"
//     ScrollTube, ScrollBg, ScrollPlug   a clipped grid each; the cells go in their Content
//     TextDes                the tab's description (tubes, plugs)
//     BtnBuy, BtnVideo       the background tab's purchase and video coins
#include <array>
#include <optional>
#include <random>
#include <vector>

#include "engine/Panel.h"
#include "engine/Scheduler.h"
#include "engine/SpriteLoader.h"
#include "profile/ThemeManager.h"
#include "view/PanelPopBase.h"

namespace flasko {

class BtnCommon;
class CellTheme;
class LayoutSegment;
class ScrollArea;
class TextBase;

struct PanelPopThemeData : PanelData {};

class PanelPopTheme : public Clonable<PanelPopTheme, PanelOf<PanelPopThemeData, PanelPopBase>> {
public:
    using Type = ThemeManager::Type;
    static constexpr float CoolDown = 300;  // seconds between two video coin rewards
    static constexpr float TickTime = 1;
    static constexpr float BuyDebounce = 1;
    static constexpr float CounterFadeIn = 0.3f;
    static constexpr float ScrollTime = 0.3f;
    static constexpr int Columns = 3;

    // --- parts (set by the template; the frame's TextTitle and BtnClose too) ---
    Part<flasko::LayoutSegment> LayoutSegment{this};
    Part<TextBase> TextTotal{this};
    Part<TextBase> TextDes{this};
    PartList<ScrollArea> Scrolls{this};  // by kind: tubes, backgrounds, plugs
    Part<BtnCommon> BtnBuy{this};
    Part<BtnCommon> BtnVideo{this};

    // Taps.
    void OnTabClick(int index);
    void OnCellClick(Type kind, int dataIndex);
    void OnBuyClick();
    // The video button's tick: arms the button once the cool-down has passed, else shows the
    // time left.
    void CoolDownTick();
    void OnVideoReward(bool success);

    // What the screen shows.
    Type CurType() const { return _curType; }
    bool CanRV() const { return _canRV; }
    const std::vector<CellTheme*>& Cells(Type kind) const { return (*_cells)[Index(kind)]; }
    int Selection(Type kind) const { return (*_selections)[Index(kind)]; }
    const std::vector<bool>& UnlockList(Type kind) const { return (*_unlockLists)[Index(kind)]; }
    // Tests fix the purchase's draw; nullopt draws from the device.
    static void SetRandomSeed(std::optional<uint32_t> seed);

    static void BuildTemplate(Node& root, PanelPopTheme& panel);

protected:
    void OnPopOpen() override;
    void OnPopClose() override;
    void OnBack() override;
    void PlayCloseAnimation(std::function<void()> done) override;

private:
    static size_t Index(Type kind) { return static_cast<size_t>(kind) % 3; }
    void BuildCells(Type kind);
    void ShowTab(Type kind);
    void RefreshTotal();
    void RefreshCells(Type kind);
    void SaveSelection(Type kind);
    void SaveUnlockList(Type kind);
    void ScrollTo(Type kind, int dataIndex);
    void DisarmVideo();

    Fresh<std::array<std::vector<bool>, 3>> _unlockLists;
    Fresh<std::array<int, 3>> _selections;
    Fresh<std::array<std::vector<CellTheme*>, 3>> _cells;
    Fresh<Type> _curType{Type::Tube};
    Fresh<bool> _canRV{false};
    Fresh<SpriteLoader> _loader;
    Fresh<std::mt19937> _random;
    Fresh<TimerScope> _timers;
};

}  // namespace flasko
