#pragma once
// `flasko --autoplay N`: a bot that plays N levels the way a player would. It reads the board,
// asks the solver for the moves, and taps the tubes through the engine's input (the same hit
// test as a finger), waiting until the tubes of each move are free; after each win it waits for
// the level complete screen's coins and taps its next button, and closes the daily gift and the
// rate dialog when they come. It never pours, wins or moves on
// through the controller itself. One line per won level goes to stdout and a summary at the end
// (levels, complete screens, the coin balance); a board that gets stuck ends the run with an error.
// Ads are tapped as a player would: an interstitial is closed through its close button once it
// has one; when a board has no solution the bot takes the extra tube, by watching its rewarded
// video to the end (or for coins when no video is ready) and closing the video after the reward.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control/GameEvents.h"
#include "core/Records.h"
#include "engine/App.h"

namespace flasko {

class AutoPlayer {
public:
    // No move lands for this long (game seconds): the board is stuck.
    static constexpr float StuckAfterSeconds = 30;
    // Taps in a row that change nothing before the bot gives up on a board.
    static constexpr int MaxFutileTaps = 12;
    // The name of a house ad's close button (the ad plugin's views share it).
    static constexpr std::string_view AdCloseButton = "BtnAdClose";

    explicit AutoPlayer(int levels);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    void Attach(App& app);
    // Called once: true after N levels, false when a board got stuck.
    void SetOnFinished(std::function<void(bool ok)> fn) { _onFinished = std::move(fn); }

    bool Failed() const { return _failed; }
    const std::string& Error() const { return _error; }
    int LevelsPlayed() const { return _levelsPlayed; }
    int CompleteScreensPassed() const { return _completeScreens; }

private:
    enum class Phase {
        WaitBoard,
        Choose,
        WaitLift,
        WaitPour,
        WaitComplete,
        WaitNextLevel,
        ChooseExtraTube,
        WaitExtraTube,
        Done
    };

    void Tick(const FrameTime& t);
    bool BoardPlayable() const;
    bool TubesFree(int from, int to) const;
    bool Tap(int tubeIndex);
    void Plan();
    void OnStartGame(const GEvent_Start_Game& e);
    void LevelWon();
    bool TapNext();
    // The dialogs the chain after a win may offer, declined through their close buttons: the
    // daily gift (as a player skipping the video) and the rate dialog.
    bool TapDialogClose();
    // A full-screen ad is up: closes it when it can be closed (a rewarded video the bot asked for
    // only after its reward). True while one is up.
    bool HandleFullScreenAd();
    // The board has no solution: the extra tube, through its dialog.
    void StartExtraTube();
    void ChooseExtraTube();
    void Fail(const std::string& why);
    void Finish(bool ok);
    static Board CurrentBoard();

    int _levels;
    int _levelsPlayed = 0;
    int _completeScreens = 0;
    App* _app = nullptr;
    ListenerId _hook = 0;
    Phase _phase = Phase::WaitBoard;
    std::vector<std::vector<int>> _steps;
    size_t _stepIndex = 0;
    int _waitFrames = 0;
    int _futileTaps = 0;
    int _movesBefore = 0;
    int _levelIndex = -1;
    bool _extraTubeTried = false;  // on this level
    size_t _tubesBefore = 0;
    bool _watchingVideo = false;
    bool _rewardArrived = false;
    uint64_t _rewardListener = 0;
    float _sinceProgress = 0;
    double _levelGameSeconds = 0;
    std::chrono::steady_clock::time_point _levelWallStart;
    bool _failed = false;
    bool _finished = false;
    std::string _error;
    std::function<void(bool)> _onFinished;
};

}  // namespace flasko
