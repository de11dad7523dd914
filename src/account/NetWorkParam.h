#pragma once
// The signed feedback body and the time it carries.
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/DeviceInfo.h"

namespace flasko {

// What the feedback body says about the device and the game, read at the moment of sending.
struct FeedbackDevice {
    std::string appversion;
    std::string installversion;
    std::string device;
    std::string operatingSystem;  // the whole text; the body keeps it up to its first "/"
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::string uid;       // the analytics instance id
    std::string language;  // as the language manager gives it; the body has it in upper case
    std::string country;
    std::string package;

    static FeedbackDevice Current();
};

class NetWorkParam {
public:
    // The JSON text of the feedback body, keys in their fixed order, signed with the
    // configured salt (NetworkUtil::MD5Key).
    static std::string FeedBackParam(const std::string& email, const std::string& desc,
                                     const std::vector<std::string>& options,
                                     const nlohmann::ordered_json& otherInfo);
    static std::string FeedBackParam(const std::string& email, const std::string& desc,
                                     const std::vector<std::string>& options,
                                     const nlohmann::ordered_json& otherInfo, const FeedbackDevice& device,
                                     int64_t time, const std::string& salt);

    // Whole seconds (toward zero) from 1970-01-01 00:00 plus the device's UTC offset on that day
    // to `time`: for now, the Unix time minus the offset.
    static int64_t ConvertDateTimeToLong(std::chrono::system_clock::time_point time);
    // The MD5 of the decimal time followed by the salt, 32 lowercase hexadecimal digits.
    static std::string Signature(int64_t time, const std::string& salt);
};

}  // namespace flasko
