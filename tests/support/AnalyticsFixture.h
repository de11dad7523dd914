#pragma once
// A fresh install for analytics tests: an empty profile, the packaged configuration tables,
// recording SDK fakes, a non-production build, and every analytics singleton rebuilt.
#include <memory>

#include "analytics/AnalyticHandler.h"
#include "analytics/AnalyticHelper.h"
#include "analytics/AnalyticManager.h"
#include "analytics/FireBasePushManager.h"
#include "analytics/FirebaseHandler.h"
#include "analytics/FirebaseHelper.h"
#include "analytics/FirebaseManager.h"
#include "engine/BuildSettings.h"
#include "engine/MainThreadQueue.h"
#include "profile/MobleInfoManager.h"
#include "profile/TemplateManager.h"
#include "support/ProfileFixture.h"
#include "support/RecordingSdks.h"
#include "support/TestFolders.h"

namespace flasko::test {

inline void ResetAnalyticsSingletons() {
    // The Firebase helper first: its SDK stops answering before the layers above it go.
    FirebaseHelper::DestroyInstance();
    FirebaseHandler::DestroyInstance();
    FirebaseManager::DestroyInstance();
    FireBasePushManager::DestroyInstance();
    AnalyticManager::DestroyInstance();
    AnalyticHandler::DestroyInstance();
    AnalyticHelper::DestroyInstance();
    MobleInfoManager::DestroyInstance();
}

class AnalyticsFixture : public testing::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        BuildSettings::SetProduct(false);
        ResetAnalyticsSingletons();
        TemplateManager::Instance().Init();
        sdk = InstallRecordingSdks();
    }
    void TearDown() override {
        MainThreadQueue::Instance().Drain();  // what Firebase posted for the main thread
        ResetAnalyticsSingletons();
        BuildSettings::SetProduct(false);
        ProfileFixture::TearDown();
    }

    AnalyticManager& Analytics() { return AnalyticManager::Instance(); }

    std::shared_ptr<SdkRecord> sdk;
    CapturedLog log;
};

}  // namespace flasko::test
