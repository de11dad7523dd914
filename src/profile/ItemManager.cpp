/*
 * Undo is the one item type with a count here: others read 0 and their resets are ignored.
 */
#include "profile/ItemManager.h"

#include "control/GameEvents.h"
#include "engine/EventBus.h"
#include "profile/StatusManager.h"

namespace flasko {

int ItemManager::GetItemCount(ItemType type) const {
    return type == ItemType::Undo ? StatusManager::UndoCount() : 0;
}

void ItemManager::ResetItemCount(ItemType type, int count) {
    if (type != ItemType::Undo) return;
    SetUndoCount(count);
}

int ItemManager::UndoCount() const { return StatusManager::UndoCount(); }

void ItemManager::SetUndoCount(int count) {
    StatusManager::SetUndoCount(count);
    // Sent after the count is stored, so a listener reads the new value, and sent even when the
    // count is unchanged.
    EventBus::Send(GEvent_Item_Undo_Info_Changed{});
}

}  // namespace flasko
