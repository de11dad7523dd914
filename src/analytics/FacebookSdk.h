#pragma once
// What the analytics layer needs from the Facebook SDK: its start and the app activation.
#include <functional>
#include <string>

namespace flasko {

class FacebookSdk {
public:
    virtual ~FacebookSdk() = default;
    // Calls onInitComplete once the SDK is ready.
    virtual void Init(const std::string& appId, std::function<void()> onInitComplete) = 0;
    virtual void ActivateApp() = 0;
};

}  // namespace flasko
