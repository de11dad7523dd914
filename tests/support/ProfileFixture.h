#pragma once
// A fresh, empty profile folder per test; the default stores and the clock override are
// reset around it, so every test starts as a new install.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/PreferenceStore.h"
#include "engine/ProfileFolder.h"
#include "engine/ProtectedStore.h"
#include "engine/SaveFile.h"
#include "engine/WallClock.h"
#include "support/TestFolders.h"

namespace flasko::testing {

inline void CloseDefaultStores() {
    PreferenceStore::CloseDefault();
    SaveFile::CloseDefault();
    ProtectedStore::CloseDefault();
}

class ProfileFixture : public ::testing::Test {
protected:
    void SetUp() override {
        _temp = std::make_unique<test::TempFolder>();
        folder = _temp->Path();
        CloseDefaultStores();
        ProfileFolder::SetOverride(folder);
    }
    void TearDown() override {
        CloseDefaultStores();
        WallClock::ClearOverride();
        _temp.reset();
    }

    // Every byte of every file in the profile folder, one string per file.
    std::vector<std::string> FolderBytes() const {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return files;
    }

    bool FolderContains(const std::string& needle) const {
        for (const auto& bytes : FolderBytes()) {
            if (bytes.find(needle) != std::string::npos) return true;
        }
        return false;
    }

    std::filesystem::path folder;

private:
    std::unique_ptr<test::TempFolder> _temp;
};

}  // namespace flasko::testing
