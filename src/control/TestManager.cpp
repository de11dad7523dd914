/*
 * Applies the build settings: the production flag and test language on waking, the log switch at
 * start.
 */
#include "control/TestManager.h"

#include "engine/BuildSettings.h"
#include "engine/Log.h"
#include "profile/LanguageManager.h"

namespace flasko {

void TestManager::SetShowLog(bool on) {
    showLog = on;
    ShowLogCheck();
}

void TestManager::ShowLogCheck() {
    BuildSettings::SetProduct(product);
    Log::SetEnabled(showLog);
}

void TestManager::AwakeSingleton() {
    BuildSettings::SetProduct(product);
    LanguageManager::Instance().SetTestConfig(useTestConfig, language);
}

void TestManager::Start() {
    // Production overrides showLog; any other build leaves the log's state alone here.
    if (product) {
        showLog = false;
        ShowLogCheck();
    }
}

}  // namespace flasko
