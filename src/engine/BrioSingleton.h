#pragma once
// A plain process-wide object created on first use. All access is from the main thread.
// Instances are not destroyed at process exit: singletons call each other from their destructors
// (a pooled tube stops its timers, a manager unregisters its messages), and the order in which
// statics die would otherwise decide whether that touches freed memory. Tests and profile resets
// drop an instance explicitly with DestroyInstance().
namespace flasko {

template <class T>
class BrioSingleton {
public:
    static T& Instance() {
        T*& slot = Slot();
        if (!slot) slot = new T();
        return *slot;
    }
    static bool HasInstance() { return Slot() != nullptr; }
    // Drops the instance so the next access builds a fresh one.
    static void DestroyInstance() {
        T*& slot = Slot();
        T* old = slot;
        slot = nullptr;
        delete old;
    }

protected:
    BrioSingleton() = default;
    ~BrioSingleton() = default;

private:
    static T*& Slot() {
        static T* instance = nullptr;
        return instance;
    }
};

}  // namespace flasko
