#pragma once
// A plain process-wide object created on first use. All access is from the main thread.
#include <memory>

namespace flasko {

template <class T>
class BrioSingleton {
public:
    static T& Instance() {
        auto& slot = Slot();
        if (!slot) slot.reset(new T());
        return *slot;
    }
    static bool HasInstance() { return Slot() != nullptr; }
    // Drops the instance so the next access builds a fresh one (tests, profile resets).
    static void DestroyInstance() { Slot().reset(); }

protected:
    BrioSingleton() = default;
    ~BrioSingleton() = default;

private:
    static std::unique_ptr<T>& Slot() {
        static std::unique_ptr<T> instance;
        return instance;
    }
};

}  // namespace flasko
