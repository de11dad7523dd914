#pragma once
// A singleton that is a component on a scene node. Instance() only returns what woke up; it
// never creates anything, so the scene must contain the node.
// On waking: a persistent one becomes the instance and moves out of the scene so it survives
// scene loads, unless another instance already exists, in which case its own node is destroyed;
// a non-persistent one simply becomes the instance. A destroyed instance leaves the slot empty
// (a destroyed duplicate leaves the surviving instance in place).
// Subclasses put their own start-up in AwakeSingleton (it runs for the surviving instance only)
// and their clean-up in DestroySingleton.
#include "engine/Component.h"
#include "engine/SceneManager.h"

namespace flasko {

template <class T>
class BrioMonoSingleton : public Component {
public:
    static T* Instance() { return Slot(); }

    bool IsPersistence() const { return _isPersistence; }
    void SetIsPersistence(bool on) { _isPersistence = on; }

protected:
    BrioMonoSingleton() = default;

    virtual void AwakeSingleton() {}
    virtual void DestroySingleton() {}

    void Awake() final {
        T* self = static_cast<T*>(this);
        if (_isPersistence) {
            if (!Slot()) {
                Slot() = self;
                SceneManager::Instance().DontDestroyOnLoad(*GetNode());
            } else if (Slot() != self) {
                GetNode()->Destroy();
                return;
            }
        } else {
            Slot() = self;
        }
        AwakeSingleton();
    }

    void OnDestroy() final {
        if (Slot() != static_cast<T*>(this)) return;
        DestroySingleton();
        Slot() = nullptr;
    }

private:
    static T*& Slot() {
        static T* instance = nullptr;
        return instance;
    }
    bool _isPersistence = false;
};

}  // namespace flasko
