#pragma once
// A player profile in a temporary folder: the configuration's paths point into it and the
// level-info database is opened there. Everything is put back afterwards.
#include "engine/ProfileFolder.h"
#include "profile/GameConfig.h"
#include "profile/SqliteManager.h"
#include "support/ProfileFixture.h"
#include "support/TestFolders.h"

namespace flasko::test {

class TempProfile : public TempFolder {
public:
    explicit TempProfile(bool openDatabase = true) {
        testing::CloseDefaultStores();
        ProfileFolder::SetOverride(Path());
        GameConfig::Init();
        if (openDatabase) SqliteManager::Instance().Init();
    }
    ~TempProfile() {
        SqliteManager::DestroyInstance();
        testing::CloseDefaultStores();
        ProfileFolder::SetOverride({});
    }
};

}  // namespace flasko::test
