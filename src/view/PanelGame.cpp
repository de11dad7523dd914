// What the game screen does; its template is built in PanelGameTemplate.cpp. Sections:
//   Opening and closing      OnOpen, OnClose, the bus messages it listens to
//   A level start            OnStartGame, the title, building the board's tubes
//   Row layout               SetlayoutBaseSize over three frames
//   Fades and input          the board's alpha and whether taps reach it
//   Buttons                  the bottom bar and the settings button, their refreshes, the theme
//   Messages                 undo count, videos, the extra tube, solution viewing
//   Checks at a level start  consent, tutorial, the first-time explanations
//   The theme hint           dismissed at the first press
#include "view/PanelGame.h"

#include <algorithm>
#include <array>

#include "ads/AdManager.h"
#include "analytics/AnalyticManager.h"
#include "analytics/GAnalyticKey.h"
#include "control/GameManager.h"
#include "engine/CanvasGroup.h"
#include "engine/EventBus.h"
#include "engine/HorizontalLayout.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Numbers.h"
#include "engine/PanelManager.h"
#include "engine/ResourceLoader.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "profile/ExtraTubeManager.h"
#include "profile/GLanguageKey.h"
#include "profile/GStaticDefine.h"
#include "profile/GameConfig.h"
#include "profile/ItemManager.h"
#include "profile/LanguageManager.h"
#include "profile/PlatformUtil.h"
#include "profile/SoundManager.h"
#include "profile/StatusManager.h"
#include "profile/ThemeManager.h"
#include "view/BoardBuilder.h"
#include "view/BoardTemplates.h"
#include "view/BtnCommon.h"
#include "view/NodeTweens.h"
#include "view/PanelBase.h"
#include "view/PanelPopHowToPlay.h"
#include "view/PanelPopViewStep.h"
#include "view/TextBase.h"
#include "view/ToastManager.h"
#include "view/TubeObj.h"
#include "view/TubeRowLayout.h"
#include "view/TutorialObj.h"
#include "view/WaterObj.h"

namespace flasko {

namespace {

// Dereferences the singleton without a test, so a GameManager must exist by the time a caller gets
// here.
GameManager& Game() {
    return *GameManager::Instance();
}

std::string TextOf(std::string_view key) {
    return LanguageManager::Instance().GetText(key);
}

void SetText(Text* text, std::string_view key) {
    if (text) text->SetText(TextOf(key));
}

// A part the template does not have is skipped, so callers need no null checks of their own.
void Show(Node* node, bool show) {
    if (node) node->SetActive(show);
}
void Show(BtnCommon* button, bool show) {
    if (button) button->GetNode()->SetActive(show);
}
// A bar button goes with its caption.
void ShowSlot(BtnCommon* button, bool show) {
    // LayOutBar passes over inactive slots, so the whole slot, the button's parent, has to be
    // switched and not just the button.
    if (button) button->GetNode()->Parent()->SetActive(show);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Opening and closing

void PanelGame::OnOpen() {
    *_layoutList = {TubeLayoutTop, TubeLayoutBottom};
    if (Base && Base->ImgBaseBg) Base->ImgBaseBg->GetComponent<Image>()->SetAlpha(1);
    Show(BtnReplay, true);
    Show(BtnUndo, true);
    Show(BtnUndoRV, true);
    Show(BtnAddTube, true);
    Show(BtnStopView, true);
    ShowViewStep(false);
    if (TextAutoSolveInfo) TextAutoSolveInfo->GetNode()->SetActive(false);
    SetFixedTexts();
    ImgMainGameLayout->SetLocalScale(Vec3(1, 1, 0));
    ImgTotalTubeLayout->SetLocalScale(Vec3(1, 1, 0));
    ImgTotalTubeLayout->SetSizeDelta({1080, 1315});
    // Listening begins before StartGame below, so a start message sent from inside that call is
    // not missed.
    RegisterMessages();
    Show(BtnTheme, GameConfig::Settings().ShowAllEntries);
    Show(BtnGameFlip, false);
    Show(ToggleFastMode, false);
    SetWantsUpdate(true);

    GameManager& game = Game();
    // Special and normal levels keep separate progress indexes; the game's current type picks the
    // one to start.
    const int level = game.LevelType() == LevelType::Special ? StatusManager::NowSpecialLevelIndex()
                                                             : StatusManager::NowLevelIndex();
    game.StartGame(level, false, false, true);
}

void PanelGame::OnClose() {
    UnRegisterMessages();
    // Pending steps captured `this`; stopping both sets keeps a board build or a row layout from
    // running on after the screen has closed.
    _timers->StopAll();
    _layoutTimers->StopAll();
    SetWantsUpdate(false);
}

void PanelGame::OnBack() {
    PlatformUtil::Home();
}

TutorialObj* PanelGame::Tutorial() const {
    Node* node = _tutorialObj->Get();
    // A node on its way out may still resolve through its handle, so the pending flag is tested
    // too and such a tutorial counts as gone.
    return node && !node->IsDestroyPending() ? node->GetComponent<TutorialObj>() : nullptr;
}

void PanelGame::SetFixedTexts() {
    SetText(TxtUndoDes, GLanguageKey::game_menu_undo);
    SetText(TxtRestartDes, GLanguageKey::game_menu_replay);
    SetText(TxtViewStepDes, GLanguageKey::game_menu_hint);
    SetText(TxtAddTubeDes, GLanguageKey::game_menu_add_tube);
    SetText(TextFastMode, GLanguageKey::FastMode);
    if (BtnStopView && BtnStopView->TextTitle())
        BtnStopView->TextTitle()->SetText(TextOf(GLanguageKey::view_stop_presentation));
}

void PanelGame::RegisterMessages() {
    // A second call while registered does nothing, so no message handler is registered twice.
    if (_registered) return;
    _registered = true;
    EventBus::Register(this, &PanelGame::OnStartGame);
    EventBus::Register(this, &PanelGame::RefreshTheme);
    EventBus::Register(this, &PanelGame::StartViewStep);
    EventBus::Register(this, &PanelGame::EndViewStep);
    EventBus::Register(this, &PanelGame::ExtraTubeUse);
    EventBus::Register(this, &PanelGame::OnItemUndoInfoChange);
    EventBus::Register(this, &PanelGame::OnDataMigrationSuccess);
    EventBus::Register(this, &PanelGame::OnRewardedVideoLoaded);
    EventBus::Register(this, &PanelGame::OnRefreshRedDot);
    if (BtnReplay) BtnReplay->AddClickListener([this] { OnBtnReplayClick(); });
    if (BtnUndo) BtnUndo->AddClickListener([this] { OnBtnUndoClick(); });
    if (BtnAddTube) BtnAddTube->AddClickListener([this] { OnBtnAddTubeClick(); });
    if (BtnOption) BtnOption->AddClickListener([this] { OnBtnOptionClick(); });
    if (BtnViewStep) BtnViewStep->AddClickListener([this] { OnBtnViewStepClick(); });
    if (BtnStopView) BtnStopView->AddClickListener([this] { OnBtnStopViewClick(); });
    if (auto* theme = BtnTheme ? BtnTheme->GetComponent<BtnCommon>() : nullptr)
        theme->AddClickListener([this] { OnBtnThemeClick(); });
}

void PanelGame::UnRegisterMessages() {
    if (!_registered) return;
    _registered = false;
    // This list has to mirror the message handlers in RegisterMessages; one left out would stay
    // subscribed after the screen closes.
    EventBus::UnRegister(this, &PanelGame::OnStartGame);
    EventBus::UnRegister(this, &PanelGame::RefreshTheme);
    EventBus::UnRegister(this, &PanelGame::StartViewStep);
    EventBus::UnRegister(this, &PanelGame::EndViewStep);
    EventBus::UnRegister(this, &PanelGame::ExtraTubeUse);
    EventBus::UnRegister(this, &PanelGame::OnItemUndoInfoChange);
    EventBus::UnRegister(this, &PanelGame::OnDataMigrationSuccess);
    EventBus::UnRegister(this, &PanelGame::OnRewardedVideoLoaded);
    EventBus::UnRegister(this, &PanelGame::OnRefreshRedDot);
}

// ---------------------------------------------------------------------------------------------
// A level start

void PanelGame::OnStartGame(const GEvent_Start_Game& e) {
    GameManager& game = Game();
    if (!e.IsFirstOpen) AdManager::Instance().LoadAllAds();
    // A stored game brings its own counters, which are written back so that the level resumes with
    // what the player had left and had already used; a fresh start sets them to zero instead.
    if (game.GameDataIsFromStore() && game.ProcData()) {
        const GameProcData& proc = *game.ProcData();
        ItemManager::Instance().ResetItemCount(ItemType::Undo, proc.UndoCount);
        GStaticDefine::SetAllStepViewed(proc.ViewAllSteps > 0);
        GStaticDefine::SetTenStepViewed(proc.ViewTenSteps > 0);
        StatusManager::SetAddTubeCount(proc.AddTubeCount);
        StatusManager::SetView8step(proc.ViewTenSteps);
        StatusManager::SetViewallstep(proc.ViewAllSteps);
        StatusManager::SetUndoUsedCount(GameConfig::GameMaxUndo - proc.UndoCount);
    } else {
        StatusManager::SetRestartCount(0);
        StatusManager::SetUndoUsedCount(0);
        StatusManager::SetAddTubeCount(0);
        StatusManager::SetView8step(0);
        StatusManager::SetViewallstep(0);
        ConsentCheck();
        GStaticDefine::SetAllStepViewed(false);
        GStaticDefine::SetTenStepViewed(false);
        // The undo item goes back to its full allowance on every fresh start, whatever was left
        // from the level before.
        ItemManager::Instance().ResetItemCount(ItemType::Undo, GameConfig::GameMaxUndo);
    }
    // Only the pointers are dropped here; the routine in BuildBoard fills the list again a frame
    // later.
    _lstTube->clear();

    RefreshViewBtns(false);
    RefreshUndoBtn();
    RefreshAddTubeBtn();
    ApplyTheme();
    if (TextAutoSolveInfo) TextAutoSolveInfo->GetNode()->SetActive(false);
    // The board stays invisible from here until FadeBoardIn, which hides the tubes being created
    // and the rows being arranged.
    SetBoardAlpha(0);
    // A tutorial left from the level before is destroyed, and both the handle here and the game's
    // pointer are cleared so that neither refers to the dying node. TutorialCheck makes a new one
    // when the level calls for it.
    if (Node* tutorial = _tutorialObj->Get()) {
        tutorial->Destroy();
        *_tutorialObj = {};
        game.SetTutorialObj(nullptr);
    }
    if (game.LevelType() == LevelType::Special) ShowViewStep(false);
    RefreshTitle(e.LevelIndex);
    BuildBoard(e.IsRestart);
}

void PanelGame::RefreshTitle(int levelIndex) {
    if (!TextLevelTitle) return;
    const std::string_view key = Game().LevelType() == LevelType::Special
                                     ? GLanguageKey::common_level_hidden_number
                                     : GLanguageKey::common_level_number;
    // Levels are counted from 0 inside and from 1 on screen, so index 0 reads as level 1.
    TextLevelTitle->SetText(LanguageManager::Instance().FormatText(key, levelIndex + 1));
}

// Creates the tubes one frame later, then lays out the rows and, once they are settled, fades the
// board in and runs the tutorial and first-time checks. _boardReady stays false from this call
// until the fade has ended.
void PanelGame::BuildBoard(bool isRestart) {
    _boardReady = false;
    // A layout still pending belongs to the old board; left alone, it would run its completion for
    // tubes that are being replaced.
    _layoutTimers->StopAll();
    _timers->Start(Routine().WaitFrames(1).Then([this, isRestart] {
        GameManager& game = Game();
        const GameLevelDataPtr level = game.GetGameLevelData();
        // Without level data nothing is built and _boardReady stays false.
        if (!level) return;
        // Switched before the layout, because SetlayoutBaseSize counts an inactive bottom row as
        // empty.
        TubeLayoutBottom->SetActive(!level->LevelContainBottom.empty());
        // Each build starts from the normal cell and CreateTube enlarges it when a long tube turns
        // up. Without this reset the long cell would carry over to the next level.
        _singleImageWidth = TubeRowLayout::NormalCell.x;
        _singleImageHight = TubeRowLayout::NormalCell.y;
        GetNode()->SetAnchoredPosition({0, 0});
        for (const auto& tube : level->LevelContainTop)
            CreateTube(tube, true);
        for (const auto& tube : level->LevelContainBottom)
            CreateTube(tube, false);
        game.SortTubeList();
        SetlayoutBaseSize([this, isRestart] {
            FadeBoardIn(
                BoardFadeIn,
                [] {
                    // Input opens when the fade starts, not when it ends, so the player can tap
                    // while the board is still appearing.
                    SetInputEnabledStatic(true);
                    Game().RestoreCheckTubeComplete();
                },
                [this] { _boardReady = true; });
            if (!isRestart) ConsentCheck();
            TutorialCheck();
            CheckFirstTimeDialogs();
        });
    }));
}

TubeObj* PanelGame::CreateTube(const TubeDataPtr& data, bool isTopLayout) {
    // One tube of length 5 switches the cell size for the whole board, since all rows share a
    // single size. The tubes therefore have to be created before SetlayoutBaseSize reads it.
    if (data->Length == 5) {
        _singleImageWidth = TubeRowLayout::LongCell.x;
        _singleImageHight = TubeRowLayout::LongCell.y;
    }
    TubeObj* tube = BoardBuilder::CreateTube(data, *(isTopLayout ? TubeLayoutTop : TubeLayoutBottom));
    _lstTube->push_back(tube);
    return tube;
}

// ---------------------------------------------------------------------------------------------
// Row layout

void PanelGame::SetlayoutBaseSize(std::function<void()> onComplete) {
    // Sizes and places the rows at once, then spreads the rest over end-of-frame waits: alignment
    // first, then the scale and the main row's spacing, and last the other row's spacing, which is
    // derived from where the main row's tubes ended up. onComplete runs after that last step.
    const int topCount = static_cast<int>(TubeLayoutTop->ChildCount());
    const int bottomCount =
        TubeLayoutBottom->ActiveSelf() ? static_cast<int>(TubeLayoutBottom->ChildCount()) : 0;
    const Vec2 board = ImgMainGameLayout->Size();
    const float width = TubeRowLayout::RowWidth(board.x, _singleImageWidth, topCount, bottomCount);
    const int rows = bottomCount > 0 ? 2 : 1;
    for (Node* row : *_layoutList)
        row->SetSizeDelta({width, _singleImageHight});
    // The container spans both rows with a clear band between them; the fit below scales the
    // whole of it, plugs and lifted tubes included, into the board area.
    TubeRowLayout::Reach reach;
    // Takes the largest reach over all tubes, so a mixed board leaves room for its tallest: of two
    // tubes reaching 40 and 55 above, the 55 counts.
    for (const TubeObj* tube : *_lstTube) {
        const TubeLayout* layout = TubeLayout::For(tube->GetTubeData().Length);
        // A length with no layout of its own is measured as length 4, and that entry must exist
        // because the next lines dereference it.
        if (!layout) layout = TubeLayout::For(4);
        reach.above = std::max(reach.above, layout->reachAbove);
        reach.below = std::max(reach.below, layout->reachBelow);
        reach.pour = std::max(reach.pour, layout->pullPosY);
    }
    const TubeRowLayout::Placement place = TubeRowLayout::Place(_singleImageHight, rows, reach);
    // This is the unscaled size; the second step compares it with the board area to find the scale
    // that fits.
    ImgTotalTubeLayout->SetSizeDelta({width, place.containerHeight});
    TubeLayoutTop->SetAnchoredPosition({0, place.topY});
    TubeLayoutBottom->SetAnchoredPosition({0, place.bottomY});

    // Only the latest layout may finish; one still under way is stopped together with its
    // onComplete.
    _layoutTimers->StopAll();
    _layoutTimers->Start(
        Routine()
            .Then([this, bottomCount] {
                const bool special = Game().LevelType() == LevelType::Special;
                const ChildAlignment align =
                    special && bottomCount > 0 ? ChildAlignment::MiddleLeft : ChildAlignment::MiddleCenter;
                for (Node* row : *_layoutList)
                    row->GetComponent<HorizontalLayout>()->SetChildAlignment(align);
            })
            .WaitEndOfFrame()
            .Then([this, topCount, bottomCount] {
                Node* main =
                    TubeRowLayout::MainIsBottom(topCount, bottomCount) ? TubeLayoutBottom : TubeLayoutTop;
                const float scale =
                    TubeRowLayout::FitScale(ImgMainGameLayout->Size(), ImgTotalTubeLayout->Size());
                ImgTotalTubeLayout->SetLocalScale(Vec3(scale, scale, 0));
                const bool onlyRow = bottomCount == 0;
                for (Node* row : *_layoutList) {
                    if (!row->ActiveSelf()) continue;
                    // The other row gets 0 for now; the last step replaces it with a spacing based
                    // on the main row's measured pitch.
                    const float spacing = row == main ? TubeRowLayout::MainSpacing(
                                                            onlyRow, static_cast<int>(main->ChildCount()))
                                                      : 0;
                    row->GetComponent<HorizontalLayout>()->SetSpacing(spacing);
                }
            })
            .WaitEndOfFrame()
            .Then([this, topCount, bottomCount, onComplete] {
                if (bottomCount > 0) {
                    const bool mainBottom = TubeRowLayout::MainIsBottom(topCount, bottomCount);
                    Node* main = mainBottom ? TubeLayoutBottom : TubeLayoutTop;
                    Node* other = mainBottom ? TubeLayoutTop : TubeLayoutBottom;
                    const int mainCount = static_cast<int>(main->ChildCount());
                    const int otherCount = static_cast<int>(other->ChildCount());
                    // Rebuilt at once, so that the child positions read below reflect the spacing
                    // just set and not an earlier layout.
                    main->GetComponent<HorizontalLayout>()->Rebuild();
                    // The distance between neighbouring tubes of the main row: children at x =
                    // -120 and x = 0 give 120. With fewer than two tubes there is nothing to
                    // measure and OtherSpacing receives 0.
                    float pitch = 0;
                    if (mainCount >= 2)
                        pitch = main->Child(1)->LocalPosition().x - main->Child(0)->LocalPosition().x;
                    other->GetComponent<HorizontalLayout>()->SetSpacing(
                        TubeRowLayout::OtherSpacing(pitch, mainCount, otherCount));
                }
                // Reached for a board with one row too, since only the spacing step above is
                // skipped then.
                if (onComplete) onComplete();
            }));
}

// ---------------------------------------------------------------------------------------------
// Fades and input

void PanelGame::SetBoardAlpha(float alpha) {
    // A fade still running would go on writing its own alpha and undo the value set here, so it is
    // stopped first.
    Tweens::KillTarget(CGMainGameLayout->GetNode());
    CGMainGameLayout->SetAlpha(alpha);
}

void PanelGame::FadeBoardIn(float duration, std::function<void()> onStart, std::function<void()> onEnd) {
    // The kill keeps two fades from writing to the same group. The new one starts from the current
    // alpha, so a caller wanting a full fade calls SetBoardAlpha(0) beforehand.
    Tweens::KillTarget(CGMainGameLayout->GetNode());
    Tween fade = NodeTweens::GroupAlpha(*CGMainGameLayout->GetNode(), 1.0f, duration);
    if (onStart) fade.OnStart(std::move(onStart));
    if (onEnd) fade.OnComplete(std::move(onEnd));
}

void PanelGame::SetInputEnabled(bool enabled) {
    SetInputEnabledStatic(enabled);
}

void PanelGame::SetInputEnabledStatic(bool enabled) {
    // Switches the pointer input and the game's own operable flag together. Being static, it can
    // be used by callbacks that do not capture the screen, such as the fade's start in BuildBoard.
    Input::Instance().SetPointerInputEnabled(enabled);
    Game().SetOperable(enabled);
}

// ---------------------------------------------------------------------------------------------
// Buttons

void PanelGame::OnBtnReplayClick() {
    auto& analytics = AnalyticManager::Instance();
    AnalyticParams params = analytics.LogEventWithLvMode();
    analytics.LogEvent(GAnalyticKey::game_restart_click, params);
    analytics.LogEvent(GAnalyticKey::level_restart, params);
    // The usage counters go only into level_fail, since the two events above were logged before
    // they were added. They have to be read here, before the restart.
    params.Add("undo_used", StatusManager::UndoUsedCount());
    params.Add("addtube_used", StatusManager::AddTubeCount());
    params.Add("view8step_used", StatusManager::View8step());
    params.Add("viewallstep_used", StatusManager::Viewallstep());
    params.Add("plug_ID", StatusManager::CurrentPlugIndex());
    analytics.LogEvent(GAnalyticKey::level_fail, params);

    StatusManager::SetRestartCount(StatusManager::RestartCount() + 1);
    // Input is shut until the delayed restart below has run, so a second tap cannot queue another
    // restart during the wait.
    SetInputEnabled(false);

    AdManager& ads = AdManager::Instance();
    // Asked before the ad is shown, because showing it may change the answer, and the answer sets
    // the wait before the restart: half a second or none.
    const bool interstitialLoaded = ads.InterstitialLoaded();
    // With an empty undo list, as before the first move, the restart brings no interstitial.
    if (!Game().Undolist().empty()) ads.ShowInterstitial(InterstitialType::GameRePlay);
    SetBoardAlpha(0);
    _timers->Delay(interstitialLoaded ? 0.5f : 0.0f, [this] {
        Game().RestartGame();
        // The refill has to come before RefreshUndoBtn, which reads the count to choose between
        // the undo button and the video button.
        ItemManager::Instance().ResetItemCount(ItemType::Undo, GameConfig::GameMaxUndo);
        RefreshUndoBtn();
        SetInputEnabled(true);
        FadeBoardIn(ReplayFadeIn, {}, [this] { SetInputEnabled(true); });
    });
}

void PanelGame::OnBtnUndoClick() {
    // The flag is true while undo is allowed. An undo clears it and a timer sets it again after
    // UndoCoolDown, so quick repeated taps are dropped before they are even logged.
    if (!_undoColdDown) return;
    auto& analytics = AnalyticManager::Instance();
    analytics.LogEvent(GAnalyticKey::game_undo_click, analytics.LogEventWithLvMode());
    if (StatusManager::UndoCount() <= 0) return;
    GameManager& game = Game();
    // An undo needs a recorded move and no operation still holding a lock. With moves recorded but
    // a lock held, the tap passes both branches: nothing is spent and no toast appears.
    if (!game.Undolist().empty() && game.OperationLockList().empty()) {
        StatusManager::SetUndoUsedCount(SaturatingAdd(StatusManager::UndoUsedCount(), 1));
        StatusManager::SetUndoCount(StatusManager::UndoCount() - 1);
        game.Undo();
        RefreshUndoBtn();
        _undoColdDown = false;
        _timers->Delay(UndoCoolDown, [this] { _undoColdDown = true; });
    } else if (game.Undolist().empty()) {
        ToastManager::Instance().ShowToast(GLanguageKey::toast_no_undo_step);
    }
}

void PanelGame::OnBtnUndoRVClick(bool rewarded) {
    // Without the reward nothing is granted and nothing is logged.
    if (!rewarded) return;
    // Held to int's range: a stored count near the limit must not wrap negative.
    StatusManager::SetUndoCount(SaturatingAdd(StatusManager::UndoCount(), GameConfig::GameMaxUndo));
    AnalyticManager::Instance().LogEvent(
        GAnalyticKey::prop_get,
        AnalyticParams{{"way", "iaa"}, {"type", "undo"}, {"amount", GameConfig::GameMaxUndo}});
    RefreshUndoBtn();
}

void PanelGame::OnBtnAddTubeClick() {
    auto& analytics = AnalyticManager::Instance();
    analytics.LogEvent(GAnalyticKey::game_add_tube_click, analytics.LogEventWithLvMode());
    // The extra-tube dialog hooks in here.
    if (OpenExtraTubeDialog) OpenExtraTubeDialog();
}

void PanelGame::OnBtnOptionClick() {
    // The settings dialog hooks in here.
    if (OpenSettingDialog) OpenSettingDialog();
}

void PanelGame::OnBtnViewStepClick() {
    AnalyticManager::Instance().LogEvent(GAnalyticKey::game_viewstep_click, "lv",
                                         StatusManager::NowLevelIndex() + 1);
    // Shown only with every entry offered; the developer panel starts viewings by message too.
    PanelPopViewStepData data;
    // Both flags are cleared by a fresh start and restored from a stored game, so the dialog
    // learns what has been viewed in this play of the level.
    data.allViewd = GStaticDefine::AllStepViewed();
    data.tenViewd = GStaticDefine::TenStepViewed();
    PanelManager::Instance().Open<PanelPopViewStep>(PanelLayer::PopUp, data);
}

void PanelGame::OnBtnStopViewClick() {
    Game().StopViewingStep();
}

void PanelGame::OnBtnThemeClick() {
    // The button plays its own sound; the theme screen hooks in here.
    if (OpenThemeDialog) OpenThemeDialog();
}

bool PanelGame::ViewStepOffered() {
    // The pointer is tested here instead of going through Game(): without a manager the level
    // counts as normal and the setting alone decides.
    const GameManager* game = GameManager::Instance();
    return GameConfig::Settings().ShowAllEntries && (!game || game->LevelType() == LevelType::Normal);
}

void PanelGame::ShowViewStep(bool show) {
    ShowSlot(BtnViewStep, show);
    // A slot coming or going changes both the number of buttons and their spacing, so the bar is
    // laid out again.
    LayOutBar();
}

void PanelGame::LayOutBar() {
    if (!BottomBtnGroup) return;
    constexpr size_t kMaxSlots = 8;
    std::array<Node*, kMaxSlots> shown{};
    size_t count = 0;
    // The array's fixed size bounds the scan: once eight active slots are collected, later
    // children keep the position they have. Inactive slots are left out, so they leave no gap.
    for (size_t i = 0; i < BottomBtnGroup->ChildCount() && count < kMaxSlots; ++i) {
        Node* slot = BottomBtnGroup->Child(i);
        if (slot->ActiveSelf()) shown[count++] = slot;
    }
    // Three buttons stand 300 apart; a fourth brings them closer.
    const float pitch = count > 3 ? 250 : 300;
    for (size_t i = 0; i < count; ++i) {
        // Centres the slots on x = 0: three at a pitch of 300 stand at -300, 0 and 300, four at
        // 250 stand at -375, -125, 125 and 375. With no slot the loop does not run, so count - 1
        // cannot wrap here.
        const float x = (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * pitch;
        shown[i]->SetAnchoredPosition({x, shown[i]->AnchoredPosition().y});
    }
}

// Shows one of the two buttons at a time: the plain undo while any are left, the video one at
// zero. Callers change the count first and then come here.
void PanelGame::RefreshUndoBtn() {
    const int count = ItemManager::Instance().GetItemCount(ItemType::Undo);
    if (BtnUndo) BtnUndo->SetCount(count);
    if (count > 0) {
        Show(BtnUndo, true);
        if (BtnUndoRV) {
            BtnUndoRV->RemoveRewardedVideoListener();
            Show(BtnUndoRV, false);
        }
        return;
    }
    Show(BtnUndo, false);
    if (BtnUndoRV) {
        // Removed before it is added, because this method runs again and again and a second
        // listener would grant the reward twice.
        BtnUndoRV->RemoveRewardedVideoListener();
        BtnUndoRV->AddRewardedVideoListener(
            RewardedVideoType::Undo, [this](bool rewarded) { OnBtnUndoRVClick(rewarded); }, false);
        Show(BtnUndoRV, true);
        // Without a loaded video the button is still shown but cannot be used.
        BtnUndoRV->Interactable(AdManager::Instance().RewardedVideoLoaded());
    }
}

void PanelGame::RefreshAddTubeBtn() {
    // Off once the tube has been used, in step with the same test in ExtraTubeUse.
    if (BtnAddTube) BtnAddTube->Interactable(StatusManager::AddTubeCount() == 0);
}

void PanelGame::RefreshViewBtns(bool viewing) {
    if (viewing) {
        // Stopping is offered only while the whole solution is being shown; a shorter viewing
        // hides the button along with the rest.
        Show(BtnStopView, _viewingAll);
        Show(BtnOption, false);
        Show(BottomBtnGroup, false);
    } else {
        Show(BtnOption, true);
        Show(BtnStopView, false);
        Show(BottomBtnGroup, true);
        ShowViewStep(ViewStepOffered());
    }
    // The bar waits until the first-level tutorial is over.
    if (!StatusManager::TutorialFinshed()) Show(BottomBtnGroup, false);
    Show(ToggleFastMode, false);
}

void PanelGame::ApplyTheme() {
    if (Base) Base->SetBackground(ThemeManager::Instance().GetCurrentBgSprite());
}

void PanelGame::RefreshTheme(const GEvent_Game_Theme_Changed&) {
    ApplyTheme();
    // ApplyTheme covers only the background; the tubes are refreshed through the game.
    Game().RefreshTube();
}

// ---------------------------------------------------------------------------------------------
// Messages

void PanelGame::OnItemUndoInfoChange(const GEvent_Item_Undo_Info_Changed&) {
    // Only the number changes here; the swap between the undo and video buttons is left to
    // RefreshUndoBtn.
    if (BtnUndo) BtnUndo->SetCount(ItemManager::Instance().GetItemCount(ItemType::Undo));
}

void PanelGame::OnDataMigrationSuccess(const GEvent_Login_Data_Migration_Success&) {
    // A downloaded profile may have passed levels whose plugs its list does not hold yet.
    StatusManager::SetUnlockPlugList(ThemeManager::Instance().NormalisePlugList(
        StatusManager::UnlockPlugList(), StatusManager::HighestLevelIndex()));
    // The type is set before the level starts, because the title and the first-time checks read it
    // from the game.
    Game().SetLevelType(StatusManager::LastLevelType());
    Game().StartGame(StatusManager::LastLevel(), false, false, false);
}

void PanelGame::OnRewardedVideoLoaded(const GEvent_Ad_Rewarded_Video_Loaded&) {
    _timers->Delay(0.2f, [] {});
}

void PanelGame::OnRefreshRedDot(const GEvent_Game_Rfresh_Red_Dot&) {}

void PanelGame::ExtraTubeUse(const GEvent_Game_Extra_Tube&) {
    if (StatusManager::AddTubeCount() > 0) return;  // one extra tube per level play
    AnalyticManager::Instance().LogEvent(GAnalyticKey::prop_get,
                                         AnalyticParams{{"way", "iaa"}, {"type", "addtube"}, {"amount", 1}});
    if (BtnAddTube) BtnAddTube->RemoveRewardedVideoListener();
    // Counted before the refresh, which turns the button off for any count other than 0.
    StatusManager::SetAddTubeCount(StatusManager::AddTubeCount() + 1);
    RefreshAddTubeBtn();
    GameManager& game = Game();
    // Any selection is dropped before the rows are rearranged under it.
    game.UnselectTube(false, false);

    const GameLevelDataPtr level = game.GetGameLevelData();
    if (!level) return;
    auto data = std::make_shared<TubeData>();
    // The new tube takes the next index, which relies on the existing ones running from 0 without
    // gaps: with tubes 0 to 6 on the board, the list's size gives 7.
    data->Index = static_cast<int>(_lstTube->size());
    data->Length = 4;
    // The tube joins the shorter row: with 5 on top and 4 below it goes to the bottom. On a tie,
    // or when the bottom row is not in use, it goes to the top.
    const bool bottom =
        TubeLayoutBottom->ActiveSelf() && level->LevelContainBottom.size() < level->LevelContainTop.size();
    (bottom ? level->LevelContainBottom : level->LevelContainTop).push_back(data);
    // The node has to go into the same row as the data above, or the level and the screen would
    // disagree.
    CreateTube(data, !bottom);
    // No completion is passed, so the rows are rearranged without fading the board or repeating
    // the level-start checks.
    SetlayoutBaseSize();
    game.AddExtraTube();
}

void PanelGame::StartViewStep(const GEvent_Game_View_Step& e) {
    if (TextAutoSolveInfo) {
        TextAutoSolveInfo->SetText(TextOf(GLanguageKey::view_presentating));
        // The end of an earlier viewing may have left a fade running on this caption. It is
        // stopped and the alpha of text and outline restored, or the new text would go on
        // vanishing.
        Tweens::KillTarget(TextAutoSolveInfo->GetNode());
        TextAutoSolveInfo->SetAlpha(1);
        TextAutoSolveInfo->SetOutlineColor(TextAutoSolveInfo->OutlineColor().WithAlpha(1));
        TextAutoSolveInfo->GetNode()->SetActive(true);
    }
    // Stored before RefreshViewBtns(true), which reads it to decide on the stop button.
    _viewingAll = e.viewAll;
    if (e.viewAll) {
        GStaticDefine::SetAllStepViewed(true);
        Show(BtnStopView, true);
    } else {
        GStaticDefine::SetTenStepViewed(true);
    }
    ItemManager::Instance().ResetItemCount(ItemType::Undo, GameConfig::GameMaxUndo);
    RefreshViewBtns(true);
    RefreshUndoBtn();
}

void PanelGame::EndViewStep(const GEvent_Game_View_Step_Complete& e) {
    if (TextAutoSolveInfo) TextAutoSolveInfo->SetText(TextOf(GLanguageKey::view_end_presentation));
    if (e.viewAll) Show(BtnStopView, false);
    // The message is only borrowed, so its flag is copied for the lambda, which runs 1.5 seconds
    // later when `e` may be gone.
    const bool viewAll = e.viewAll;
    _timers->Delay(1.5f, [this, viewAll] {
        if (Text* caption = TextAutoSolveInfo) {
            Tweens::KillTarget(caption->GetNode());
            // The outline is made clear at once, so that only the text is left to fade over the
            // next 0.75 seconds.
            caption->SetOutlineColor(caption->OutlineColor().WithAlpha(0));
            // The completion holds a handle and not the caption pointer, so it does nothing if the
            // node has gone by then.
            NodeHandle h = caption->GetNode()->Handle();
            NodeTweens::FadeTo(*caption, 0.0f, 0.75f).OnComplete([h] {
                if (Node* n = h.Get()) n->SetActive(false);
            });
        }
        // Only a full viewing restarts the level; after a shorter one the board is left as it
        // stands.
        if (viewAll) Game().RestartGame();
        Input::Instance().SetPointerInputEnabled(true);
        _viewingAll = false;
        RefreshViewBtns(false);
    });
}

// ---------------------------------------------------------------------------------------------
// Checks at a level start

void PanelGame::ConsentCheck() {
    // Works in two passes: a call that finds consent due only sets PopGDPR, and a later call then
    // logs the yes or no. GDPRUserAnalytic keeps that answer from being logged again.
    if (StatusManager::PopGDPR()) {
        if (!StatusManager::GDPRUserAnalytic()) {
            AnalyticManager::Instance().LogEvent(StatusManager::GDPROn() ? GAnalyticKey::consent_gdpr_yes
                                                                         : GAnalyticKey::consent_gdpr_no);
            StatusManager::SetGDPRUserAnalytic(true);
        }
    } else if (AdManager::Instance().ShouldShowConsentDialog(false)) {
        StatusManager::SetPopGDPR(true);
    }
}

void PanelGame::TutorialCheck() {
    // Goes on only for level indexes 0 and 1 with a total state of at most 1; otherwise no
    // tutorial object is made.
    if (StatusManager::NowLevelIndex() > 1 || StatusManager::TutorialTotalState() > 1) return;
    SetInputEnabled(false);
    Node* node = ResourceLoader::Instance().Instantiate("tutorialobj", *ImgMainGameLayout);
    // Kept as a handle, so Tutorial() and the next level start can tell when the node has been
    // destroyed in the meantime.
    _tutorialObj = node->Handle();
    auto* tutorial = node->GetComponent<TutorialObj>();
    GameManager& game = Game();
    // The game has to know the object before the first-level state is set, because that call goes
    // through the game and not through the object.
    game.SetTutorialObj(tutorial);
    // Index 0 in state 0 begins at step 0. The other cases let through above, such as index 1 or
    // index 0 in state 1, go straight to state 2.
    if (StatusManager::NowLevelIndex() == 0 && StatusManager::TutorialTotalState() == 0) {
        game.SetFirstLevelTutorialState(0);
    } else {
        tutorial->SetState(2);
    }
    SetInputEnabled(true);
}

void PanelGame::CheckFirstTimeDialogs() {
    if (Game().LevelType() != LevelType::Special) return;
    const GameManager& game = Game();
    RunFirstTimeDialogs(game.IsHaveRestricted(), game.IsHaveKeyLock(), game.IsHaveReversalTurn());
}

void PanelGame::RunFirstTimeDialogs(bool hasRestricted, bool hasKeyLock, bool hasReversal) {
    // All three answers are worked out up front and captured by value, so the chain is decided
    // before the first dialog opens.
    const bool restricted = hasRestricted && !StatusManager::IsTutorialFinishedRestricted();
    const bool keyLock = hasKeyLock && !StatusManager::IsTutorialFinishedKeyLock();
    const bool reversal = hasReversal && !StatusManager::IsTutorialFinishedReversalTurn();
    // Built from last to first, because each step captures the one that follows it. A step that is
    // not due passes straight on, and one that is hands the next to its dialog to run on closing.
    // With restricted and reversal due but no key lock, closing the first dialog runs `second`,
    // which goes directly to `third`.
    auto third = [this, reversal] {
        if (!reversal) return;
        StatusManager::SetIsTutorialFinishedReversalTurn(true);
        OpenHowToPlay(HowToPlayType::ReversalTurn, {});
    };
    auto second = [this, keyLock, third] {
        if (!keyLock) return third();
        // The flag is set when the step's turn comes, just before its dialog opens, so it is not
        // due again however the dialog ends. If the chain breaks off earlier, the later
        // explanations stay due.
        StatusManager::SetIsTutorialFinishedKeyLock(true);
        OpenHowToPlay(HowToPlayType::KeyLock, third);
    };
    if (!restricted) return second();
    StatusManager::SetIsTutorialFinishedRestricted(true);
    OpenHowToPlay(HowToPlayType::Restricted, second);
}

void PanelGame::OpenHowToPlay(HowToPlayType tutorialType, std::function<void()> next) {
    PanelPopHowToPlayData data;
    data.tutorialType = tutorialType;
    auto* panel = PanelManager::Instance().Open<PanelPopHowToPlay>(PanelLayer::PopUp, data);
    // `next` depends on this panel closing; if no panel could be opened, the chain ends here.
    if (panel && next) panel->AddCloseCallback(std::move(next));
}

// ---------------------------------------------------------------------------------------------
// The theme hint: dismissed at the first press once the player could buy a background.

void PanelGame::Update(float) {
    // These two come before the early returns below, so they run on every update and not only on a
    // press.
    HandleKeys();
    KeepTitleClearOfCoins();
    if (!Input::Instance().PointerPressedThisFrame()) return;
    if (StatusManager::ThemeToastFinshed()) return;
    // A press while the coins are short changes nothing, so the hint waits for the first press
    // after the player has enough.
    if (StatusManager::Coin() < GameConfig::UnlockThemeCoin_Bg) return;
    // With another panel on top the press does not count, so tapping a dialog leaves the hint in
    // place.
    if (PanelManager::Instance().TopPanel() != this) return;
    // Once set, the flag ends this path at the second test above on later presses.
    StatusManager::SetThemeToastFinshed(true);
    Show(ImgThemeToastBg, false);
}

}  // namespace flasko
