#pragma once
// The boot component of the start scene. When the scene starts it prepares the display and
// opens the preload screen (InitGUI); the preload screen then runs the managers' start-up
// (InitManager) in its fixed order, writing an "Init" line after each named step.
#include <string>
#include <vector>

#include "engine/Component.h"

namespace flasko {

class EnterManager : public Clonable<EnterManager> {
public:
    // Invariant number formatting, the screens' templates, 60 fps, the canvas match for the
    // screen's shape, input, and the preload screen on the base layer.
    static void InitGUI();
    void TotalInit() { InitGUI(); }

    // The managers' start-up, called once by the preload screen when it opens. Managers that
    // live on the start scene (the controller, launch bookkeeping, build settings) are skipped
    // when the scene does not hold them.
    static void InitManager();

    // What the boot sequence loaded, one line each (the headless start prints it).
    static std::vector<std::string> LoadedSummary();

protected:
    void Start() override { InitGUI(); }
};

}  // namespace flasko
