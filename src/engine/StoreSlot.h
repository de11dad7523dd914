#pragma once
// Holds the default instance of a store for the current profile folder and reopens it when
// the folder changes (--data-dir, tests). Main thread only, like the stores' callers.
#include <filesystem>
#include <memory>

namespace flasko {

template <class Store>
class StoreSlot {
public:
    Store& Get(const std::filesystem::path& location) {
        if (!_store || location != _location) {
            _store.reset();
            _store = std::make_unique<Store>(location);
            _location = location;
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
