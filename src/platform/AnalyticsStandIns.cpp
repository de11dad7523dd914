#include "platform/AnalyticsStandIns.h"

#include <memory>

#include "analytics/AnalyticHelper.h"
#include "analytics/FirebaseHelper.h"
#include "platform/adjust/AdjustStandIn.h"
#include "platform/analyticsdk/AnalyticSdkStandIn.h"
#include "platform/facebook/FacebookStandIn.h"
#include "platform/firebase/FirebaseStandIn.h"
#include "profile/GameConfig.h"

namespace flasko {

void AnalyticsStandIns::Install(const std::filesystem::path& profileFolder) {
    FirebaseStandInOptions firebase;
    // Read once and handed over with the options, so the settings must already hold the server
    // root when Install runs.
    firebase.serverRoot = GameConfig::Settings().GameServerRoot;
    FirebaseHelper::Instance().SetSdk(std::make_unique<FirebaseStandIn>(profileFolder, firebase));
    auto& helper = AnalyticHelper::Instance();
    helper.SetAdjustSdk(std::make_unique<AdjustStandIn>(profileFolder));
    helper.SetAnalyticSdk(std::make_unique<AnalyticSdkStandIn>(profileFolder));
    helper.SetFacebookSdk(std::make_unique<FacebookStandIn>(profileFolder));
}

void AnalyticsStandIns::Shutdown() {
    FirebaseHelper::Instance().SetSdk(nullptr);
}

}  // namespace flasko
