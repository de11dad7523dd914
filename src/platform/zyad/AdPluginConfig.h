#pragma once
// How the desktop ad plugin behaves, read from "ad_plugin.json" in the profile folder. Every
// field is optional; the defaults fill every request, so a new player sees ads as on a phone.
// A file that is missing or cannot be used as a whole gives the defaults, with one log line.
//
//   {
//     "fill_rate": 1,                  // or per format: {"banner": 1, "mrec": 1, "interstitial": 1,
//                                      //                 "rewarded": 1, "open_app": 1}, each 0 to 1
//     "load_seconds": 1,               // from a load request to its answer
//     "fail_next_loads": 0,            // so many load requests in a row fail, then loads fill again
//     "display_failures": 0,           // so many interstitial or rewarded shows fail to display
//     "subject_to_gdpr": false,        // the consent law applies (consent check and form)
//     "mediation": "max",              // "max" or "admob": the plugin's "ad_md_style"
//     "interstitial_close_seconds": 5, // the interstitial's close button appears after this
//     "rewarded_seconds": 15,          // the rewarded video's length; the reward comes at its end
//     "seed": 1,                       // the fill draws
//     "remote_config": {}              // the plugin's own remote values ("adsdk_enable_banner": false)
//   }
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "ads/ZyAdConstants.h"

namespace flasko {

struct AdPluginFillRates {
    double Banner = 1;
    double MRec = 1;
    double Interstitial = 1;
    double Rewarded = 1;
    double OpenApp = 1;
};

struct AdPluginConfigParse;

struct AdPluginConfig {
    static constexpr const char* FileName = "ad_plugin.json";

    AdPluginFillRates FillRate;
    double LoadSeconds = 1;
    int FailNextLoads = 0;
    int DisplayFailures = 0;
    bool SubjectToGdpr = false;
    flasko::Mediation Mediation = flasko::Mediation::Max;
    double InterstitialCloseSeconds = 5;
    double RewardedSeconds = 15;
    uint32_t Seed = 1;
    nlohmann::json RemoteConfig = nlohmann::json::object();

    // The settings of a JSON text; the error names the first field that cannot be used.
    static AdPluginConfigParse Parse(std::string_view text);
    // The profile folder's file, or the defaults (with the one line saying why).
    static AdPluginConfig Load(const std::filesystem::path& profileFolder);
};

struct AdPluginConfigParse {
    std::optional<AdPluginConfig> config;
    std::string error;
};

}  // namespace flasko
