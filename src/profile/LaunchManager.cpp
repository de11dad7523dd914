/*
 * Keeps the launch counters and version records in StatusManager, and decides what the ads do when
 * the app returns to the foreground. AwakeSingleton hooks the engine's pause signal, and Init does
 * the bookkeeping once the manager exists. Pause signals pass through OnApplicationPause, which
 * drops them until booting is done and the player has entered the game. OnPause notes the time
 * that OnResume later measures the absence against.
 */
#include "profile/LaunchManager.h"

#include "ads/AdManager.h"
#include "analytics/AnalyticManager.h"
#include "analytics/GAnalyticKey.h"
#include "control/GameManager.h"
#include "engine/App.h"
#include "engine/BrioLog.h"
#include "engine/EventBus.h"
#include "engine/PanelManager.h"
#include "engine/WallClock.h"
#include "profile/GStaticDefine.h"
#include "profile/StatusManager.h"

namespace flasko {

namespace {
constexpr int64_t kDayMilliseconds = 86'400'000;
}  // namespace

// An unsigned 32-bit count of seconds lasts until the year 2106.
uint32_t LaunchManager::UnixTime() { return static_cast<uint32_t>(WallClock::UnixSeconds()); }

const char* LaunchManager::AppVersion() { return FLASKO_VERSION; }
const char* LaunchManager::ProductName() { return FLASKO_PRODUCT_NAME; }

void LaunchManager::AwakeSingleton() {
    // The callback captures this, so DestroySingleton has to remove it before the object goes
    // away.
    _pauseListener = App::Instance().AddPauseListener([this](bool paused) { OnApplicationPause(paused); });
}

void LaunchManager::DestroySingleton() {
    App::Instance().RemovePauseListener(_pauseListener);
    if (_fetchRegistered) EventBus::UnRegister(this, &LaunchManager::OnFetchSuccess);
    _fetchRegistered = false;
}

void LaunchManager::Init() {
    // The flag keeps a second Init from subscribing twice, and tells DestroySingleton whether
    // there is anything to undo.
    if (!_fetchRegistered) {
        EventBus::Register(this, &LaunchManager::OnFetchSuccess);
        _fetchRegistered = true;
    }
    // InitDate goes first because it raises the launch count, by which InitVersionInfo recognises
    // a first launch.
    InitDate();
    InitVersionInfo();
}

void LaunchManager::OnFetchSuccess(const GEvent_Firebase_FetchSuccess&) {
    BrioLog::Log(*this, "", "ZyAdSdk --- RefreshRemoteConfig");
}

void LaunchManager::InitDate() {
    const int launchTime = StatusManager::LaunchTime() + 1;
    StatusManager::SetLaunchTime(launchTime);
    auto& analytics = AnalyticManager::Instance();
    if (launchTime == 1) analytics.LogEvent(GAnalyticKey::first_install);
    analytics.LogEvent(GAnalyticKey::app_startup);
    BrioLog::Log(*this, "", "Launch time:{0}", launchTime);

    const DateTime now = WallClock::Now();
    // A new day means 24 hours since the last counted one, not a new calendar date. After a count
    // on Monday at 20:00, a launch on Tuesday at 10:00 adds nothing, but one at 21:00 does. The
    // stored date moves only when a day is counted, so frequent launches cannot keep pushing it
    // back.
    if (MillisecondsBetween(StatusManager::LaunchDate(), now) >= kDayMilliseconds) {
        StatusManager::SetLaunchDay(StatusManager::LaunchDay() + 1);
        StatusManager::SetLaunchDate(now);
        BrioLog::Log(*this, "", "New Day");
    } else {
        BrioLog::Log(*this, "", "Old Day");
    }
}

void LaunchManager::InitVersionInfo() {
    const std::string version = AppVersion();
    if (StatusManager::LaunchTime() == 1) {
        StatusManager::SetInstallVersion(version);
    } else if (StatusManager::CurrentVersion() != version) {
        // Must happen before SetCurrentVersion below overwrites the version that ran last time.
        StatusManager::SetUpdateFromVersion(StatusManager::CurrentVersion());
    }
    // Zero means not recorded yet, so the first time found is kept through later launches.
    if (StatusManager::FirstLaunchTime() == 0) StatusManager::SetFirstLaunchTime(WallClock::UnixSeconds());
    StatusManager::SetCurrentVersion(version);
}

bool LaunchManager::AskDailyFirstVictory() const {
    // Unlike the launch day, this goes by calendar date: a gift taken at 23:59 is due again a
    // minute later.
    return !WallClock::Now().IsSameDay(StatusManager::GetFirstVictory());
}

void LaunchManager::CollectDailyFirstVictory() { StatusManager::SetGetFirstVictory(WallClock::Now()); }

void LaunchManager::OnApplicationPause(bool pause) {
    if (!_isInited) return;
    GameManager* game = GameManager::Instance();
    if (!game || !game->IsEnterGamed()) return;
    if (pause) {
        OnPause();
    } else {
        OnResume();
    }
}

// Uses GameManager without a null test because OnApplicationPause has already made one.
void LaunchManager::OnPause() {
    _quitTime = UnixTime();
    AdManager::Instance().HideBanner();
    GameManager::Instance()->SaveGameProcData();
}

void LaunchManager::OnResume() {
    AdManager& ads = AdManager::Instance();
    if (!ads.AddShow() && !ads.MrecShowing() && !ConsentDialogOpen()) {
        const uint32_t now = UnixTime();
        // The first comparison guards the unsigned subtraction: with a clock set back, now -
        // _quitTime would wrap to a huge value and pass as a long absence. Three seconds away is
        // not enough, four is.
        const bool awayLongEnough = now > _quitTime && now - _quitTime > OpenAdAfterSeconds;
        if (awayLongEnough && !GStaticDefine::LeaveAppByUser()) {
            if (ads.openAdIsReady()) {
                ads.openAdShow();
            } else {
                // With no ad loaded the banner returns at once, and the request prepares one for a
                // later resume.
                ads.ShowBanner();
                ads.openAdRequest();
            }
            // The flag covers a single absence, so each path through OnResume clears it after the
            // test above has read it.
            GStaticDefine::SetLeaveAppByUser(false);
            return;
        }
    }
    if (!ads.MrecShowing()) ads.ShowBanner();
    GStaticDefine::SetLeaveAppByUser(false);
}

bool LaunchManager::ConsentDialogOpen() {
    const PanelManager& panels = PanelManager::Instance();
    return panels.IsOpen("PanelPopGDPR") || panels.IsOpen("PanelPopPrivacy") || panels.IsOpen("PanelPopPersonalize");
}

}  // namespace flasko
