#pragma once
// What the analytics layer needs from the analytics SDK with its own event server: only its
// start. The game's events do not go to it.
#include <string>

namespace flasko {

class AnalyticSdk {
public:
    virtual ~AnalyticSdk() = default;
    virtual void Init(const std::string& appId, const std::string& serverUrl) = 0;
};

}  // namespace flasko
