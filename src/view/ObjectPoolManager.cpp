/*
 * Keeps named object pools on one host node and routes requests to them by name. InitPool has to
 * set a pool up before GetObjectFromPool can serve from it. A returned object finds its way back
 * by the name in its own PoolObject, so the caller need not remember where it came from.
 */
#include "view/ObjectPoolManager.h"

#include "engine/Log.h"
#include "engine/SceneManager.h"

namespace flasko {

ObjectPoolManager& ObjectPoolManager::Instance() {
    if (ObjectPoolManager* existing = BrioMonoSingleton<ObjectPoolManager>::Instance()) return *existing;
    Node* host = SceneManager::Instance().PersistentRoot().AddChild("ObjectPoolManager");
    // Adding the component has to make the singleton available, since the next line dereferences
    // the lookup at once.
    host->AddComponent<ObjectPoolManager>();
    return *BrioMonoSingleton<ObjectPoolManager>::Instance();
}

void ObjectPoolManager::InitPool(const Node* poolTemplate, std::string poolName, int size,
                                 PoolObject::RecycleCallback onRecycled, PoolInflationType type) {
    if (_poolDict->find(poolName) != _poolDict->end()) return;
    // The pool gets the name before the next line moves it into the map key.
    auto pool = std::make_unique<Pool>(poolName, poolTemplate, *GetNode(), size, type, std::move(onRecycled));
    _poolDict->emplace(std::move(poolName), std::move(pool));
}

Node* ObjectPoolManager::GetObjectFromPool(std::string_view poolName, bool autoActive, int autoCreate) {
    Pool* pool = GetPool(poolName);
    if (!pool) {
        if (autoCreate > 0) Log::Warning("[ResourceManager]:" + std::string(poolName) + " pool is not init");
        return nullptr;
    }
    return pool->NextAvailableObject(autoActive);
}

void ObjectPoolManager::ReturnObjectToPool(Node* object) {
    // A node on its way out would leave a dangling entry in the pool.
    if (!object || object->IsDestroyPending()) return;
    auto* po = object->GetComponent<PoolObject>();
    if (!po) return;
    if (Pool* pool = GetPool(po->PoolName())) pool->ReturnObjectToPool(*po);
}

Pool* ObjectPoolManager::GetPool(std::string_view poolName) const {
    // The map's transparent std::less<> allows a lookup by string_view without building a string.
    auto it = _poolDict->find(poolName);
    return it == _poolDict->end() ? nullptr : it->second.get();
}

}  // namespace flasko
