#pragma once
// Skins of tubes, backgrounds and plugs: keeps the stored unlock lists in shape, knows which plug
// unlocks at which level, and names the sprites the board draws. The board draws a fixed look
// (tube set 1, background 2, the plug of order 9) whatever is selected; the lists and selections
// are kept for the theme screen and cloud sync.
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/BrioSingleton.h"
#include "engine/Scheduler.h"
#include "profile/Templates.h"

namespace flasko {

class ThemeManager : public BrioSingleton<ThemeManager> {
public:
    // Skin kinds of the theme screen.
    enum class Type { Tube = 0, Bg = 1, Plug = 2, All = 3, Coin = 4 };

    // Normalises the stored unlock lists (tubes to 15, backgrounds to 24, plugs to 13 plus every
    // plug whose level has been passed) and stores them back, indexes the plug table, then
    // RefreshSprite(). Throws PackagedDataError when two plugs share an order or a level.
    void Init();
    // Tells the board the look may have changed (GEvent_Game_Theme_Changed); 3 s later the
    // sprites no longer drawn are released.
    void RefreshSprite();

    // Sprite names of the board: glass and mask by tube length (3, 4, anything else), background.
    std::string GetCurrentTubeByLength(int length) const;
    std::string GetCurrentTubeMaskByLength(int length) const;
    std::string GetCurrentBgSprite() const;
    // The plug of order index 8 whatever index is given; empty (and isOutside false) without one.
    std::string GetPlugSprite(int plugThemeOrderIndex, bool& isOutside) const;
    // The unlock level of the plug with that order index, or 0.
    int GetPlugUnlockLevel(int index) const;
    // Whether a plug unlocks on reaching that level (level select marks it).
    bool IsHasPlugRewardByLevelIndex(int levelIndex) const;
    void AnalyticAllThemeGet(Type type) const { (void)type; }

    // Resizing an unlock list: entries kept, new ones true only at `initial`, extra ones dropped.
    static std::vector<bool> ResizeUnlockList(std::vector<bool> list, int count,
                                              std::span<const int> initial);
    // The plug list resized to 13, then every plug whose level key (unlockLevel - 1) is below
    // `highestLevelIndex` unlocked; nothing is ever locked again.
    std::vector<bool> NormalisePlugList(std::vector<bool> list, int highestLevelIndex) const;

    // What releasing unused sprites means; by default the app's render device drops the textures
    // it has not drawn since its previous release. Tests and other backends replace it.
    static constexpr float ReleaseDelay = 3;
    void SetReleaseHook(std::function<void()> hook) { _release = std::move(hook); }

private:
    friend class BrioSingleton<ThemeManager>;
    ThemeManager();
    void IndexPlugs();

    std::map<int, PlugTemplate> _plugByOrder;  // order - 1
    std::map<int, PlugTemplate> _plugByLevel;  // unlockLevel - 1
    std::function<void()> _release;
    ScheduleHandle _pendingRelease;
};

}  // namespace flasko
