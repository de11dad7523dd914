#include "view/BoardPool.h"

#include <stdexcept>
#include <string>

#include "view/ImgTubeHolder.h"
#include "view/TubeObj.h"

namespace flasko {

PoolRecycleCallbacks BoardPool::RecycleCallbacks() {
    PoolRecycleCallbacks callbacks;
    callbacks.tubeObj = [](Node& object) {
        if (auto* tube = object.GetComponent<TubeObj>()) tube->OnRecycled();
    };
    callbacks.tubeHolder = [](Node& object) {
        if (auto* holder = object.GetComponent<ImgTubeHolder>()) holder->OnRecycled();
    };
    return callbacks;
}

void BoardPool::Init() {
    PoolManager& pools = PoolManager::Instance();
    if (!pools.IsInited()) pools.Init(RecycleCallbacks());
}

std::string_view BoardPool::HolderPoolFor(int length) {
    if (length == 3) return TUBE_HOLDER_SHORT_POOL;
    if (length == 4) return TUBE_HOLDER_POOL;
    return TUBE_HOLDER_LONG_POOL;
}

Node* BoardPool::Take(std::string_view poolName, bool autoActive) {
    Init();
    Node* node = PoolManager::Instance().GetObjectFromPool(poolName, autoActive);
    if (!node) throw std::invalid_argument("no board pool named " + std::string(poolName));
    return node;
}

void BoardPool::Return(Node* node) {
    PoolManager::Instance().ReturnObjectToPool(node);
}

void BoardPool::ReturnAll() {
    PoolManager::Instance().ReturnAllObjectToPool();
}

int BoardPool::InUse(std::string_view poolName) {
    return static_cast<int>(PoolManager::Instance().RecordedCount(poolName));
}

}  // namespace flasko
