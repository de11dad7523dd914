#pragma once
// The hint items the player holds. The only one is the undo allowance, kept as "UndoCount".
#include "engine/BrioSingleton.h"

namespace flasko {

enum class ItemType { Undo = 0 };

class ItemManager : public BrioSingleton<ItemManager> {
public:
    // The stored count of the item; 0 for a type the game does not keep.
    int GetItemCount(ItemType type) const;
    // Stores the count and announces it (GEvent_Item_Undo_Info_Changed) so the undo button
    // follows; other types are ignored.
    void ResetItemCount(ItemType type, int count);

    int UndoCount() const;
    void SetUndoCount(int count);

private:
    friend class BrioSingleton<ItemManager>;
    ItemManager() = default;
};

}  // namespace flasko
