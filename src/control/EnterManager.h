#pragma once
// Start-up: initialises the managers in their fixed order, writing an "Init" line after each.
// Steps whose manager does not exist in this build yet are skipped in place.
#include <string>
#include <vector>

namespace flasko {

class EnterManager {
public:
    // The managers' start-up, called once by the preload screen when it opens.
    static void InitManager();

    // What the boot sequence loaded, one line each (the headless start prints it).
    static std::vector<std::string> LoadedSummary();
};

}  // namespace flasko
