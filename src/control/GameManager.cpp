// The game controller's level lifecycle: start-up, starting a level (fresh or resumed), restarts and
// the next level, the tube list, completion and the win. Pours are in GameManagerPour.cpp, hints in
// GameManagerHints.cpp, undo and saving in GameManagerUndo.cpp.
#include "control/GameManager.h"

#include <algorithm>

#include "account/UserInfoManager.h"
#include "ads/AdManager.h"
#include "analytics/AnalyticManager.h"
#include "control/GameEvents.h"
#include "control/TutorialHand.h"
#include "core/LevelManager.h"
#include "core/PourRules.h"
#include "engine/Audio.h"
#include "engine/BrioLog.h"
#include "engine/EventBus.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PanelManager.h"
#include "engine/ResourceLoader.h"
#include "engine/SceneManager.h"
#include "engine/TextFormat.h"
#include "engine/Tweens.h"
#include "engine/WallClock.h"
#include "profile/ExtraTubeManager.h"
#include "profile/GStaticDefine.h"
#include "profile/GameConfig.h"
#include "profile/LaunchManager.h"
#include "profile/PanelPopRewardCommon.h"
#include "profile/SoundManager.h"
#include "profile/SpecialLevelManager.h"
#include "profile/StatusManager.h"
#include "view/BoardPool.h"
#include "view/GameScreen.h"
#include "view/PanelPopGameComplete.h"
#include "view/PanelPopRate.h"
#include "view/RewardedVideoAds.h"
#include "view/TubeObj.h"
#include "view/WaterObj.h"

namespace flasko {

namespace {

// The board's rows: up to six tubes in one row; more split with the larger half on top.
int TopRowCount(int tubeCount) {
    // Six tubes stay in one row. Seven give (7 + 1) / 2 = 4 on top and 3 below; ten give 5 and 5.
    return tubeCount <= 6 ? tubeCount : (tubeCount + 1) / 2;
}

// Builds a tween id for one tube, such as "lock3" for position 3. It must match the id under which
// the animation was started, or Kill finds nothing.
std::string Key(const char* prefix, int index) {
    return prefix + std::to_string(index);
}

}  // namespace

GameManager::GameManager(GameManagerSettings settings) : _settings(std::move(settings)) {}

GameManager::~GameManager() = default;

std::unique_ptr<Component> GameManager::Clone() const {
    // The copy takes the settings and the persistence flag; the board, undo list and sound pool
    // start empty.
    auto copy = std::make_unique<GameManager>(_settings);
    copy->SetIsPersistence(IsPersistence());
    return copy;
}

GameManager& GameManager::Ensure() {
    if (GameManager* gm = Instance()) return *gm;
    Node* node = SceneManager::Instance().PersistentRoot().AddChild("GameManager");
    // The node stays inactive while the component is added and marked, so that the controller
    // wakes with its persistence flag already set.
    node->SetActive(false);
    auto* gm = node->AddComponent<GameManager>(GameManagerSettings::Configured());
    gm->SetIsPersistence(true);
    node->SetActive(true);
    return *gm;
}

void GameManager::AwakeSingleton() {
    ApplySettings();
}

void GameManager::DestroySingleton() {
    // The flag pairs this with the registration in Init, so a controller that never ran Init has
    // nothing to unregister.
    if (_hintsRegistered) EventBus::UnRegister(this, &GameManager::StartViewStep);
    _hintsRegistered = false;
    Audio* audio = SoundManager::GetAudio();
    for (AudioSource* source : _audioSourceSafeObjectPool) {
        // If the audio object is already gone, the pointers are just dropped with the pool.
        if (audio) audio->ReturnSource(source);
    }
    _audioSourceSafeObjectPool.clear();
}

void GameManager::ApplySettings() {
    _startMoveTubeTime = _settings.startMoveTubeTime;
    _endMoveTubeTime = _settings.endMoveTubeTime;
    // A pull time of zero or less is replaced by 1, so later code can count on a positive
    // duration.
    _pullTime = _settings.pullTime > 0 ? _settings.pullTime : 1.0f;
    _water_sounds = _settings.waterSounds;
}

Color GameManager::ColorOf(int colorIndex) const {
    return _settings.palette.Of(colorIndex);
}

Color GameManager::ColorFor(int colorIndex) {
    const GameManager* gm = Instance();
    // Works without a controller too, falling back to the game's standard palette.
    return (gm ? gm->_settings.palette : Palette::Game()).Of(colorIndex);
}

bool GameManager::IsMysteryLevel() {
    GameManager* gm = Instance();
    return gm && gm->gameLevelData && gm->gameLevelData->MysteryLevel;
}

void GameManager::Init() {
    _waterScriptable = DumpWaterScriptable::Load();
    if (Audio* audio = SoundManager::GetAudio()) {
        // Tops the pool up to the wanted size, so a second Init takes only what is missing. It
        // stops early when audio has no more sources, and TakePourSource copes with a short pool.
        while (static_cast<int>(_audioSourceSafeObjectPool.size()) < kPourSourcesUpFront) {
            AudioSource* source = audio->AcquireSource();
            if (!source) break;
            source->SetEnabled(false);
            _audioSourceSafeObjectPool.push_back(source);
        }
    }
    // The current hooks are read, one is replaced and the set is written back, so hooks installed
    // by others survive. The lambda looks up the controller at call time and so does not depend on
    // this object's lifetime.
    AnalyticHooks hooks = AnalyticManager::Instance().Hooks();
    hooks.IsFastModeUsed = [] {
        GameManager* gm = Instance();
        return gm && gm->IsFastModeUsed();
    };
    AnalyticManager::Instance().SetHooks(std::move(hooks));
    if (!_hintsRegistered) {
        EventBus::Register(this, &GameManager::StartViewStep);
        _hintsRegistered = true;
    }
}

GameScreen* GameManager::GamePanel() const {
    // The handle tells whether the panel's node still exists. The raw pointer alone would not show
    // that the screen has been destroyed.
    return _gamePanelNode ? _gamePanel : nullptr;
}

void GameManager::FindGamePanel() {
    if (GamePanel()) return;
    _gamePanel = GameScreen::FindOpen();
    // The screen is found through its GameScreen interface, so its node has to be reached by a
    // cast to Component. If the cast fails the handle stays empty, and GamePanel() then gives
    // null.
    auto* component = dynamic_cast<Component*>(_gamePanel);
    _gamePanelNode = component ? component->GetNode()->Handle() : NodeHandle();
}

// --- level lifecycle ---

void GameManager::SetLevelType(flasko::LevelType type) {
    StatusManager::SetCurLevelType(static_cast<int>(type));
}

void GameManager::StartGame(int levelIndex, bool isRestart, bool isViewAll, bool isFirstOpen) {
    // A level can start while the previous board still animates (the level select, a profile
    // download): its pours stop here so nothing of theirs lands on the reused tubes.
    StopBoardAnimations();
    StopReplay();
    FindGamePanel();
    StatusManager::SetNowLevelIndex(levelIndex);
    InitData();
    UnselectTube(true, false);
    // By now InitData has emptied the tube list and the selection is dropped, so the views can go
    // back to the pool for the next board.
    BoardPool::ReturnAll();
    if (!StatusManager::TutorialFinshed() && StatusManager::HighestLevelIndex() >= 2)
        StatusManager::SetTutorialFinshed(true);

    // Read after InitData, which resets `_procData`.
    _procData = StatusManager::GetGameProcData();
    _gameDataIsFromStore = false;
    if (CheckRestoreGame(levelIndex, isFirstOpen, isRestart, _procData)) {
        _gameDataIsFromStore = true;
        // The base list is the level as it began, not the saved position, so a restart of a
        // resumed board goes back to the true start.
        _baseLevelList = _procData->BaseLevelList;
        _undoList = _procData->History;
        ExtraTubeManager::Instance().SetExtraTubeUsed(_procData->AddTubeCount > 0);
        gameLevelData = _procData->GameLevelData;
    } else {
        // With nothing to resume on a first open, the index passed in is replaced by the highest
        // level reached.
        if (isFirstOpen) {
            SetLevelType(GetFirstOpenLevelType());
            levelIndex = StatusManager::HighestLevelIndex();
            StatusManager::SetNowLevelIndex(levelIndex);
        }
        gameLevelData = std::make_shared<flasko::GameLevelData>();
        gameLevelData->LevelIndex = levelIndex;
        gameLevelData->LevelType = flasko::LevelType::Normal;
        const int total = LevelManager::Instance().TotalLevelCount();
        // Past the last level the last one is played again: with 500 levels, index 500 becomes
        // 499. The level data above keeps the requested index, while the file lookup and the start
        // event use the limited one.
        if (levelIndex >= total) levelIndex = total - 1;
        if (std::optional<LevelData> level = LevelManager::Instance().GetLevelData(levelIndex)) {
            for (const auto& tube : level->LevelContain)
                _baseLevelList.push_back(tube);
            const int count = static_cast<int>(_baseLevelList.size());
            const int top = TopRowCount(count);
            for (int i = 0; i < count; ++i) {
                // Indices run on across both rows: with seven tubes, 0 to 3 go on top and 4 to 6
                // below. SortTubeList uses them to put the views back into one order.
                TubeDataPtr record =
                    CopyTubeDataFromNormalLevelContain(_baseLevelList[static_cast<size_t>(i)], i);
                (i < top ? gameLevelData->LevelContainTop : gameLevelData->LevelContainBottom)
                    .push_back(record);
            }
        } else {
            Log::Error(Format("GameManager: level {0} has no level file; the board stays empty", levelIndex));
        }
    }
    // Counted before the start event goes out, so the ball totals are ready for listeners and for
    // the completion check.
    StatisticsBallCount();

    GEvent_Start_Game started;
    started.LevelIndex = levelIndex;
    started.IsFirstOpen = isFirstOpen;
    started.IsRestart = isRestart;
    started.IsViewStep = isViewAll;
    EventBus::Send(started);

    CommonInitGame();
    AnalyticManager::Instance().LogEvent(GAnalyticKey::level_enter,
                                         AnalyticManager::Instance().LogEventWithLvMode());
    AdManager::Instance().RequestMrec();
}

void GameManager::StopBoardAnimations() {
    // Timers stop first, so that no delayed pour step starts a new animation while the old ones
    // are being removed.
    _pourTimers.StopAll();
    for (TubeObj* tube : _tubeList) {
        const int i = tube->PosIndex();
        for (const char* id : {"pull anim", "PullInAnim", "PullInAnimTempId", "PullOutAnim", "TubeSelect",
                               "TubeUnselect", "key", "lock"})
            Tweens::Kill(Key(id, i));
        if (AudioSource* source = tube->PullSoundSource()) {
            ReturnPourSource(source);
            // Clearing the pointer keeps the same source from being put into the pool twice.
            tube->SetPullSoundSource(nullptr);
        }
        tube->PullInIndexList().clear();
    }
    Tweens::Kill(WaterObj::kReversalId);
    // The locks go with the animations that held them; one left behind would keep its tube out of
    // later moves.
    _operationLockList.clear();
    _pullingInTubeList.clear();
}

void GameManager::InitData() {
    _ballMoveCount = 0;
    _isViewingStep = false;
    _isGameComplete = false;
    _procData.reset();
    _dicBallInfo.Clear();
    _baseLevelList.clear();
    _undoList.clear();
    // This forgets the tubes without returning their views. StopBoardAnimations walks this list
    // and so has to run first, and BoardPool::ReturnAll collects the views afterwards.
    _tubeList.clear();
    ExtraTubeManager::Instance().SetExtraTubeUsed(false);
    _reversalMode = false;
    GStaticDefine::SetTenStepViewed(false);
    GStaticDefine::SetAllStepViewed(false);
    StatusManager::SetRestartCount(0);
    StatusManager::SetUndoUsedCount(0);
    StatusManager::SetAddTubeCount(0);
    StatusManager::SetView8step(0);
    StatusManager::SetViewallstep(0);
}

void GameManager::StatisticsBallCount() {
    _dicBallInfo.Clear();
    if (gameLevelData) _dicBallInfo = BoardCounts::FromLevel(*gameLevelData);
}

void GameManager::CommonInitGame() {
    // The marks are needed on the second level (index 1) of an unfinished tutorial. The handle
    // turns empty if the pool's node is destroyed, and then the pool is built again.
    if (!StatusManager::TutorialFinshed() && StatusManager::NowLevelIndex() == 1 && !_moveableMarkPool) {
        Node* pool = GetNode()->AddChild("MoveableMarkPool");
        // An inactive parent keeps the stored marks from showing.
        pool->SetActive(false);
        _moveableMarkPool = pool->Handle();
        _freeMoveableMarks.clear();
        for (int i = 0; i < kMoveableMarksUpFront; ++i)
            ReturnMoveableMark(ResourceLoader::Instance().Instantiate("tubemoveablemark", *pool, false));
    }
    OnRecycleMoveableMark();
}

TubeDataPtr GameManager::CopyTubeDataFromNormalLevelContain(const std::vector<int>& contain, int index) {
    auto record = std::make_shared<TubeData>();
    record->Index = index;
    // Contain holds the filled cells only, bottom first, and Length the capacity: {1,2,0,0}
    // becomes {1,2} with a length of 4, leaving room for two more.
    record->Contain = RemoveZeroItem(contain);
    record->Length = 4;
    return record;
}

std::vector<int> GameManager::RemoveZeroItem(const std::vector<int>& list) {
    std::vector<int> out;
    out.reserve(list.size());
    for (int v : list) {
        // The order of the remaining cells is kept, and a zero is dropped wherever it stands:
        // {3,0,1} gives {3,1}.
        if (v != 0) out.push_back(v);
    }
    return out;
}

std::string GameManager::ListText(const Board& board) {
    std::string text = "[";
    for (size_t i = 0; i < board.size(); ++i) {
        if (i) text += ",";
        text += "[";
        for (size_t j = 0; j < board[i].size(); ++j) {
            if (j) text += ",";
            text += std::to_string(board[i][j]);
        }
        text += "]";
    }
    return text + "]";
}

Board GameManager::GetNowLevelList() const {
    Board board;
    for (const TubeObj* tube : _tubeList) {
        const TubeData& t = tube->GetTubeData();
        std::vector<int> cells = t.Contain;
        // The reverse of RemoveZeroItem: {1,2} with a length of 4 goes out as {1,2,0,0}, so the
        // reader sees the free cells.
        while (static_cast<int>(cells.size()) < t.Length)
            cells.push_back(0);
        board.push_back(std::move(cells));
        // Logs the board as far as it is built, once per tube, so ten tubes write ten growing
        // lines. Callers that ask often switch the log off around this call.
        BrioLog::Log(*this, TAG, ListText(board));
    }
    return board;
}

void GameManager::RestartGame() {
    StopReplay();
    // The tube's own unselect event is raised while the selection still points at it; the next
    // call clears the selection.
    if (TubeObj* selected = _nowSelectTube) selected->OnTubeUnselectEvent->Invoke();
    UnselectTube(false, false);
    for (size_t i = 0; i < _tubeList.size(); ++i)
        ForceEndPullAnim(static_cast<int>(i));
    _pourTimers.StopAll();
    // Cleared after the forced ends: one of them may have saved the board being restarted.
    StatusManager::CleanGameProcData();
    for (size_t i = 0; i < _tubeList.size(); ++i) {
        // Restarting refills the existing views in place and sends no start event. A tube beyond
        // the base list is an added one: with 10 base tubes and 11 views, index 10 is emptied but
        // stays on the board. This relies on `_tubeList` being in the base list's order.
        const std::vector<int> contain =
            i < _baseLevelList.size() ? RemoveZeroItem(_baseLevelList[i]) : std::vector<int>{};
        _tubeList[i]->ResetTubeByList(contain, false);
    }
    _isViewingStep = false;
    _ballMoveCount = 0;
    // The old steps describe moves on the board before the reset and would not fit the refilled
    // tubes.
    _undoList.clear();
    _operationLockList.clear();
    _pullingInTubeList.clear();
}

void GameManager::AddLevelCount() {
    SetLevelType(flasko::LevelType::Normal);
    const int total = LevelManager::Instance().TotalLevelCount();
    const int highest = StatusManager::HighestLevelIndex();
    // A level replayed from the level select leaves the progress where it was: counting its win
    // would skip the level the player had reached.
    const bool replay = StatusManager::NowLevelIndex() < highest;
    // Progress stops at the last index: with 100 levels, a win at 98 moves it to 99, where it
    // stays.
    if (!replay && highest < total - 1) StatusManager::SetHighestLevelIndex(highest + 1);
    // After a replay this also jumps back to the player's own progress: winning level index 5 with
    // a highest of 20 leads on to 20.
    StatusManager::SetNowLevelIndex(StatusManager::HighestLevelIndex());
    StatusManager::SetLastLevelType(flasko::LevelType::Normal);
    StatusManager::SetLastLevel(StatusManager::NowLevelIndex());
    UserInfoManager::Instance().SetMax_lv(StatusManager::HighestLevelIndex());
}

void GameManager::GoToNextLevel() {
    const int now = StatusManager::NowLevelIndex();
    const int interval = StatusManager::SpecialLevelInterval();
    const int specialTotal = SpecialLevelManager::Instance().TotalLevelCount();
    // With an interval of 5, a special level is due at index 4, 9, 14 and so on. The reward index
    // lets each such point give one just once, and the last test makes sure another special level
    // is left.
    if (now > 0 && interval > 0 && (now + 1) % interval == 0 &&
        StatusManager::LastSpeicalLevelRewardIndex() < now &&
        StatusManager::HighestSpecialLevelIndex() < specialTotal - 1) {
        SetLevelType(flasko::LevelType::Special);
        StatusManager::SetHighestSpecialLevelIndex(StatusManager::HighestSpecialLevelIndex() + 1);
        StatusManager::SetLastLevelType(flasko::LevelType::Normal);
        StatusManager::SetLastSpeicalLevelRewardIndex(now);
        StatusManager::SetLastLevel(StatusManager::HighestSpecialLevelIndex());
        StatusManager::SetNowSpecialLevelIndex(StatusManager::HighestSpecialLevelIndex());
        UserInfoManager::Instance().SetMax_sepcial_lv(StatusManager::HighestSpecialLevelIndex());
        // Normal progress is not advanced on this path.
        return;
    }
    AddLevelCount();
}

void GameManager::ReturnToLastLevel() {
    SetLevelType(StatusManager::LastLevelType());
    StatusManager::SetNowLevelIndex(StatusManager::LastLevel());
}

// --- the tubes ---

void GameManager::AddTubeToList(TubeObj* tube) {
    if (tube) _tubeList.push_back(tube);
}

void GameManager::SortTubeList() {
    // A stable sort keeps tubes with equal indices in the order they were added. RestartGame
    // matches this list to the base list by position, so the order matters beyond display.
    std::stable_sort(_tubeList.begin(), _tubeList.end(), [](const TubeObj* a, const TubeObj* b) {
        return a->GetTubeData().Index < b->GetTubeData().Index;
    });
}

void GameManager::RefreshTube() {
    for (TubeObj* tube : _tubeList)
        tube->RefreshTubeTheme();
}

// --- completion ---

bool GameManager::CheckForGameComplete(bool autoSolve, float delaytime) {
    for (const TubeObj* tube : _tubeList) {
        // One tube that is neither empty nor complete settles the answer. The ball totals come
        // from StatisticsBallCount and must belong to the current level.
        if (!PourRules::IsEmptyOrComplete(tube->GetTubeData(), _dicBallInfo)) return false;
    }
    if (TutorialHand* hand = TutorialObj()) {
        if (Node* node = hand->HandNode()) node->Destroy();
        _tutorialObj = nullptr;
        _tutorialNode = NodeHandle();
    }
    if (_isViewingStep && _isAllStep) {
        // The last pour and the tube that it fills both find the board solved: the screen
        // hears of it once, or it would restart the level twice.
        SendViewStepComplete(true);
        return true;
    }
    // With `autoSolve` set, a solved board is reported to the caller but no win is counted.
    if (!autoSolve) DoWin(delaytime);
    return true;
}

void GameManager::DoWin(float delayTime) {
    // More than one pour step can find the same board solved; the first one counts, or progress
    // would move on twice.
    if (_isGameComplete) return;
    // Off at once, so that no tap reaches the finished board during the delay before the complete
    // screen.
    Input::Instance().SetPointerInputEnabled(false);
    _isGameStarted = false;
    _isGameComplete = true;
    // Without this the next launch could resume a level that is already won.
    StatusManager::CleanGameProcData();
    _operable = false;
    if (gameLevelData && gameLevelData->IsLightBallLevel) EventBus::Send(GEvent_Game_Complete{});
    // This has to precede AddLevelCount, which moves the current index on to the next level; the
    // history would otherwise go to the wrong one.
    ExtraTubeManager::Instance().SaveNormalLevelHistory(StatusManager::NowLevelIndex());
    if (StatusManager::TutorialTotalState() <= 1)
        StatusManager::SetTutorialTotalState(StatusManager::TutorialTotalState() + 1);
    AnalyticManager::Instance().AnalyticWhenComplete();
    // Progress moves on before the delay and the screen, so it does not depend on the player
    // closing that screen.
    AddLevelCount();
    // Runs on `_timers`, not on `_pourTimers`, which StopBoardAnimations and RestartGame stop.
    _timers.Delay(delayTime, [this] {
        AdManager::Instance().HideBanner();
        PanelPopGameCompleteData data;
        data.useAddTube = ExtraTubeManager::Instance().ExtraTubeUsed();
        Panel* complete = PanelManager::Instance().Open<PanelPopGameComplete>(PanelLayer::PopUp, data);
        complete->AddCloseCallback([this] {
            _timers.Delay(0.1f, [] { AdManager::Instance().ShowBanner(); });
            // Closing the complete screen starts the dialog chain, and that chain ends by starting
            // the next level.
            CheckPop();
        });
    });
}

bool GameManager::DailyFirstVictoryOffered() {
    const LaunchManager* launch = LaunchManager::Instance();
    // The launch pointer is tested before it is used, and the gift is held back while no rewarded
    // video is loaded.
    return StatusManager::LaunchDay() >= 2 && StatusManager::GetCompletePanelOpenCount() >= 10 && launch &&
           launch->AskDailyFirstVictory() && RewardedVideoAds::Instance().RewardedVideoLoaded();
}

bool GameManager::RateUsDue() {
    constexpr int64_t kOneDay = 86400;
    // A first launch not recorded yet is no day ago.
    const int64_t firstLaunch = StatusManager::FirstLaunchTime();
    // An unrecorded launch time of 0 would make the difference more than fifty years and pass the
    // one-day test, hence the separate check. The stored flag limits the dialog to one showing.
    return !StatusManager::PopRateUs() &&
           StatusManager::GetCompletePanelOpenCount() >= GameConfig::PopRateUsLevel && firstLaunch > 0 &&
           WallClock::UnixSeconds() - firstLaunch > kOneDay;
}

void GameManager::CheckPop() {
    // The steps run one after another. If a step opens no dialog, the wait behind it ends at once
    // and the chain goes on.
    _timers.Start(Routine()
                      .Then([] {
                          if (!DailyFirstVictoryOffered()) return;
                          // Collected before the dialog opens, so the day's offer is used up even
                          // if the player declines it.
                          LaunchManager::Instance()->CollectDailyFirstVictory();
                          PanelPopRewardCommonData gift;
                          gift.rewardIndex = GameConfig::GameCompleteGiftBoxRewardCoin;
                          gift.panelType = RewardPanelType::FirstVictory;
                          gift.rewardType = ThemeManager::Type::Coin;
                          Panel* dialog =
                              PanelManager::Instance().Open<PanelPopRewardCommon>(PanelLayer::PopUp, gift);
                          dialog->AddCloseCallback([] { EventBus::Send(GEvent_Game_Theme_Changed{}); });
                      })
                      .WaitWhile([] { return PanelManager::Instance().IsOpen<PanelPopRewardCommon>(); })
                      .Then([] {
                          if (!RateUsDue()) return;
                          // Marked as shown before it opens, whatever the player then answers.
                          StatusManager::SetPopRateUs(true);
                          PanelManager::Instance().Open<PanelPopRate>(PanelLayer::Base);
                      })
                      .WaitWhile([] { return PanelManager::Instance().IsOpen<PanelPopRate>(); })
                      .Then([this] {
                          if (LaunchManager* launch = LaunchManager::Instance()) {
                              // If the gift could not be offered, say for want of a video, it is
                              // still marked as collected here, so it belongs to the day's first
                              // win alone.
                              if (launch->AskDailyFirstVictory()) launch->CollectDailyFirstVictory();
                          }
                          // AddLevelCount has already moved the current index, so this starts the
                          // next level. Its start event is what AutoPlayer waits for after tapping
                          // next.
                          StartGame(StatusManager::NowLevelIndex(), false, false, false);
                      }));
}

// --- pour sounds ---

AudioSource* GameManager::TakePourSource() {
    AudioSource* source = nullptr;
    // A pooled source is preferred, and a new one is acquired only when the pool is empty. The
    // result can be null when audio has none to give, so the caller must be able to pour without
    // sound.
    if (!_audioSourceSafeObjectPool.empty()) {
        source = _audioSourceSafeObjectPool.back();
        _audioSourceSafeObjectPool.pop_back();
    } else if (Audio* audio = SoundManager::GetAudio()) {
        source = audio->AcquireSource();
    }
    if (source) {
        source->SetEnabled(true);
        source->SetLoop(false);
    }
    return source;
}

void GameManager::ReturnPourSource(AudioSource* source) {
    if (!source) return;
    source->Stop();
    source->SetEnabled(false);
    // Sources acquired later also end up here, so the pool can outgrow its starting size; they go
    // back to audio when the controller is destroyed.
    _audioSourceSafeObjectPool.push_back(source);
}

}  // namespace flasko
