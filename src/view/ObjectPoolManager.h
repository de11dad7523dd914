#pragma once
// The pool host: a component on its own node under the persistent root, holding the pools by
// name. Each pool keeps its objects in a container under that node.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/BrioMonoSingleton.h"
#include "view/Pool.h"

namespace flasko {

class ObjectPoolManager : public Clonable<ObjectPoolManager, BrioMonoSingleton<ObjectPoolManager>> {
public:
    // The host in the scene, made on first use.
    static ObjectPoolManager& Instance();

    ObjectPoolManager() { SetIsPersistence(true); }

    // Does nothing for a name that already has a pool.
    void InitPool(const Node* poolTemplate, std::string poolName, int size,
                  PoolObject::RecycleCallback onRecycled = {},
                  PoolInflationType type = PoolInflationType::INCREMENT);
    // Null for a name without a pool (logged when `autoCreate` > 0).
    Node* GetObjectFromPool(std::string_view poolName, bool autoActive = true, int autoCreate = 0);
    // Back to the pool its PoolObject names; an object without one, or of an unknown pool, or
    // null, is ignored.
    void ReturnObjectToPool(Node* object);

    Pool* GetPool(std::string_view poolName) const;

protected:
    void DestroySingleton() override { _poolDict->clear(); }

private:
    Fresh<std::map<std::string, std::unique_ptr<Pool>, std::less<>>> _poolDict;  // not copied
};

}  // namespace flasko
