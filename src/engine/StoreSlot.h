#pragma once
// Holds the default instance of a store for the current profile folder and reopens it when
// the folder changes (--data-dir, tests). Main thread only, like the stores' callers.
#include <filesystem>
#include <memory>
#include <string_view>

namespace flasko {

template <class Store>
class StoreSlot {
public:
    // `folder` is the profile folder; the store is built from folder / fileName when needed.
    Store& Get(const std::filesystem::path& folder, std::string_view fileName) {
        if (!_store || folder != _location) {
            _store.reset();
            _store = std::make_unique<Store>(fileName.empty() ? folder : folder / fileName);
            _location = folder;
        }
        return *_store;
    }
    void Close() {
        _store.reset();
        _location.clear();
    }

private:
    std::unique_ptr<Store> _store;
    std::filesystem::path _location;
};

}  // namespace flasko
