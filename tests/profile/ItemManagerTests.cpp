/*
 * Checks that ItemManager keeps no undo count of its own: it reads and writes the one in
 * StatusManager. Changes made through the manager also raise an event, which the fixture counts in
 * announced, while direct writes to the store stay silent. The listener is registered after the
 * profile is set up and removed before it is torn down.
 */
#include <gtest/gtest.h>

#include "control/GameEvents.h"
#include "engine/EventBus.h"
#include "profile/ItemManager.h"
#include "profile/StatusManager.h"
#include "support/ProfileFixture.h"

using namespace flasko;

namespace {

class ItemManagerTest : public flasko::testing::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // The owner and number together name this registration; TearDown needs the same pair to
        // remove it.
        EventBus::Register<GEvent_Item_Undo_Info_Changed>(this, 1, [this](const auto&) { ++announced; });
    }
    void TearDown() override {
        EventBus::UnRegister<GEvent_Item_Undo_Info_Changed>(this, 1);
        ProfileFixture::TearDown();
    }
    int announced = 0;
};

TEST_F(ItemManagerTest, TheUndoAllowanceIsTheStoredUndoCount) {
    ItemManager& items = ItemManager::Instance();
    EXPECT_EQ(items.GetItemCount(ItemType::Undo), 5);  // a fresh profile's allowance
    StatusManager::SetUndoCount(2);
    EXPECT_EQ(items.GetItemCount(ItemType::Undo), 2);
    EXPECT_EQ(items.UndoCount(), 2);
    EXPECT_EQ(announced, 0);  // a direct write of the store announces nothing
}

TEST_F(ItemManagerTest, ResettingOrSettingTheCountStoresItAndAnnouncesIt) {
    ItemManager& items = ItemManager::Instance();
    items.ResetItemCount(ItemType::Undo, 7);
    EXPECT_EQ(StatusManager::UndoCount(), 7);
    EXPECT_EQ(announced, 1);
    // The shorthand announces as well, so the total reaches two, and zero is stored like any other
    // count.
    items.SetUndoCount(0);
    EXPECT_EQ(StatusManager::UndoCount(), 0);
    EXPECT_EQ(announced, 2);
}

TEST_F(ItemManagerTest, TypesTheGameDoesNotKeepAreIgnored) {
    ItemManager& items = ItemManager::Instance();
    // A value the manager does not handle. Writing 9 to it must neither reach the undo count nor
    // be readable afterwards, so it reads as 0.
    const auto other = static_cast<ItemType>(3);
    items.ResetItemCount(other, 9);
    EXPECT_EQ(items.GetItemCount(other), 0);
    EXPECT_EQ(StatusManager::UndoCount(), 5);
    EXPECT_EQ(announced, 0);
}

}  // namespace
