/*
 * Maintains the stored unlock lists, indexes the plug table under two zero-based keys, and turns
 * skin numbers into sprite names that go through the current loader. Init() has to run before the
 * plug lookups, because both plug maps are empty until IndexPlugs() fills them. RefreshSprite()
 * alternates between two loader slots, and the sprite getters read whichever slot is current. The
 * delayed release is queued on the shared scheduler with this object as owner, which lets a later
 * refresh or the destructor cancel it.
 */
#include "profile/ThemeManager.h"

#include <algorithm>

#include "control/GameEvents.h"
#include "core/PackagedDataError.h"
#include "engine/App.h"
#include "engine/EventBus.h"
#include "engine/TextFormat.h"
#include "profile/GameConfig.h"
#include "profile/StatusManager.h"
#include "profile/TemplateManager.h"
#include "view/SpriteNames.h"

namespace flasko {

namespace {

// The result is still a pattern, into which the callers put the tube set with Format(). A length
// other than 3 or 4 gets the five-cell pattern.
std::string TubePattern(int length, bool mask) {
    if (length == 4) return std::string(mask ? SpriteNames::TubeMask : SpriteNames::Tube);
    if (length == 3) return std::string(mask ? SpriteNames::TubeMaskThree : SpriteNames::TubeThree);
    return std::string(mask ? SpriteNames::TubeMaskFive : SpriteNames::TubeFive);
}

}  // namespace

ThemeManager::ThemeManager()
    : _release([] {
          // The device is looked up when the hook runs, not when it is made, so the manager can be
          // built before a device exists.
          if (RenderDevice* device = App::Instance().Device()) device->ReleaseUnused();
      }) {}

ThemeManager::~ThemeManager() {
    // The waiting callback captures this object, so it must not outlive it. The scheduler is asked
    // for only if it still exists.
    if (Scheduler::HasInstance()) Scheduler::Instance().StopOwner(this);
}

void ThemeManager::Init() {
    StatusManager::SetUnlockTubeList(ResizeUnlockList(
        StatusManager::UnlockTubeList(), GameConfig::TubeThemeCount, GameConfig::TubeInitialUnlockIndex));
    StatusManager::SetUnlockBgList(ResizeUnlockList(StatusManager::UnlockBgList(), GameConfig::BgThemeCount,
                                                    GameConfig::BgInitialUnlockIndex));
    // Has to come before NormalisePlugList(), which walks _plugByOrder: with an empty map no plug
    // would be unlocked by level.
    IndexPlugs();
    StatusManager::SetUnlockPlugList(
        NormalisePlugList(StatusManager::UnlockPlugList(), StatusManager::HighestLevelIndex()));
    RefreshSprite();
}

// Both maps are built as locals and moved in after the whole table has passed, so a throw leaves
// the earlier maps as they were. Keys are one below the table's numbers: order 9 is stored under
// 8.
void ThemeManager::IndexPlugs() {
    std::map<int, PlugTemplate> byOrder, byLevel;
    for (const auto& [id, row] : TemplateManager::Instance().GetPlugTemplate()) {
        if (!byOrder.emplace(row.order - 1, row).second)
            throw PackagedDataError("Template/PlugTemplate",
                                    Format("two plugs have the order {0}", row.order));
        if (!byLevel.emplace(row.unlockLevel - 1, row).second)
            throw PackagedDataError("Template/PlugTemplate",
                                    Format("two plugs unlock at the level {0}", row.unlockLevel));
    }
    _plugByOrder = std::move(byOrder);
    _plugByLevel = std::move(byLevel);
}

// The slots alternate: the first call goes from -1 to 0 with no previous loader, the second from 0
// to 1, the third from 1 back to 0.
void ThemeManager::RefreshSprite() {
    _preLoaderIndex = _curLoaderIndex;
    _curLoaderIndex = (_curLoaderIndex + 1) % static_cast<int>(_loaders.size());
    auto& current = _loaders[static_cast<size_t>(_curLoaderIndex)];
    if (!current) current = std::make_unique<SpriteLoader>();
    // Sent once the new loader is in place and before the old one is recycled, so a listener that
    // reloads during the send already gets the new loader.
    EventBus::Send(GEvent_Game_Theme_Changed{});
    if (_preLoaderIndex >= 0) {
        auto& previous = _loaders[static_cast<size_t>(_preLoaderIndex)];
        if (previous) previous->Recycle();
        previous.reset();
    }
    // One release after the last change is enough. Stopped by owner rather than by a kept handle,
    // which would outlive a scheduler that is replaced (tests start the engine afresh).
    Scheduler& scheduler = Scheduler::Instance();
    // Restarts the wait: refreshes at 0 s and 1 s lead to one release, at 4 s.
    scheduler.StopOwner(this);
    scheduler.Delay(
        ReleaseDelay,
        [this] {
            if (_release) _release();
        },
        this, true);
}

std::string ThemeManager::Load(const std::string& name) const {
    if (_curLoaderIndex < 0) return name;  // before the first refresh: nothing to recycle yet
    auto& loader = _loaders[static_cast<size_t>(_curLoaderIndex)];
    return loader ? loader->Load(name) : name;
}

int ThemeManager::BoardTubeSet() const {
    if (!GameConfig::Settings().ShowAllEntries) return SpriteNames::BoardTubeSet;
    const int selected = StatusManager::CurrentTubeIndex();
    // Theme numbers start at 0, so a selection equal to the count is already outside and falls
    // back to the fixed set.
    return selected >= 0 && selected < GameConfig::TubeThemeCount ? selected : SpriteNames::BoardTubeSet;
}

int ThemeManager::BoardBackground() const {
    if (!GameConfig::Settings().ShowAllEntries) return SpriteNames::BoardBackground;
    const int selected = StatusManager::CurrentBgIndex();
    return selected >= 0 && selected < GameConfig::BgThemeCount ? selected : SpriteNames::BoardBackground;
}

// The selection is not range-checked here; an index without a plug is caught by the lookup in
// GetPlugSprite().
int ThemeManager::BoardPlugOrderIndex(int selected) const {
    return GameConfig::Settings().ShowAllEntries ? selected : SpriteNames::BoardPlugOrderIndex;
}

std::string ThemeManager::GetCurrentTubeByLength(int length) const {
    return Load(Format(TubePattern(length, false), BoardTubeSet()));
}

std::string ThemeManager::GetCurrentTubeMaskByLength(int length) const {
    return Load(Format(TubePattern(length, true), BoardTubeSet()));
}

std::string ThemeManager::GetCurrentBgSprite() const {
    return Load(Format(SpriteNames::Background, BoardBackground()));
}

std::string ThemeManager::GetPlugSprite(int plugThemeOrderIndex, bool& isOutside) const {
    isOutside = false;
    const auto it = _plugByOrder.find(BoardPlugOrderIndex(plugThemeOrderIndex));
    if (it == _plugByOrder.end()) return {};
    isOutside = it->second.isOutside;
    return Load(it->second.name);
}

// Takes the zero-based order but returns the level as the table has it. A plug with order 9 and
// unlock level 20 is found at index 8 and gives 20, while IsHasPlugRewardByLevelIndex() is true
// for 19.
int ThemeManager::GetPlugUnlockLevel(int index) const {
    const auto it = _plugByOrder.find(index);
    return it == _plugByOrder.end() ? 0 : it->second.unlockLevel;
}

bool ThemeManager::IsHasPlugRewardByLevelIndex(int levelIndex) const {
    return _plugByLevel.count(levelIndex) > 0;
}

std::vector<bool> ThemeManager::ResizeUnlockList(std::vector<bool> list, int count,
                                                 std::span<const int> initial) {
    const size_t n = static_cast<size_t>(std::max(count, 0));
    // Starts after the stored entries, so `initial` never overrides them: {true, false} grown to 4
    // with initial {0, 2} becomes {true, false, true, false}.
    for (size_t i = list.size(); i < n; ++i)
        list.push_back(std::find(initial.begin(), initial.end(), static_cast<int>(i)) != initial.end());
    // Growth is already done, so this can only shorten the list; a negative count has become 0 and
    // empties it.
    list.resize(n);
    return list;
}

std::vector<bool> ThemeManager::NormalisePlugList(std::vector<bool> list, int highestLevelIndex) const {
    list = ResizeUnlockList(std::move(list), GameConfig::PlugThemeCount, GameConfig::PlugInitalUnlockIndex);
    for (const auto& [orderIndex, row] : _plugByOrder) {
        // A plug ordered beyond the list has no entry to set, and writing one would run past its
        // end.
        if (orderIndex < 0 || orderIndex >= static_cast<int>(list.size())) continue;
        const size_t i = static_cast<size_t>(orderIndex);
        // The comparison is strict: a plug with unlock level 5 has key 4 and opens at a highest
        // index of 5, not 4. The `or` keeps plugs that are already unlocked.
        list[i] = list[i] || row.unlockLevel - 1 < highestLevelIndex;
    }
    return list;
}

}  // namespace flasko
