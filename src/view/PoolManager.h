#pragma once
// The game's pool registry: the board's five pools (tube views, three holder lengths, liquid
// bands), made from the templates the tube view registers, and a record of every object handed
// out so that a level start can take the whole board back at once.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/BrioSingleton.h"
#include "engine/Node.h"
#include "view/ObjectPoolName.h"
#include "view/PoolObject.h"

namespace flasko {

// What the tube view does to its objects when they go back into a pool.
struct PoolRecycleCallbacks {
    PoolObject::RecycleCallback tubeObj;     // clears the plug sprite
    PoolObject::RecycleCallback tubeHolder;  // clears the glass and mask sprites (all three lengths)
};

class PoolManager : public BrioSingleton<PoolManager> {
public:
    // Template names, registered with the ResourceLoader by the tube view.
    static constexpr std::string_view TubeObjTemplate = "tubeobj";
    static constexpr std::string_view TubeHolderTemplate = "imgtubeholder";
    static constexpr std::string_view TubeHolderShortTemplate = "imgtubeholdershort";
    static constexpr std::string_view TubeHolderLongTemplate = "imgtubeholderlong";
    static constexpr std::string_view WaterItemTemplate = "wateritem";

    // Creates the five pools. Throws PackagedDataError naming the first missing template, and
    // then creates none.
    void Init(const PoolRecycleCallbacks& callbacks = {});
    bool IsInited() const { return _inited; }

    // Takes from the pool and records the object; null for a pool that does not exist.
    Node* GetObjectFromPool(std::string_view poolName, bool autoActive = true);
    // Every recorded object back to its pool (objects destroyed meanwhile are skipped).
    void ReturnAllObjectToPool();
    // One recorded object back; an object that was not handed out here is ignored.
    void ReturnObjectToPool(Node* object);

    // How many handed-out objects are recorded under a pool name.
    size_t RecordedCount(std::string_view poolName) const;

private:
    friend class BrioSingleton<PoolManager>;
    PoolManager() = default;

    std::map<std::string, std::vector<NodeHandle>, std::less<>> _objDict;
    bool _inited = false;
};

}  // namespace flasko
