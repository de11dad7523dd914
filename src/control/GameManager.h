#pragma once
// The game controller: one component singleton on a persistent scene node that holds the level
// being played and runs it from start to win: starting (fresh or resumed), the one-or-two-row
// board records, selection and pours with their animations, the busy lists, completion and the
// win, undo, saving the level in progress and resuming it. It draws nothing: the game screen
// creates one TubeObj per tube record and hands each to it (AddTubeToList).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control/GameManagerSettings.h"
#include "core/AutoSolveNode.h"
#include "core/BoardCounts.h"
#include "core/Records.h"
#include "engine/BrioMonoSingleton.h"
#include "engine/Scheduler.h"
#include "view/DumpWaterScriptable.h"

namespace flasko {

class AudioSource;
class GameScreen;
struct GEvent_Game_View_Step;
class TubeObj;
class TutorialHand;

class GameManager : public BrioMonoSingleton<GameManager> {
public:
    static constexpr std::string_view TAG = "GameManager";
    static constexpr int kMaxUndoListCount = 20;
    static constexpr int kPourSourcesUpFront = 2;
    static constexpr int kMoveableMarksUpFront = 2;

    GameManager() = default;
    explicit GameManager(GameManagerSettings settings);
    ~GameManager() override;
    std::unique_ptr<Component> Clone() const override;

    // The controller's node under the persistent root, made with the configured values unless
    // the scene already has one.
    static GameManager& Ensure();
    // Colour of a colour index from the controller's list (the game's list when there is no
    // controller yet); the empty colour for indices outside it.
    static Color ColorFor(int colorIndex);
    // The level in play hides its layers (mystery level).
    static bool IsMysteryLevel();

    // Start-up: the pour angles and the pour-sound sources.
    void Init();

    // --- level lifecycle ---
    void StartGame(int levelIndex, bool isRestart, bool isViewAll, bool isFirstOpen);
    void RestartGame();
    void AddLevelCount();
    void GoToNextLevel();
    void ReturnToLastLevel();
    // Always Normal: every level the flow plays is a normal level. Setting it only stores it.
    flasko::LevelType LevelType() const { return flasko::LevelType::Normal; }
    void SetLevelType(flasko::LevelType type);
    static flasko::LevelType GetFirstOpenLevelType() { return flasko::LevelType::Normal; }
    void InitData();
    void StatisticsBallCount();
    void CommonInitGame();
    static TubeDataPtr CopyTubeDataFromNormalLevelContain(const std::vector<int>& contain, int index);
    static std::vector<int> RemoveZeroItem(const std::vector<int>& list);
    // The board in the solver's form: each tube's contents followed by zeros up to its length.
    Board GetNowLevelList() const;
    bool CheckRestoreGame(int levelIndex, bool isFirstOpen, bool isRestart,
                          const std::optional<GameProcData>& procData) const;
    bool IsRestoreData(int levelIndex, const std::optional<GameProcData>& data) const;

    // --- the tubes ---
    void AddTubeToList(TubeObj* tube);
    void SortTubeList();
    const std::vector<TubeObj*>& GetTubeList() const { return _tubeList; }
    int GetBallCount(int colorType) const { return _dicBallInfo.Get(colorType); }
    const BoardCounts& BallCounts() const { return _dicBallInfo; }
    void RefreshTube();

    // --- selection and pours ---
    void TubeClick(TubeObj& tube);
    void SelectTube(TubeObj& tube);
    void UnselectTube(bool anim, bool pulling);
    bool CanMove(TubeObj& outTube, TubeObj& inTube);
    void WaterOut(TubeObj& tube, int count, bool fromUndo, std::function<void()> callBack);
    void WaterIn(TubeObj& tube, int waterType, int inCount, bool fromUndo);
    void PullAnim(TubeObj& outTube, TubeObj& inTube, int startCell, int outCount,
                  std::function<void()> onFinish);
    void ChangeLevelData(TubeObj& fromTube, TubeObj& toTube, int outcount, bool fromUndo);
    void ForceEndPullAnim(int tubeIndex);
    bool IsLeftTilt(int tubeIndex) const;
    // Fill and drain time of a pour of that many layers.
    float PourTime(int layers) const;

    // --- tutorial aids (first levels) ---
    void SetTutorialObj(TutorialHand* tutorial);
    TutorialHand* TutorialObj() const;
    void SetFirstLevelTutorialState(int state);
    void RefreshMoveabelMarkState();
    void OnRecycleMoveableMark();
    const std::vector<Node*>& MoveableMarks() const { return _moveableMarkList; }

    // --- completion ---
    bool CheckForGameComplete(bool autoSolve, float delaytime);
    void DoWin(float delayTime);
    // After the level complete screen: the daily first-victory gift when it is offered, the rate
    // dialog when it is due, then the next level.
    void CheckPop();
    // Today's first-victory gift is offered after a win: from the second launch day on, after ten
    // completed levels, once per calendar day, and only while a rewarded video is ready.
    static bool DailyFirstVictoryOffered();
    // The rate dialog is due: never offered, enough levels completed, a day since the first launch.
    static bool RateUsDue();

    // --- hints: the extra tube and solution replays ---
    static constexpr int kShortSolutionSteps = 8;       // the "ten-step" solution shows eight moves
    static constexpr float kViewStepStartDelay = 1.0f;  // from the restart to the first move
    static constexpr float kViewStepSettle = 0.9f;      // after each pour's own time
    static constexpr int kSolveTryCount = 500;
    // The controller's part of the extra tube, once the screen has added its record and view:
    // running turn-overs stop where they are, the level counts as started, the win remembers it.
    void AddExtraTube();
    // A solution replay: restarts the level, solves it and plays the first eight moves (handing
    // the board back after them) or every move (the level restarts after the last).
    void StartViewStep(const GEvent_Game_View_Step& gEvent);
    // Ends an all-step replay before its next move.
    void StopViewingStep();
    // Plays the moves one by one over frames, each as a tap would pour it, and waits for each
    // pour to settle before checking the board. One replay runs at a time.
    void AutoSoveMove(SolveMoves stepList, bool is_all, std::function<void()> callBack);
    // Developer: solves the board as it stands by replay; a solved board wins.
    void CheatAutoSolve();
    bool IsStopViewStep() const { return _isStopViewStep; }
    bool IsAllStep() const { return _isAllStep; }
    bool IsCheatAutoSolving() const { return _isCheatAutoSolving; }
    bool IsReplaying() const { return _replay.IsRunning(); }

    // --- undo and saving ---
    void SaveUndoState(const TubeData& fromTube, const TubeData& toTube);
    void Undo();
    void SaveGameProcData();
    void RestoreCheckTubeComplete();
    UndoState* LatestUndoEntry() { return _undoList.empty() ? nullptr : &_undoList.back(); }
    const std::vector<UndoState>& Undolist() const { return _undoList; }

    // --- pour sounds ---
    AudioSource* TakePourSource();
    void ReturnPourSource(AudioSource* source);

    // --- state ---
    const GameLevelDataPtr& GetGameLevelData() const { return gameLevelData; }
    const Board& BaseLevelList() const { return _baseLevelList; }
    const std::vector<int>& OperationLockList() const { return _operationLockList; }
    const std::vector<int>& PullingInTubeList() const { return _pullingInTubeList; }
    TubeObj* NowSelectTube() const { return _nowSelectTube; }
    const std::vector<Color>& ColorList() const { return _settings.palette.Colors(); }
    Color ColorOf(int colorIndex) const;
    const DumpWaterScriptable& WaterScriptable() const { return _waterScriptable; }
    const GameManagerSettings& Settings() const { return _settings; }
    float StartMoveTubeTime() const { return _startMoveTubeTime; }
    float EndMoveTubeTime() const { return _endMoveTubeTime; }
    float PullTime() const { return _pullTime; }
    GameScreen* GamePanel() const;

    bool IsEnterGamed() const { return _isEnterGamed; }
    void SetIsEnterGamed(bool value) { _isEnterGamed = value; }
    bool IsHaveReversalTurn() const { return false; }
    bool IsHaveKeyLock() const { return false; }
    bool IsHaveRestricted() const { return false; }
    bool IsGameStarted() const { return _isGameStarted; }
    void SetIsGameStarted(bool value) { _isGameStarted = value; }
    bool IsGameComplete() const { return _isGameComplete; }
    const std::optional<GameProcData>& ProcData() const { return _procData; }
    bool GameDataIsFromStore() const { return _gameDataIsFromStore; }
    int BallMoveCount() const { return _ballMoveCount; }
    bool ReversalMode() const { return _reversalMode; }
    void SetReversalMode(bool value) { _reversalMode = value; }
    bool operable() const { return _operable; }
    void SetOperable(bool value) { _operable = value; }
    bool IsFastModeUsed() const { return _isFastModeUsed; }
    bool IsViewingStep() const { return _isViewingStep; }
    float LastPullCount() const { return _lastPullCount; }

protected:
    void AwakeSingleton() override;
    void DestroySingleton() override;

private:
    void ApplySettings();
    void FindGamePanel();
    void StopBoardAnimations();
    // The tube at a board index; null outside the board.
    TubeObj* TubeAt(int index) const;
    void ReturnMoveableMark(Node* mark);
    Node* TakeMoveableMark();
    static std::string ListText(const Board& board);
    // Stops a running replay (a restart or a new level takes the board from under it).
    void StopReplay();
    void SendViewStepComplete(bool viewAll);

    // Configured values.
    GameManagerSettings _settings = GameManagerSettings::Configured();

    // Level in play.
    GameLevelDataPtr gameLevelData;
    BoardCounts _dicBallInfo;
    Board _baseLevelList;
    std::vector<TubeObj*> _tubeList;
    std::vector<UndoState> _undoList;
    std::vector<int> _operationLockList;
    std::vector<int> _pullingInTubeList;
    std::vector<Node*> _moveableMarkList;
    TubeObj* _nowSelectTube = nullptr;
    TutorialHand* _tutorialObj = nullptr;
    NodeHandle _tutorialNode;
    bool _isViewingStep = false;
    bool _isStopViewStep = false;
    bool _isAllStep = false;
    bool _isCheatAutoSolving = false;
    // The end of the running solution view has been announced; it is announced once.
    bool _viewStepEndSent = false;
    bool _hintsRegistered = false;
    NodeHandle _moveableMarkPool;  // made on the tutorial level
    std::vector<NodeHandle> _freeMoveableMarks;
    GameScreen* _gamePanel = nullptr;
    NodeHandle _gamePanelNode;
    float _lastPullCount = 1;
    int _maxUndoListCount = kMaxUndoListCount;
    float _startMoveTubeTime = 0.25f;
    float _endMoveTubeTime = 0.25f;
    float _pullTime = 1;
    std::vector<std::string> _water_sounds;
    DumpWaterScriptable _waterScriptable;
    std::vector<AudioSource*> _audioSourceSafeObjectPool;

    bool _isEnterGamed = false;
    bool _isGameStarted = false;
    bool _isGameComplete = false;
    std::optional<GameProcData> _procData;
    bool _gameDataIsFromStore = false;
    int _ballMoveCount = 0;
    bool _reversalMode = false;
    bool _operable = true;
    bool _isFastModeUsed = false;

    TimerScope _pourTimers;    // fill ends of running pours; dropped with the board
    TimerScope _timers;        // the win and its dialogs
    TimerScope _replayTimers;  // solution replays and their delayed steps
    ScheduleHandle _replay;
};

}  // namespace flasko
