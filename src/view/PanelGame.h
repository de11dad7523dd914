#pragma once
// The game screen: the board (one or two rows of tubes), the level title, the bottom bar
// (replay, undo or its rewarded refill, extra tube, the hint where offered, stop during a
// solution), the settings button, the theme button where offered and the first-level tutorial. Opening it
// starts the current level; every level start of the controller rebuilds the board here over a few frames and
// fades it in.
#include <vector>

#include "control/GameEvents.h"
#include "core/Records.h"
#include "engine/Panel.h"
#include "engine/Scheduler.h"
#include "view/GameScreen.h"

namespace flasko {

class BtnCommon;
enum class HowToPlayType;
class CanvasGroup;
class HorizontalLayout;
class PanelBase;
class Text;
class TubeObj;
class TutorialObj;

struct PanelGameData : PanelData {};

class PanelGame : public Clonable<PanelGame, PanelOf<PanelGameData>>, public GameScreen {
public:
    static constexpr float UndoCoolDown = 0.5f;
    static constexpr float BoardFadeIn = 0.5f;
    static constexpr float ReplayFadeIn = 0.75f;

    PanelGame() = default;

    // --- parts (set by the template) ---
    Part<CanvasGroup> CGMainGameLayout{this};
    Part<Node> BottomBtnGroup{this};
    Part<PanelBase> Base{this};
    Part<BtnCommon> BtnOption{this};
    Part<Text> TextLevelTitle{this};
    Part<Node> BtnTheme{this};
    Part<Node> ImgThemeToastBg{this};
    Part<Text> TextAutoSolveInfo{this};
    Part<Node> BtnGameFlip{this};
    Part<BtnCommon> BtnStopView{this};
    Part<BtnCommon> BtnReplay{this};
    Part<BtnCommon> BtnUndo{this};
    Part<BtnCommon> BtnUndoRV{this};
    Part<BtnCommon> BtnViewStep{this};
    Part<BtnCommon> BtnAddTube{this};
    Part<Node> ToggleFastMode{this};
    Part<Text> TxtRestartDes{this};
    Part<Text> TxtUndoDes{this};
    Part<Text> TxtViewStepDes{this};
    Part<Text> TxtAddTubeDes{this};
    Part<Text> TextFastMode{this};
    Part<Node> ImgMainGameLayout{this};
    Part<Node> ImgTotalTubeLayout{this};
    Part<Node> TubeLayoutTop{this};
    Part<Node> TubeLayoutBottom{this};
    Part<Node> ImgTubePullLayoutNode{this};

    Node& ImgTubePullLayout() override { return *ImgTubePullLayoutNode; }

    // --- state ---
    const std::vector<TubeObj*>& LstTube() const { return _lstTube; }
    // The tutorial object while it exists (the controller destroys it at the win).
    TutorialObj* Tutorial() const;
    bool UndoColdDown() const { return _undoColdDown; }
    Vec2 SingleImageSize() const { return {_singleImageWidth, _singleImageHight}; }
    // The board of the latest level start has been built, laid out and has faded in.
    bool BoardReady() const { return _boardReady; }

    // --- buttons ---
    void OnBtnReplayClick();
    void OnBtnUndoClick();
    void OnBtnUndoRVClick(bool rewarded);
    void OnBtnAddTubeClick();
    void OnBtnOptionClick();
    void OnBtnViewStepClick();
    void OnBtnStopViewClick();
    void OnBtnThemeClick();
    // With every entry shown (GameConfigSettings::ShowAllEntries) the hint button is offered in
    // normal levels; the theme button always.
    static bool ViewStepOffered();

    // --- keys (PanelGameKeys.cpp) ---
    // While no dialog is up and taps reach the board: Ctrl+Z undoes, R restarts, 1..9 and 0 pick
    // tube 1..10 of the top row, with Shift of the second row.
    void HandleKeys();
    // The tube the digit key picks: '1' the first of its row, '0' the tenth; null when the row
    // has no such tube.
    TubeObj* TubeForKey(char digit, bool secondRow) const;

    // The first-time explanations of a special level's mechanics, each after the previous one
    // has closed: restricted tubes, then keys and locks, then turning tubes.
    void RunFirstTimeDialogs(bool hasRestricted, bool hasKeyLock, bool hasReversal);

    // --- the rows ---
    // Sizes both rows, then adjusts alignment, scale and spacing over the next three frames.
    void SetlayoutBaseSize(std::function<void()> onComplete = {});

    // Where the settings dialog, the extra-tube dialog and the theme screen open; set where the
    // dialogs register.
    static inline std::function<void()> OpenSettingDialog;
    static inline std::function<void()> OpenExtraTubeDialog;
    static inline std::function<void()> OpenThemeDialog;

    static void BuildTemplate(Node& root, PanelGame& panel);

protected:
    void OnOpen() override;
    void OnClose() override;
    void OnBack() override;
    void Update(float deltaTime) override;

private:
    // Bus messages.
    void OnStartGame(const GEvent_Start_Game& e);
    void RefreshTheme(const GEvent_Game_Theme_Changed&);
    void StartViewStep(const GEvent_Game_View_Step& e);
    void EndViewStep(const GEvent_Game_View_Step_Complete& e);
    void ExtraTubeUse(const GEvent_Game_Extra_Tube&);
    void OnItemUndoInfoChange(const GEvent_Item_Undo_Info_Changed&);
    void OnDataMigrationSuccess(const GEvent_Login_Data_Migration_Success&);
    void OnRewardedVideoLoaded(const GEvent_Ad_Rewarded_Video_Loaded&);
    void OnRefreshRedDot(const GEvent_Game_Rfresh_Red_Dot&);
    void RegisterMessages();
    void UnRegisterMessages();

    void BuildBoard(bool isRestart);
    TubeObj* CreateTube(const TubeDataPtr& data, bool isTopLayout);
    void SetBoardAlpha(float alpha);
    void FadeBoardIn(float duration, std::function<void()> onStart, std::function<void()> onEnd);
    void SetInputEnabled(bool enabled);
    static void SetInputEnabledStatic(bool enabled);

    void RefreshUndoBtn();
    void RefreshAddTubeBtn();
    void RefreshViewBtns(bool viewing);
    void ShowViewStep(bool show);
    // Spreads the shown slots of the bottom bar evenly.
    void LayOutBar();
    void RefreshTitle(int levelIndex);
    void ApplyTheme();
    void ConsentCheck();
    void TutorialCheck();
    void CheckFirstTimeDialogs();
    void OpenHowToPlay(HowToPlayType tutorialType, std::function<void()> next);
    void SetFixedTexts();
    // The coin counter takes the header's left while a coin dialog is up: the level title and
    // the theme button step back meanwhile, so they never overlap.
    void KeepTitleClearOfCoins();

    Fresh<std::vector<TubeObj*>> _lstTube;
    Fresh<std::vector<Node*>> _layoutList;
    Fresh<NodeHandle> _tutorialObj;
    Fresh<bool> _undoColdDown{true};
    Fresh<float> _singleImageWidth{200};
    Fresh<float> _singleImageHight{535};
    Fresh<bool> _registered{false};
    Fresh<bool> _boardReady{false};
    Fresh<bool> _viewingAll{false};
    Fresh<TimerScope> _timers;
    Fresh<TimerScope> _layoutTimers;
    Fresh<int> _titleSetFor{-1};  // 1 or 0: whether the counter showed when the title was last set
};

}  // namespace flasko
