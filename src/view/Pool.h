#pragma once
// A stack of inactive copies of one template, under a container node of its own. Taking pops
// one (growing first when fewer than two are left); returning pushes it back. Nothing is ever
// shrunk or destroyed.
#include <string>
#include <vector>

#include "view/PoolObject.h"

namespace flasko {

enum class PoolInflationType {
    INCREMENT = 0,  // grow by one object
    DOUBLE = 1,     // grow by as many objects as the pool has made
};

class Pool {
public:
    // Makes a container named poolName + "Pool" under `registryRoot` holding initialCount + 1
    // copies of the template (at least 2). Without a template the pool stays empty.
    Pool(std::string poolName, const Node* poolTemplate, Node& registryRoot, int initialCount,
         PoolInflationType type, PoolObject::RecycleCallback onRecycled);
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // Null only for a pool without a template.
    Node* NextAvailableObject(bool autoActive);
    // An object of another pool is refused with a logged error and left where it is; an object
    // already in the pool stays in it once.
    void ReturnObjectToPool(PoolObject& po);

    const std::string& PoolName() const { return _poolName; }
    PoolInflationType InflationType() const { return _inflationType; }
    int ObjectsInUse() const { return _objectsInUse; }
    int AvailableCount() const { return static_cast<int>(_availableObjStack.size()); }
    Node* RootObj() const { return _rootObj; }

private:
    void PopulatePool(int count);
    void AddObjectToPool(PoolObject& po);

    std::vector<PoolObject*> _availableObjStack;  // top at the back
    Node* _rootObj = nullptr;
    PoolInflationType _inflationType = PoolInflationType::INCREMENT;
    std::string _poolName;
    int _objectsInUse = 0;
    PoolObject::RecycleCallback _onRecycled;
};

}  // namespace flasko
