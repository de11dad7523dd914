#pragma once
// The build settings of the start scene: production services, the developer log and a test
// language. Its fields are set on the scene object before it wakes (the launcher fills them
// from the build, the command line and the developer's environment).
#include "engine/BrioMonoSingleton.h"
#include "engine/SystemLanguage.h"

namespace flasko {

class TestManager : public Clonable<TestManager, BrioMonoSingleton<TestManager>> {
public:
    bool product = false;        // production build: production services, logging forced off
    bool showLog = true;         // the developer log
    bool useTestConfig = false;  // show `language` instead of the device's
    SystemLanguage language = SystemLanguage::English;

    bool ShowLog() const { return showLog; }
    void SetShowLog(bool on);  // applies at once

    // The engine log follows showLog; the build's production flag follows product.
    void ShowLogCheck();

protected:
    // The production flag and the test language must be in place before the boot reads them.
    void AwakeSingleton() override;
    void Start() override;
};

}  // namespace flasko
