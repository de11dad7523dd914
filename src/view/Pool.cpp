/*
 * Keeps a stack of idle clones and a count of those handed out. Objects enter the stack through
 * AddObjectToPool, whether new or returned, so they all wait in the same state.
 * NextAvailableObject refills before it pops, which keeps at least one object behind as the source
 * for the next copies.
 */
#include "view/Pool.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/TextFormat.h"

namespace flasko {

Pool::Pool(std::string poolName, const Node* poolTemplate, Node& registryRoot, int initialCount,
           PoolInflationType type, PoolObject::RecycleCallback onRecycled) {
    if (!poolTemplate) return;
    _poolName = std::move(poolName);
    _inflationType = type;
    _onRecycled = std::move(onRecycled);
    _rootObj = registryRoot.AddChild(_poolName + "Pool");

    Node* first = poolTemplate->CloneInto(*_rootObj);
    first->SetActive(false);
    // The component must be on the first copy before it is cloned, since PopulatePool dereferences
    // it on every clone.
    auto* po = first->GetComponent<PoolObject>();
    if (!po) po = first->AddComponent<PoolObject>();
    AddObjectToPool(*po);
    PopulatePool(std::max(initialCount, 1));
}

// Needs a non-empty stack: each copy is made from the top object and then becomes the top itself.
void Pool::PopulatePool(int count) {
    for (int i = 0; i < count; ++i) {
        Node* copy = _availableObjStack.back()->GetNode()->CloneInto(*_rootObj);
        AddObjectToPool(*copy->GetComponent<PoolObject>());
    }
}

void Pool::AddObjectToPool(PoolObject& po) {
    Node& node = *po.GetNode();
    node.SetActive(false);
    node.SetName(_poolName);
    po.SetPoolName(_poolName);
    po.SetOnRecycled(_onRecycled);
    _availableObjStack.push_back(&po);
    po.SetIsPooled(true);
    // The callback also runs for freshly made objects, not just returned ones, and before the node
    // is moved back under the container.
    if (po.OnRecycled()) po.OnRecycled()(node);
    if (node.Parent() != _rootObj) node.SetParent(_rootObj, false);
}

Node* Pool::NextAvailableObject(bool autoActive) {
    if (_availableObjStack.empty()) return nullptr;
    // Grow while one object is still there to be copied.
    if (_availableObjStack.size() < 2) {
        if (_inflationType == PoolInflationType::INCREMENT) {
            PopulatePool(1);
        } else {
            PopulatePool(AvailableCount() + std::max(_objectsInUse, 0));
        }
    }
    PoolObject* po = _availableObjStack.back();
    _availableObjStack.pop_back();
    ++_objectsInUse;
    po->SetIsPooled(false);
    Node* node = po->GetNode();
    if (autoActive) node->SetActive(true);
    return node;
}

void Pool::ReturnObjectToPool(PoolObject& po) {
    if (po.PoolName() != _poolName) {
        Log::Error(Format("Trying to add object to incorrect pool {0} {1}", po.PoolName(), _poolName));
        return;
    }
    // A second return of the same object changes nothing: it is counted out of use once.
    if (po.IsPooled()) return;
    --_objectsInUse;
    AddObjectToPool(po);
}

}  // namespace flasko
