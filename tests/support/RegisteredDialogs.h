#pragma once
// The names of every registered dialog template (a "PanelPop..." with a panel), for tests that go
// through all of them; dialogs registered later join by themselves.
#include <string>
#include <vector>

#include "engine/Panel.h"
#include "engine/ResourceLoader.h"
#include "view/ScreenTemplates.h"

namespace flasko::test {

inline std::vector<std::string> RegisteredDialogs() {
    ScreenTemplates::Register();
    std::vector<std::string> dialogs;
    for (const std::string& name : ResourceLoader::Instance().Names()) {
        if (name.rfind("PanelPop", 0) == 0 && ResourceLoader::Instance().Template(name).GetComponent<Panel>())
            dialogs.push_back(name);
    }
    ResourceLoader::Instance().Clear();
    return dialogs;
}

}  // namespace flasko::test
