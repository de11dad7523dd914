/*
 * Takes the game's analytic events and sends them to Adjust and Firebase, and takes Adjust's
 * answers back in. The LogEvent overloads lead to one method that tries Adjust first and then
 * Firebase, while the LogAdjustEvent ones stop after Adjust. An event reaches Adjust only if a
 * template table gives it a token. InitSDK wires the callbacks that store the advertising id and
 * send the attribution on, and outside product builds it also loads the list of known events that
 * logged names are ticked off against.
 */
#include "analytics/AnalyticManager.h"

#include <array>

#include "analytics/AnalyticConfig.h"
#include "analytics/AnalyticHandler.h"
#include "analytics/FirebaseManager.h"
#include "engine/BrioLog.h"
#include "engine/BuildSettings.h"
#include "profile/GameConfig.h"
#include "profile/MobleInfoManager.h"
#include "profile/StatusManager.h"
#include "profile/TemplateManager.h"

namespace flasko {

void AnalyticManager::InitSDK() {
    // Later calls do nothing; otherwise the listeners below would be added again and each answer
    // from Adjust handled twice.
    if (_initStarted) return;
    _initStarted = true;
    FirebaseManager::Instance().InitSDK();

    auto& handler = AnalyticHandler::Instance();
    // Both listeners are added before InitAdjust, because Adjust may answer as soon as it starts.
    handler.AdjustGetGoogleAdIdCallback.Add(
        [](const std::string& id) { AnalyticManager::Instance().OnGoogleAdId(id); });
    handler.AdjustAttributionChangedCallback.Add([](const AttributionMap& attribution) {
        AnalyticManager::Instance().OnAttributionChanged(attribution);
    });
    const bool product = BuildSettings::Product();
    handler.InitAdjust(AnalyticConfig::AdjustId(), product);

    // The dictionary stays unset in product builds, where AddInDic is not called. Elsewhere, an
    // event logged before this point is reported as not found.
    if (!product) _allAnalyticItemDic = GAnalyticKey::AllKeyDic();

    handler.InitFacebook();
}

void AnalyticManager::LogEvent(std::string_view eventName) {
    LogEventImpl(eventName, nullptr, false);
}

void AnalyticManager::LogEvent(std::string_view eventName, const AnalyticParams& eventDic,
                               bool adjustRevenue) {
    LogEventImpl(eventName, &eventDic, adjustRevenue);
}

void AnalyticManager::LogEvent(std::string_view eventName, std::string_view key, AnalyticValue value) {
    // Checked here as well as in LogEventImpl, so an empty name does not leave a log line.
    if (eventName.empty()) return;
    // The value must be turned into text here, before it is moved into the parameters below.
    BrioLog::Log(*this, "Log", "LogEvent:{0},key:{1},value:{2}", eventName, key, value.ToText());
    AnalyticParams dic;
    dic.Add(std::string(key), std::move(value));
    LogEventImpl(eventName, &dic, false);
}

void AnalyticManager::LogEvent(std::string_view eventName, std::string_view key1, AnalyticValue value1,
                               std::string_view key2, AnalyticValue value2) {
    AnalyticParams dic;
    dic.Add(std::string(key1), std::move(value1));
    dic.Add(std::string(key2), std::move(value2));
    LogEventImpl(eventName, &dic, false);
}

void AnalyticManager::LogAdjustEvent(std::string_view eventName) {
    LogAdjustEventImpl(eventName, nullptr, false);
}

void AnalyticManager::LogAdjustEvent(std::string_view eventName, const AnalyticParams& eventDic,
                                     bool adjustRevenue) {
    LogAdjustEventImpl(eventName, &eventDic, adjustRevenue);
}

void AnalyticManager::LogEventImpl(std::string_view eventName, const AnalyticParams* eventDic,
                                   bool adjustRevenue) {
    if (eventName.empty()) return;
    LogAdjustEventImpl(eventName, eventDic, adjustRevenue);
    // Firebase gets the event whether or not Adjust had a token for it; adjustRevenue affects only
    // the Adjust call.
    FirebaseManager::Instance().LogEvent(eventName, eventDic);
}

void AnalyticManager::LogAdjustEventImpl(std::string_view eventName, const AnalyticParams* eventDic,
                                         bool adjustRevenue) {
    if (eventName.empty()) return;
    BrioLog::Log(*this, "Log", "LogEvent:{0}", eventName);
    // Marked before the token lookup, so an event without a token still counts as logged.
    if (!BuildSettings::Product()) AddInDic(eventName);

    const auto& templates = TemplateManager::Instance();
    const std::string token =
        AdjustToken(eventName, templates.GetAnalyticTemplate(), templates.GetAdanalyticTemplate());
    if (token.empty()) return;  // most play events have no Adjust token

    auto& handler = AnalyticHandler::Instance();
    // The revenue form picks "value" and "currency" out of the parameters; the plain form sends
    // them like the other entries.
    if (adjustRevenue)
        handler.AdjustTrackRevenue(token, eventDic);
    else
        handler.LogAdjustEvent(token, eventDic);
    BrioLog::Log(*this, "Adjust", "LogEvent:{0} Word:{1}", eventName, token);
}

std::string AnalyticManager::AdjustToken(std::string_view eventName,
                                         const TemplateTable<AnalyticTemplate>& analytic,
                                         const TemplateTable<AdanalyticTemplate>& adAnalytic) {
    // The analytic table wins when both have the name. A row found here ends the search even if
    // its word is empty, and the caller then skips Adjust.
    if (const auto* row = analytic.Find(eventName)) return row->AndroidWord;
    if (const auto* row = adAnalytic.Find(eventName)) return row->AndroidWord;
    return {};
}

AnalyticParams AnalyticManager::LogEventWithLvMode() const {
    AnalyticParams dic;
    // Level indexes start at 0 but are reported from 1, so index 4 is sent as lv 5.
    dic.Add("lv", StatusManager::NowLevelIndex() + 1);
    dic.Add("mode", "classic");
    return dic;
}

void AnalyticManager::AnalyticWhenComplete() {
    const int highest = StatusManager::HighestLevelIndex();
    // Both indexes must still be equal when this is called: if the highest index has already moved
    // on while the current one has not, the clear is taken for a replay and nothing is sent.
    if (StatusManager::NowLevelIndex() != highest) return;  // a replay of a cleared level

    // The hook is optional, and without it fast mode counts as not used.
    const bool fastModeUsed = _hooks.IsFastModeUsed && _hooks.IsFastModeUsed();
    AnalyticParams dic = LogEventWithLvMode();
    dic.Add("undo_used", StatusManager::UndoUsedCount());
    dic.Add("addtube_used", StatusManager::AddTubeCount());
    dic.Add("view8step_used", StatusManager::View8step());
    dic.Add("viewallstep_used", StatusManager::Viewallstep());
    // Sent as 1 or 0, so it is a number like the counts around it.
    dic.Add("fastmode_used", fastModeUsed ? 1 : 0);
    dic.Add("plug_ID", StatusManager::CurrentPlugIndex());
    BrioLog::Log(*this, "", "fastmode_used : {0}", fastModeUsed);
    LogEvent(GAnalyticKey::level_clear, dic);

    const std::string_view milestone = MilestoneEvent(highest);
    // The milestone follows level_clear as a separate event without parameters.
    if (!milestone.empty()) LogEvent(milestone);
}

std::string_view AnalyticManager::MilestoneEvent(int highestLevelIndex) {
    // Milestones are the cleared levels 1 to 10, then each ten up to 100, then 150, 200, 500, 1000
    // and 2000. The array size is written out, so it has to change along with the rows.
    static constexpr std::array<std::pair<int, std::string_view>, 24> milestones{{
        {1, GAnalyticKey::level_complete_1},       {2, GAnalyticKey::level_complete_2},
        {3, GAnalyticKey::level_complete_3},       {4, GAnalyticKey::level_complete_4},
        {5, GAnalyticKey::level_complete_5},       {6, GAnalyticKey::level_complete_6},
        {7, GAnalyticKey::level_complete_7},       {8, GAnalyticKey::level_complete_8},
        {9, GAnalyticKey::level_complete_9},       {10, GAnalyticKey::level_complete_10},
        {20, GAnalyticKey::level_complete_20},     {30, GAnalyticKey::level_complete_30},
        {40, GAnalyticKey::level_complete_40},     {50, GAnalyticKey::level_complete_50},
        {60, GAnalyticKey::level_complete_60},     {70, GAnalyticKey::level_complete_70},
        {80, GAnalyticKey::level_complete_80},     {90, GAnalyticKey::level_complete_90},
        {100, GAnalyticKey::level_complete_100},   {150, GAnalyticKey::level_complete_150},
        {200, GAnalyticKey::level_complete_200},   {500, GAnalyticKey::level_complete_500},
        {1000, GAnalyticKey::level_complete_1000}, {2000, GAnalyticKey::level_complete_2000},
    }};
    // The table holds level numbers, not indexes: index 9 becomes 10 and gives level_complete_10,
    // while index 10 becomes 11, matches no row and gives an empty name.
    const int cleared = highestLevelIndex + 1;
    for (const auto& [level, name] : milestones)
        if (level == cleared) return name;
    return {};
}

void AnalyticManager::AddInDic(std::string_view eventName) {
    if (_allAnalyticItemDic) {
        if (auto it = _allAnalyticItemDic->find(eventName); it != _allAnalyticItemDic->end()) {
            it->second.Logged = true;
            return;
        }
    }
    // Reached both when the name is unknown and when the dictionary has not been loaded; the event
    // itself is still sent on by the caller.
    BrioLog::Log(*this, "Log", "Cannot find event name:{0}", eventName);
}

void AnalyticManager::OnGoogleAdId(const std::string& id) {
    MobleInfoManager::Instance().SetGoogleAdId(id);
}

void AnalyticManager::OnAttributionChanged(const AttributionMap& attribution) {
    // The package id, the UUID and the sending hook are read when the attribution arrives, not
    // when InitSDK runs, so values set in between are used.
    AttributionReport::Send(attribution, GameConfig::Settings().PackageId,
                            MobleInfoManager::Instance().UUID(), _hooks.SendAttribution);
}

}  // namespace flasko
