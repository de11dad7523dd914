#pragma once
// Carried by every pooled object: the pool it belongs to, whether it sits in that pool right
// now, and what to do to it when it goes back (a tube drops its plug sprite, say).
#include <functional>
#include <string>

#include "engine/Component.h"

namespace flasko {

class PoolObject : public Clonable<PoolObject> {
public:
    using RecycleCallback = std::function<void(Node& object)>;

    const std::string& PoolName() const { return _poolName; }
    void SetPoolName(std::string name) { _poolName = std::move(name); }
    bool IsPooled() const { return _isPooled; }
    void SetIsPooled(bool pooled) { _isPooled = pooled; }
    const RecycleCallback& OnRecycled() const { return _onRecycled; }
    void SetOnRecycled(RecycleCallback callback) { _onRecycled = std::move(callback); }

private:
    std::string _poolName;
    bool _isPooled = false;
    RecycleCallback _onRecycled;
};

}  // namespace flasko
