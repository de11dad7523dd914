#pragma once
// The game's one analytics facade. Every event goes out under a catalogue name (GAnalyticKey)
// to Adjust, when the configuration tables give the name a token, and to Firebase. An empty
// event name is allowed everywhere and reports nothing.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "analytics/AnalyticParams.h"
#include "analytics/AttributionReport.h"
#include "analytics/GAnalyticKey.h"
#include "engine/BrioSingleton.h"
#include "profile/TemplateTable.h"
#include "profile/Templates.h"

namespace flasko {

// What the facade needs from parts of the game that are wired in later; each may be left unset
// (fast mode then counts as unused, and the attribution report as not sent).
struct AnalyticHooks {
    std::function<bool()> IsFastModeUsed{};  // the controller's flag: fast mode was used in this level
    FormPostSender SendAttribution{};        // the HTTP layer's form POST
};

class AnalyticManager : public BrioSingleton<AnalyticManager> {
public:
    void SetHooks(AnalyticHooks hooks) { _hooks = std::move(hooks); }
    const AnalyticHooks& Hooks() const { return _hooks; }

    // Starts Firebase, Adjust (with the analytics SDK) and Facebook, and outside production
    // builds the catalogue check. Once; later calls do nothing.
    void InitSDK();

    // Adjust first, then Firebase.
    void LogEvent(std::string_view eventName);
    void LogEvent(std::string_view eventName, const AnalyticParams& eventDic, bool adjustRevenue = false);
    void LogEvent(std::string_view eventName, std::string_view key, AnalyticValue value);
    void LogEvent(std::string_view eventName, std::string_view key1, AnalyticValue value1,
                  std::string_view key2, AnalyticValue value2);
    // The Adjust side only.
    void LogAdjustEvent(std::string_view eventName);
    void LogAdjustEvent(std::string_view eventName, const AnalyticParams& eventDic,
                        bool adjustRevenue = false);

    // {"lv": current level index + 1, "mode": "classic"}; callers add their keys.
    AnalyticParams LogEventWithLvMode() const;
    // The first clear of the frontier level: "level_clear" with the play counters, then the
    // milestone event when there is one. Call before the level counters advance.
    void AnalyticWhenComplete();

    // Marks a catalogue name as sent; a name outside the catalogue is logged.
    void AddInDic(std::string_view eventName);
    // The catalogue check: filled only outside production, null in production.
    const GAnalyticKey::AnalyticKeyDic* AllAnalyticItemDic() const {
        return _allAnalyticItemDic ? &*_allAnalyticItemDic : nullptr;
    }

    // The Adjust token of an event: the analytics table's row, else the ad-analytics table's;
    // empty when neither has a row or the row's token is empty.
    static std::string AdjustToken(std::string_view eventName,
                                   const TemplateTable<AnalyticTemplate>& analytic,
                                   const TemplateTable<AdanalyticTemplate>& adAnalytic);
    // The milestone event for clearing level index `highestLevelIndex` for the first time, or empty.
    static std::string_view MilestoneEvent(int highestLevelIndex);

private:
    friend class BrioSingleton<AnalyticManager>;
    AnalyticManager() = default;

    void LogEventImpl(std::string_view eventName, const AnalyticParams* eventDic, bool adjustRevenue);
    void LogAdjustEventImpl(std::string_view eventName, const AnalyticParams* eventDic, bool adjustRevenue);
    void OnGoogleAdId(const std::string& id);
    void OnAttributionChanged(const AttributionMap& attribution);

    AnalyticHooks _hooks;
    bool _initStarted = false;
    std::optional<GAnalyticKey::AnalyticKeyDic> _allAnalyticItemDic;
};

}  // namespace flasko
