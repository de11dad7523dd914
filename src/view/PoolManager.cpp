/*
 * Creates the game's pools from a fixed table and remembers which objects are out, so that a whole
 * board can be handed back in one call. The pools themselves live in ObjectPoolManager; this class
 * adds a list of handles per pool name. Init has to run before objects are taken, and objects
 * should be returned through this class so the lists stay true.
 */
#include "view/PoolManager.h"

#include <algorithm>

#include "core/PackagedDataError.h"
#include "engine/ResourceLoader.h"
#include "view/ObjectPoolManager.h"

namespace flasko {

namespace {

struct PoolSpec {
    std::string_view poolName;
    std::string_view templateName;
    int size;
    PoolInflationType type;
    // A pointer to a member, because the table is constant while the callbacks arrive only with
    // Init. It also lets the three holder pools share the tubeHolder callback.
    PoolObject::RecycleCallback PoolRecycleCallbacks::*onRecycled;  // null: nothing to do
};

constexpr PoolSpec kPools[] = {
    {ObjectPoolName::TUBE_OBJ_POOL, PoolManager::TubeObjTemplate, 10, PoolInflationType::INCREMENT,
     &PoolRecycleCallbacks::tubeObj},
    {ObjectPoolName::TUBE_HOLDER_POOL, PoolManager::TubeHolderTemplate, 5, PoolInflationType::INCREMENT,
     &PoolRecycleCallbacks::tubeHolder},
    {ObjectPoolName::TUBE_HOLDER_SHORT_POOL, PoolManager::TubeHolderShortTemplate, 2,
     PoolInflationType::INCREMENT, &PoolRecycleCallbacks::tubeHolder},
    {ObjectPoolName::TUBE_HOLDER_LONG_POOL, PoolManager::TubeHolderLongTemplate, 2, PoolInflationType::INCREMENT,
     &PoolRecycleCallbacks::tubeHolder},
    {ObjectPoolName::WATER_ITEM_POOL, PoolManager::WaterItemTemplate, 20, PoolInflationType::DOUBLE, nullptr},
};

}  // namespace

void PoolManager::Init(const PoolRecycleCallbacks& callbacks) {
    ResourceLoader& loader = ResourceLoader::Instance();
    // All templates are checked before the first pool is made, so a missing one throws without
    // leaving some pools created and others not.
    for (const PoolSpec& spec : kPools) {
        if (!loader.Has(spec.templateName))
            throw PackagedDataError(std::string(spec.templateName),
                                    "no such template; the pool " + std::string(spec.poolName) + " is made from it");
    }
    ObjectPoolManager& host = ObjectPoolManager::Instance();
    for (const PoolSpec& spec : kPools) {
        PoolObject::RecycleCallback onRecycled = spec.onRecycled ? callbacks.*spec.onRecycled : nullptr;
        host.InitPool(&loader.Template(spec.templateName), std::string(spec.poolName), spec.size,
                      std::move(onRecycled), spec.type);
    }
    _inited = true;
}

// Takes an object and records it under its pool's name. The record is a handle rather than a
// pointer, so a node destroyed meanwhile can be recognised later.
Node* PoolManager::GetObjectFromPool(std::string_view poolName, bool autoActive) {
    Node* object = ObjectPoolManager::Instance().GetObjectFromPool(poolName, autoActive);
    if (!object) return nullptr;
    auto it = _objDict.find(poolName);
    // The name is turned into a string only for the first object of a pool; later takes find the
    // list by the view.
    if (it == _objDict.end()) it = _objDict.emplace(std::string(poolName), std::vector<NodeHandle>{}).first;
    it->second.push_back(object->Handle());
    return object;
}

void PoolManager::ReturnAllObjectToPool() {
    ObjectPoolManager& host = ObjectPoolManager::Instance();
    for (auto& [name, handles] : _objDict) {
        for (const NodeHandle& handle : handles) {
            // Handles whose node is gone give null and are skipped; the clear below drops them
            // with the rest.
            if (Node* object = handle.Get()) host.ReturnObjectToPool(object);
        }
        handles.clear();
    }
}

// Searches all lists, as the caller does not name the pool. An object with no record, such as one
// already returned, is left alone.
void PoolManager::ReturnObjectToPool(Node* object) {
    if (!object) return;
    for (auto& [name, handles] : _objDict) {
        auto it = std::find_if(handles.begin(), handles.end(),
                               [object](const NodeHandle& h) { return h.Get() == object; });
        if (it == handles.end()) continue;
        // The record goes before the object does, so a later ReturnAllObjectToPool does not return
        // it again.
        handles.erase(it);
        ObjectPoolManager::Instance().ReturnObjectToPool(object);
        return;
    }
}

// Counts records, not living nodes: a destroyed object still counts until ReturnAllObjectToPool
// clears the list. An unknown name gives 0.
size_t PoolManager::RecordedCount(std::string_view poolName) const {
    auto it = _objDict.find(poolName);
    return it == _objDict.end() ? 0 : it->second.size();
}

}  // namespace flasko
