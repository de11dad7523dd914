#pragma once
// The ad plugin's consent form, for players where a consent law applies: consent or not; the
// back key dismisses it without an answer.
#include <functional>
#include <optional>

#include "engine/Panel.h"

namespace flasko {

class Button;

struct HouseAdConsentData : PanelData {
    // The answer, or none when the form was dismissed without one.
    std::function<void(std::optional<bool> consent)> OnDismissed;
};

class HouseAdConsent : public Clonable<HouseAdConsent, PanelOf<HouseAdConsentData>> {
public:
    Part<Button> BtnAdConsent{this};
    Part<Button> BtnAdNoConsent{this};

    static void BuildTemplate(Node& root, HouseAdConsent& panel);

protected:
    void OnOpen() override;
    void OnClose() override;
    void OnBack() override { Close(true); }

private:
    void Answer(bool consent);
    Fresh<std::optional<bool>> _answer;
};

}  // namespace flasko
