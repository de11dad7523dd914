#pragma once
// Once-per-launch bookkeeping (launch count and days, versions, the daily first-victory clock)
// and what happens when the app goes to the background and comes back. Lives for the process
// on the start scene's persistent object.
//
// The back key needs nothing here: the engine hands each press to the top panel once.
#include <cstdint>

#include "control/GameEvents.h"
#include "engine/BrioMonoSingleton.h"
#include "engine/Listeners.h"

namespace flasko {

class LaunchManager : public Clonable<LaunchManager, BrioMonoSingleton<LaunchManager>> {
public:
    // Back for at least this long (seconds, more than) before an open-app ad may show.
    static constexpr uint32_t OpenAdAfterSeconds = 3;

    // Boot step: the remote-config subscription, then the launch and version bookkeeping.
    void Init();

    // Today's first-victory gift is still to be taken (once per local calendar day).
    bool AskDailyFirstVictory() const;
    void CollectDailyFirstVictory();

    // The boot sequence has finished; pause and resume are ignored before.
    bool IsInited() const { return _isInited; }
    void SetIsInited(bool inited) { _isInited = inited; }
    // The ad SDK's own consent dialog is on screen.
    bool IsGdprShowing() const { return _isGdprShowing; }
    void SetIsGdprShowing(bool showing) { _isGdprShowing = showing; }

    // Unix time (s) at which the app last went to the background.
    uint32_t QuitTime() const { return _quitTime; }
    // The engine's pause (true) and resume (false).
    void OnApplicationPause(bool pause);

    // Seconds since 1970-01-01 00:00 UTC.
    static uint32_t UnixTime();
    // The version string of this build.
    static const char* AppVersion();
    // The game's name as the player sees it.
    static const char* ProductName();

protected:
    void AwakeSingleton() override;
    void DestroySingleton() override;

private:
    void InitDate();
    void InitVersionInfo();
    void OnFetchSuccess(const GEvent_Firebase_FetchSuccess&);
    void OnPause();
    void OnResume();
    static bool ConsentDialogOpen();

    uint32_t _quitTime = 0;
    bool _isInited = false;
    bool _isGdprShowing = false;
    bool _fetchRegistered = false;
    ListenerId _pauseListener = 0;
};

}  // namespace flasko
