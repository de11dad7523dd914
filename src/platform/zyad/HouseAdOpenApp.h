#pragma once
// The open-app house ad, shown when the player comes back to the game: a full-screen creative
// with "Continue to app" at the bottom (the close button). The back key closes it too.
#include <functional>

#include "platform/zyad/HouseAdScreen.h"

namespace flasko {

struct HouseAdOpenAppData : PanelData {
    std::function<void()> OnClosed;
};

class HouseAdOpenApp : public Clonable<HouseAdOpenApp, PanelOf<HouseAdOpenAppData, HouseAdScreen>> {
public:
    static void BuildTemplate(Node& root, HouseAdOpenApp& panel);

protected:
    void OnHide() override;
    void OnBack() override { Close(true); }
};

}  // namespace flasko
