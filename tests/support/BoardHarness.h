#pragma once
// Plays real boards headless: a stand-in of the game screen that builds the board the way the
// game screen does (rows, BoardBuilder::CreateTube, SortTubeList, one frame after the level
// start), and a fixture with a fresh profile, the packaged levels and templates, recording
// analytics SDKs, the board templates and the game controller. Time moves only by Step().
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticManager.h"
#include "control/GameEvents.h"
#include "control/GameManager.h"
#include "core/LevelManager.h"
#include "engine/App.h"
#include "engine/Canvas.h"
#include "engine/EventBus.h"
#include "engine/GameClock.h"
#include "engine/HorizontalLayout.h"
#include "engine/Input.h"
#include "engine/PanelManager.h"
#include "engine/ResourceLoader.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"
#include "engine/Scheduler.h"
#include "engine/TweenManager.h"
#include "profile/CoinManager.h"
#include "profile/ExtraTubeManager.h"
#include "profile/SpecialLevelManager.h"
#include "profile/SqliteManager.h"
#include "profile/StatusManager.h"
#include "profile/TemplateManager.h"
#include "profile/ThemeManager.h"
#include "support/AnalyticsFixture.h"
#include "support/CompleteScreen.h"
#include "support/RecordingSdks.h"
#include "support/TempProfile.h"
#include "view/BoardBuilder.h"
#include "view/BoardPool.h"
#include "view/BoardTemplates.h"
#include "view/GameScreen.h"
#include "view/ImgTubeHolder.h"
#include "view/InfoDialogTemplates.h"
#include "view/ScreenTemplates.h"
#include "view/TubeObj.h"
#include "view/WaterObj.h"

namespace flasko::test {

struct TestGameScreenData : PanelData {};

// The board part of the game screen: two rows under a container, and the pull layer above.
class TestGameScreen : public Clonable<TestGameScreen, PanelOf<TestGameScreenData>>, public GameScreen {
public:
    Node& ImgTubePullLayout() override { return *GetNode()->FindDeep("ImgTubePullLayout"); }
    Node& Row(bool top) { return *GetNode()->FindDeep(top ? "TubeLayoutTop" : "TubeLayoutBottom"); }
    int boardsBuilt = 0;

    static void Build(Node& root, TestGameScreen&) {
        Node* board = root.AddChild("ImgTotalTubeLayout");
        board->SetSizeDelta({1080, 1315});
        for (const char* name : {"TubeLayoutTop", "TubeLayoutBottom"}) {
            Node* row = board->AddChild(name);
            row->SetSizeDelta({1080, 535});
            row->SetAnchoredPosition({0, std::string(name) == "TubeLayoutTop" ? 330.0f : -330.0f});
            row->AddComponent<HorizontalLayout>()->SetChildAlignment(ChildAlignment::MiddleCenter);
        }
        root.AddChild("ImgTubePullLayout")->SetSizeDelta({1080, 1920});
    }

protected:
    void OnOpen() override { EventBus::Register(this, &TestGameScreen::OnStartGame); }
    void OnClose() override { EventBus::UnRegister(this, &TestGameScreen::OnStartGame); }

private:
    void OnStartGame(const GEvent_Start_Game&) {
        Scheduler::Instance().Start(Routine().WaitFrames(1).Then([this] { BuildBoard(); }), this);
    }
    void BuildBoard() {
        GameManager& gm = *GameManager::Instance();
        const auto& level = *gm.GetGameLevelData();
        Row(false).SetActive(!level.LevelContainBottom.empty());
        for (const auto& t : level.LevelContainTop)
            BoardBuilder::CreateTube(t, Row(true));
        for (const auto& t : level.LevelContainBottom)
            BoardBuilder::CreateTube(t, Row(false));
        gm.SortTubeList();
        for (bool top : {true, false})
            Row(top).GetComponent<HorizontalLayout>()->Rebuild();
        Input::Instance().SetPointerInputEnabled(true);
        gm.SetOperable(true);
        gm.RestoreCheckTubeComplete();
        ++boardsBuilt;
    }
};

class BoardFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        ClearEngine();
        profile = std::make_unique<TempProfile>();
        ResetAnalyticsSingletons();
        TemplateManager::Instance().Init();
        ThemeManager::DestroyInstance();
        ThemeManager::Instance().Init();
        sdk = InstallRecordingSdks();
        AnalyticManager::Instance().InitSDK();
        LevelManager::Instance().Init();
        SpecialLevelManager::Instance().Init();
        ExtraTubeManager::Instance().Init();
        OpenScreen();
    }

    void TearDown() override {
        ClearEngine();
        ResetAnalyticsSingletons();
        profile.reset();
    }

    static void ClearEngine() {
        TweenManager::Instance().KillAll();
        Scheduler::Instance().StopAll();
        App::Instance().Shutdown();
        SceneManager::Instance().Reset();
        Input::Instance().Reset();
        ResourceLoader::Instance().Clear();
        GameClock::Reset();
        TweenManager::DestroyInstance();
        Scheduler::DestroyInstance();
        PoolManager::DestroyInstance();
        CoinManager::DestroyInstance();
        Canvas::Instance().SetMatch(CanvasMatch::Height);
        Canvas::Instance().SetScreenSize(1080, 1920);
    }

    // The board's templates and the dialogs of a win (the rate dialog among them), the controller
    // and the stand-in screen.
    void OpenScreen() {
        RegisterBoardTemplates();
        ScreenTemplates::RegisterRewardDialogs();
        InfoDialogTemplates::Register();
        PanelManager::Instance().Register<TestGameScreen>(TestGameScreen::Build);
        GameManager::Ensure().Init();
        screen = PanelManager::Instance().Open<TestGameScreen>(PanelLayer::Base);
    }

    // What a new process sees: the scene, the controller and every singleton are made again and
    // the stores are read back from the profile folder.
    void RestartProcess() {
        ClearEngine();
        testing::CloseDefaultStores();
        SqliteManager::DestroyInstance();
        ExtraTubeManager::DestroyInstance();
        LevelManager::DestroyInstance();
        ResetAnalyticsSingletons();
        SqliteManager::Instance().Init();
        sdk = InstallRecordingSdks();
        AnalyticManager::Instance().InitSDK();
        LevelManager::Instance().Init();
        ExtraTubeManager::Instance().Init();
        OpenScreen();
    }
    // From a won level to the next one: the complete screen's coins, its next button, and the
    // next level's board. False when the next button never showed.
    bool PlayOnAfterWin() {
        if (!WaitForNextButton([this] { Frame(); })) return false;
        TapNext([this] { Frame(); });
        Step(PanelPopBase::PopOutTime + 0.1f);
        return true;
    }
    // The game screen's first start after it opens.
    void OpenGame() {
        Gm().StartGame(StatusManager::NowLevelIndex(), false, false, true);
        Frame();
        Frame();
    }

    GameManager& Gm() { return *GameManager::Instance(); }

    void Frame() { App::Instance().Step(kFrame); }
    void Step(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i)
            Frame();
    }
    // Until nothing animates or is scheduled, within a bound.
    void Settle(float maxSeconds = 10) {
        for (float t = 0; t < maxSeconds; t += kFrame) {
            Frame();
            if (TweenManager::Instance().PlayingCount() == 0 && Scheduler::Instance().RunningCount() == 0)
                return;
        }
    }

    // Starts a packaged level (not the first open) and lets the screen build it.
    void StartLevel(int level) {
        Gm().StartGame(level, false, false, false);
        Frame();
        Frame();
    }

    // A board made of these tube records, played through the resume path: saved as the game in
    // progress of the current level and started as the first open does.
    void StartBoard(std::vector<TubeData> top, std::vector<TubeData> bottom = {}, bool mystery = false) {
        GameProcData saved;
        saved.LevelIndex = StatusManager::NowLevelIndex();
        saved.LevelType = 0;
        saved.GameLevelData = std::make_shared<GameLevelData>();
        saved.GameLevelData->LevelIndex = saved.LevelIndex;
        saved.GameLevelData->MysteryLevel = mystery;
        int index = 0;
        for (auto* row : {&top, &bottom}) {
            for (TubeData& t : *row) {
                t.Index = index++;
                std::vector<int> cells = t.Contain;
                cells.resize(static_cast<size_t>(t.Length), 0);
                saved.BaseLevelList.push_back(cells);
                (row == &top ? saved.GameLevelData->LevelContainTop : saved.GameLevelData->LevelContainBottom)
                    .push_back(std::make_shared<TubeData>(t));
            }
        }
        StatusManager::SaveGameProcData(saved);
        Gm().StartGame(saved.LevelIndex, false, false, true);
        Frame();
        Frame();
    }

    static TubeData Tube(std::vector<int> contain, int length = 4) {
        TubeData t;
        t.Contain = std::move(contain);
        t.Length = length;
        return t;
    }

    TubeObj& T(int i) { return *Gm().GetTubeList().at(static_cast<size_t>(i)); }
    std::vector<int> Contents(int i) { return T(i).GetTubeData().Contain; }
    // A tap as the tube's collider reports it.
    void Tap(int i) { T(i).TubeClickFromOutside(); }
    // The time one pour of n layers takes from tap to rest.
    float PourDuration(int layers) const {
        const GameManager& gm = *GameManager::Instance();
        return gm.StartMoveTubeTime() + gm.PourTime(layers) + gm.EndMoveTubeTime();
    }
    // Tap, tap, and wait until the pour is over.
    void Pour(int from, int to) {
        Tap(from);
        Tap(to);
        Step(PourDuration(4) + 0.1f);
    }
    int FirebaseCount(const std::string& name) const {
        int n = 0;
        for (const auto& e : sdk->firebaseEvents)
            n += e.name == name;
        return n;
    }

    std::unique_ptr<TempProfile> profile;
    std::shared_ptr<SdkRecord> sdk;
    TestGameScreen* screen = nullptr;
};

}  // namespace flasko::test
