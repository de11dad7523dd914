// Every template the game registers: a copy is made, the template's cached tree is dropped, then
// the copy is opened (through the panel manager where it is a panel) and every button of it is
// pressed. A part left pointing into the template would touch freed memory, which the sanitizer
// build turns into a failure. A template registered anywhere joins this test by itself.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Button.h"
#include "engine/PanelManager.h"
#include "engine/ResourceLoader.h"
#include "platform/zyad/HouseAdOverlay.h"
#include "support/GameBootFixture.h"
#include "view/ScreenTemplates.h"

namespace flasko::test {
namespace {

std::vector<std::string> RegisteredTemplates() {
    // With the desktop's house ads, as the app registers them when its ad plugin is installed.
    ScreenTemplates::AddRegistrar(&HouseAdOverlay::RegisterTemplates);
    ScreenTemplates::Register();
    std::vector<std::string> names = ResourceLoader::Instance().Names();
    ResourceLoader::Instance().Clear();
    return names;
}

// Dialogs (the game's PanelPop... panels) and the house ads open over the game; other panels are
// screens.
bool IsDialog(const std::string& name) {
    return name.rfind("PanelPop", 0) == 0 || name.rfind("HouseAd", 0) == 0;
}

class TemplateCopyTest : public GameBootFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(TemplateCopyTest, ACopyOpensAndTakesItsButtonsWithItsTemplateGone) {
    const std::string& name = GetParam();
    ResourceLoader& loader = ResourceLoader::Instance();
    PanelManager& panels = PanelManager::Instance();
    // A screen's copy is the screen the boot goes on with: the splash the first frame opened
    // closes before it opens anything. Dialogs and views join a level in play.
    Launch();
    ASSERT_TRUE(loader.Has(name)) << "the game's boot registers every template";
    const bool isPanel = loader.Template(name).GetComponent<Panel>() != nullptr;
    const bool isScreen = isPanel && !IsDialog(name);
    if (isScreen) {
        panels.CloseAll(true);
        Step();
    } else {
        PlayLevel(5);
    }
    const PanelLayer layer = isScreen ? PanelLayer::Base : PanelLayer::PopUp;

    Node* copy = loader.Instantiate(name, panels.LayerRoot(layer), false);
    const NodeHandle handle = copy->Handle();
    loader.Unload(name);
    if (isPanel)
        ASSERT_NE(panels.OpenInstance(*copy, layer), nullptr);
    else
        copy->SetActive(true);
    StepSeconds(3);  // past the pop-in and the opening animations

    std::vector<std::pair<NodeHandle, Button*>> buttons;
    if (Node* root = handle.Get()) {
        for (Button* b : root->GetComponentsInChildren<Button>(true))
            buttons.emplace_back(b->GetNode()->Handle(), b);
    }
    for (const auto& [node, button] : buttons) {
        if (!node.Get() || !button->IsInteractable()) continue;  // gone with the panel, or hidden
        SCOPED_TRACE(node.Get()->Path());
        button->Click();
        StepSeconds(1.5f);
    }

    if (Node* root = handle.Get()) {
        if (Panel* panel = root->GetComponent<Panel>())
            panels.Close(panel, true);
        else
            root->Destroy();
    }
    StepSeconds(1);
}

INSTANTIATE_TEST_SUITE_P(Registered, TemplateCopyTest, ::testing::ValuesIn(RegisteredTemplates()),
                         [](const ::testing::TestParamInfo<std::string>& tested) { return tested.param; });

}  // namespace
}  // namespace flasko::test
