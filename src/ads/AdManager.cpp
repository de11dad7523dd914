#include "ads/AdManager.h"

#include <nlohmann/json.hpp>

#include "control/GameEvents.h"
#include "engine/BrioLog.h"
#include "engine/EventBus.h"
#include "engine/JsonInput.h"
#include "engine/MainThreadQueue.h"
#include "engine/Scheduler.h"
#include "profile/BrioManager.h"
#include "profile/StatusManager.h"

namespace flasko {

AdManager::~AdManager() {
    if (Scheduler::HasInstance()) Scheduler::Instance().StopOwner(this);
    if (!_listening) return;
    BrioManager::IdfaTrackStateCallBack.Remove(_trackStateId);
    BrioManager::GoogleOpenAdDismissCallBack.Remove(_openAdDismissId);
    BrioManager::GoogleOpenAdShowCallBack.Remove(_openAdShowId);
}

void AdManager::InitSDK() {
    if (!_listening) {
        _listening = true;
        _trackStateId =
            BrioManager::IdfaTrackStateCallBack.Add([this](const std::string& s) { OnIdfaTrackState(s); });
        _openAdDismissId = BrioManager::GoogleOpenAdDismissCallBack.Add([this](const std::string&) {
            _addShow = false;
            ShowBanner();
        });
        _openAdShowId =
            BrioManager::GoogleOpenAdShowCallBack.Add([this](const std::string&) { _addShow = true; });
    }
    if (!_isSDKInited) InitZySDK();
}

void AdManager::InitZySDK() {
    const int delayTime = StatusManager::ADSDK_DELAY_TIME();
    BrioLog::Log(*this, "", "ZyAdSdk --- delayTime == {0}", delayTime);
    // There is no ad SDK to start in this build, so no start is scheduled.
}

void AdManager::LoadAllAds() {
    BrioLog::Log(*this, "", "ZyAdSdk --- InitSDK --- LoadAllAds");
    if (!BannerLoaded()) LoadBanner();
    Scheduler& scheduler = Scheduler::Instance();
    scheduler.Delay(
        1,
        [this, &scheduler] {
            if (!RewardedVideoLoaded()) LoadRewardVideo();
            scheduler.Delay(
                1,
                [this] {
                    if (!InterstitialLoaded()) LoadInterstitial();
                },
                this);
        },
        this);
}

// No banner is ever loaded: showing leaves the screen as it is, hiding has nothing to hide.
void AdManager::RequestBanner() {}
void AdManager::LoadBanner() {}
void AdManager::ShowBanner() {}
void AdManager::HideBanner() {}
bool AdManager::BannerLoaded() const {
    return false;
}

void AdManager::RequestMrec() {}
void AdManager::LoadMrec() {}
void AdManager::ShowMrec() {
    // Only a loaded MREC goes on screen, and none is ever loaded.
    if (StatusManager::HighestLevelIndex() > 2 && MrecLoaded()) _mrecShowing = true;
}
void AdManager::HideMrec() {
    _mrecShowing = false;
}
bool AdManager::MrecLoaded() const {
    return false;
}

void AdManager::ShowInterstitial(InterstitialType /*type*/) {}
void AdManager::LoadInterstitial() {}
bool AdManager::InterstitialLoaded() const {
    return false;
}

void AdManager::ShowRewardVideo(RewardedVideoType type, std::function<void(bool)> onReward) {
    _rewardedVideoType = type;
    if (!onReward) return;
    // Refused: there is no video. Answered from the queue so the caller never sees its own
    // callback run inside the call.
    MainThreadQueue::Instance().Post([onReward = std::move(onReward)] { onReward(false); });
}
void AdManager::LoadRewardVideo() {}
bool AdManager::RewardedVideoLoaded() const {
    return false;
}

void AdManager::SetHasUserConsent(bool /*consent*/) {}
bool AdManager::IsSubjectToGdpr() const {
    return false;
}
bool AdManager::ShouldShowConsentDialog(bool /*force*/) {
    return false;
}
void AdManager::ShowMediationDebugger() {}

void AdManager::openAdRequest() {
    BrioManager::Instance().openAdRequest();
}
void AdManager::openAdShow() {
    BrioManager::Instance().openAdShow();
}
bool AdManager::openAdIsReady() {
    return BrioManager::Instance().openAdIsReady();
}

std::string AdManager::GetAdAdjustToken(const TemplateTable<AdanalyticTemplate>& table,
                                        std::string_view eventName) {
    const AdanalyticTemplate* row = table.Find(eventName);
    return row ? row->AndroidWord : std::string();
}

void AdManager::OnIdfaTrackState(const std::string& state) {
    const auto answer = ParseJsonInput(state);
    if (answer.is_array() && answer.size() == 1) {
        const auto& value = answer[0];
        if (value.is_boolean()) {
            BrioLog::Log(*this, "IDFA", "Tracking {0}", value.get<bool>() ? "authorised" : "denied");
            EventBus::Send<GEvent_IDFA_End>();
            return;
        }
        if (value.is_string()) {
            const auto text = value.get<std::string>();
            if (text == "show" || text == "step1" || text == "step2") {
                BrioLog::Log(*this, "IDFA", "Tracking prompt {0}", text);
                return;
            }
        }
    }
    BrioLog::Log(*this, "IDFA", "Unexpected tracking state {0}", state);
}

}  // namespace flasko
