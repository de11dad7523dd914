#pragma once
// Skins of tubes, backgrounds and plugs: keeps the stored unlock lists in shape, knows which plug
// unlocks at which level, and hands out the sprites the board draws through the current one of
// a pair of loaders, swapped whenever the look may have changed. The board draws a fixed look
// (tube set 1, background 2, the plug of order 9) whatever is selected, unless the configuration
// shows every entry (GameConfigSettings::ShowAllEntries): then it draws the selected skins.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/BrioSingleton.h"
#include "engine/Scheduler.h"
#include "engine/SpriteLoader.h"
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
    // Makes the other loader of the pair current, tells the board the look may have changed
    // (GEvent_Game_Theme_Changed, the board reloads through the new loader), recycles the
    // previous loader; 3 s later the sprites no longer drawn are released.
    void RefreshSprite();

    // Sprites of the board, loaded through the current loader: glass and mask by tube length
    // (3, 4, anything else), background. A stored selection outside the skins draws the fixed look.
    std::string GetCurrentTubeByLength(int length) const;
    std::string GetCurrentTubeMaskByLength(int length) const;
    std::string GetCurrentBgSprite() const;
    // The plug of order index 8 whatever index is given (with every entry shown, the plug of
    // that order index); empty (and isOutside false) without one.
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
    ~ThemeManager();  // a release still waiting never runs

    // The loader pair: the slot of the current loader (-1 before the first refresh), of the one
    // before it, and a slot's loader (null while empty).
    int CurrentLoaderIndex() const { return _curLoaderIndex; }
    int PreviousLoaderIndex() const { return _preLoaderIndex; }
    const SpriteLoader* LoaderAt(int slot) const { return _loaders.at(static_cast<size_t>(slot)).get(); }

    // The tube set, background and plug the board draws now.
    int BoardTubeSet() const;
    int BoardBackground() const;
    int BoardPlugOrderIndex(int selected) const;

private:
    friend class BrioSingleton<ThemeManager>;
    ThemeManager();
    void IndexPlugs();
    std::string Load(const std::string& name) const;

    std::map<int, PlugTemplate> _plugByOrder;  // order - 1
    std::map<int, PlugTemplate> _plugByLevel;  // unlockLevel - 1
    // Loading a sprite only records it in the current loader, so the getters stay const.
    mutable std::array<std::unique_ptr<SpriteLoader>, 2> _loaders;
    int _curLoaderIndex = -1;
    int _preLoaderIndex = -1;
    std::function<void()> _release;
};

}  // namespace flasko
