/*
 * Hands out reusable nodes by pool name, creates them in batches from templates, and parks them
 * under an inactive host. Each pool has a list of free nodes and a list of nodes in use, both held
 * as handles so that destroyed nodes can be recognised and dropped. Take() moves a node from the
 * first list to the second, and Return() and ReturnAll() bring it back through Park().
 */
#include "view/BoardPool.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ResourceLoader.h"
#include "engine/SceneManager.h"
#include "view/ImgTubeHolder.h"
#include "view/TubeObj.h"

namespace flasko {

namespace {

struct PoolInfo {
    std::string_view name;
    std::string_view templateName;
    int initialCount;
};

constexpr PoolInfo kPools[] = {
    {BoardPool::TUBE_OBJ_POOL, "tubeobj", 10},
    {BoardPool::TUBE_HOLDER_POOL, "imgtubeholder", 5},
    {BoardPool::TUBE_HOLDER_SHORT_POOL, "imgtubeholdershort", 2},
    {BoardPool::TUBE_HOLDER_LONG_POOL, "imgtubeholderlong", 2},
    {BoardPool::WATER_ITEM_POOL, "wateritem", 20},
};

const PoolInfo& InfoFor(std::string_view name) {
    for (const auto& p : kPools) {
        if (p.name == name) return p;
    }
    throw std::invalid_argument("no board pool named " + std::string(name));
}

struct Pool {
    NodeHandle root;
    std::vector<NodeHandle> available;
    std::vector<NodeHandle> inUse;
};

struct Pools {
    NodeHandle host;
    // The transparent comparator allows lookups by string_view without building a string.
    std::map<std::string, Pool, std::less<>> pools;
};

Pools& State() {
    static Pools pools;
    return pools;
}

// The pools live under an inactive node of the persistent root; when the scene is torn down
// (tests) they start again empty.
Node& Host() {
    Pools& s = State();
    if (!s.host) {
        s.pools.clear();
        Node* host = SceneManager::Instance().PersistentRoot().AddChild("BoardPools");
        host->SetActive(false);
        s.host = host->Handle();
    }
    return *s.host.Get();
}

Pool& PoolNamed(std::string_view name) {
    // Called before the lookup because it may clear the map, which would invalidate an iterator
    // found earlier.
    Node& host = Host();
    Pools& s = State();
    auto it = s.pools.find(name);
    if (it != s.pools.end() && it->second.root) return it->second;
    Pool& pool = s.pools[std::string(name)];
    // A pool whose root is gone starts over, so its old handles do not mix with nodes under the
    // new root.
    pool = Pool{};
    pool.root = host.AddChild(std::string(name) + "Pool")->Handle();
    return pool;
}

// What a pool does to an object it takes back: the skin sprites go, so a reused object never
// shows the previous skin.
void Recycle(Node& node) {
    if (auto* tube = node.GetComponent<TubeObj>()) tube->OnRecycled();
    if (auto* holder = node.GetComponent<ImgTubeHolder>()) holder->OnRecycled();
}

void Park(Pool& pool, Node& node, std::string_view name) {
    node.SetActive(false);
    // Undoes names given during use, such as the "Tube" plus index that BoardBuilder sets.
    node.SetName(std::string(name));
    Recycle(node);
    node.SetParent(pool.root.Get(), false);
    pool.available.push_back(node.Handle());
}

void Grow(Pool& pool, const PoolInfo& info, int count) {
    for (int i = 0; i < count; ++i) {
        Node* node = ResourceLoader::Instance().Instantiate(info.templateName, *pool.root.Get(), false);
        Park(pool, *node, info.name);
    }
}

// Drops dead handles along with `node`; Take() and InUse() pass null to drop just the dead ones.
void Forget(std::vector<NodeHandle>& list, const Node* node) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [node](const NodeHandle& h) { return !h || h.Get() == node; }),
               list.end());
}

}  // namespace

std::string_view BoardPool::HolderPoolFor(int length) {
    if (length == 3) return TUBE_HOLDER_SHORT_POOL;
    if (length == 4) return TUBE_HOLDER_POOL;
    return TUBE_HOLDER_LONG_POOL;
}

Node* BoardPool::Take(std::string_view poolName, bool autoActive) {
    const PoolInfo& info = InfoFor(poolName);
    Pool& pool = PoolNamed(poolName);
    Forget(pool.available, nullptr);
    // Runs each time the pool is dry, not just at first use. For TUBE_OBJ_POOL it makes 10 + 1 =
    // 11 nodes, leaving 10 free after this take.
    if (pool.available.empty()) Grow(pool, info, info.initialCount + 1);
    // Free nodes are taken from the back, so the one parked last is reused first.
    Node* node = pool.available.back().Get();
    pool.available.pop_back();
    pool.inUse.push_back(node->Handle());
    if (autoActive) node->SetActive(true);
    return node;
}

// Looks through the in-use lists, so returning the same node twice does nothing the second time
// and it cannot end up in the free list twice.
void BoardPool::Return(Node* node) {
    if (!node) return;
    Pools& s = State();
    for (auto& [name, pool] : s.pools) {
        const auto it = std::find_if(pool.inUse.begin(), pool.inUse.end(),
                                     [node](const NodeHandle& h) { return h.Get() == node; });
        if (it == pool.inUse.end()) continue;
        pool.inUse.erase(it);
        if (pool.root) Park(pool, *node, name);
        return;
    }
}

void BoardPool::ReturnAll() {
    Pools& s = State();
    for (auto& [name, pool] : s.pools) {
        std::vector<NodeHandle> handedOut;
        // Emptying the list first means the loop walks a private copy, whatever recycling a node
        // sets off.
        handedOut.swap(pool.inUse);
        for (const NodeHandle& h : handedOut) {
            if (Node* node = h.Get(); node && pool.root) Park(pool, *node, name);
        }
    }
}

// Destroyed nodes are pruned before counting. An unknown or not yet used pool gives 0, where
// Take() would throw for an unknown name.
int BoardPool::InUse(std::string_view poolName) {
    Pools& s = State();
    auto it = s.pools.find(poolName);
    if (it == s.pools.end()) return 0;
    Forget(it->second.inUse, nullptr);
    return static_cast<int>(it->second.inUse.size());
}

}  // namespace flasko
