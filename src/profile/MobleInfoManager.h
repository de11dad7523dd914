#pragma once
// A few device identifiers, read once at start-up and kept for the process.
#include <string>

#include "engine/BrioSingleton.h"

namespace flasko {

class MobleInfoManager : public BrioSingleton<MobleInfoManager> {
public:
    // Reads the device id (empty when the native side has none) and the vendor id.
    void Init();

    const std::string& UUID() const { return _UUID; }
    void SetUUID(std::string value) { _UUID = std::move(value); }
    const std::string& IDFV() const { return _IDFV; }
    void SetIDFV(std::string value) { _IDFV = std::move(value); }
    // The push device token, as the native side reported it.
    const std::string& DeviceToken() const { return _deviceToken; }
    void SetDeviceToken(std::string value) { _deviceToken = std::move(value); }
    const std::string& GoogleAdId() const { return _googleAdId; }
    void SetGoogleAdId(std::string value) { _googleAdId = std::move(value); }

private:
    friend class BrioSingleton<MobleInfoManager>;
    MobleInfoManager() = default;

    std::string _UUID;
    std::string _IDFV;
    std::string _deviceToken;
    std::string _googleAdId;
};

}  // namespace flasko
