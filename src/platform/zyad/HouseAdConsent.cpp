/*
 * Asks for consent on a card over the dimmed game and reports the outcome once the form closes.
 * Both buttons go through Answer, which stores the choice and closes; OnClose is the one place
 * that calls back.
 */
#include "platform/zyad/HouseAdConsent.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "platform/zyad/HouseAdArt.h"

namespace flasko {

using namespace HouseAdArt;

void HouseAdConsent::OnOpen() {
    if (BtnAdConsent) BtnAdConsent->AddClickListener([this] { Answer(true); });
    if (BtnAdNoConsent) BtnAdNoConsent->AddClickListener([this] { Answer(false); });
}

void HouseAdConsent::Answer(bool consent) {
    // Stored before closing, because OnClose reads it.
    _answer = consent;
    Close(true);
}

void HouseAdConsent::OnClose() {
    // Still empty when the back key closed the form, since that path skips Answer; the callback
    // must tell this apart from a refusal.
    const std::optional<bool>& answer = _answer;
    if (Data().OnDismissed) Data().OnDismissed(answer);
}

void HouseAdConsent::BuildTemplate(Node& root, HouseAdConsent& panel) {
    Node* dim = Backdrop(root, "");
    dim->GetComponent<Image>()->SetColor(Color::FromHex(0x000000, 0.6f));
    Node* card = Place(root, "ImgAdConsentCard", {0.5f, 0.5f}, {920, 860});
    card->AddComponent<Image>()->SetColor(Paper);
    Label(*card, "TextAdConsentTitle", "Your privacy choices", 58, Ink, true, {0.5f, 1}, {820, 100},
          {0, -50});
    Label(*card, "TextAdConsentBody",
          "Flasko and its ad partners would like to use data from this device to show ads that suit "
          "you and to measure them. You can change your choice at any time in the game's privacy settings.",
          38, Color::FromHex(0x4A3A60), false, {0.5f, 1}, {820, 330}, {0, -170});
    // The pill brings no button, so one is added here. It spans 200 to 320 above the card's bottom
    // edge, 30 clear of the refusal button, which ends at 170.
    Node* yes = CtaPill(*card, "BtnAdConsent", "Consent", {0.5f, 0}, {640, 120}, {0, 200});
    panel.BtnAdConsent = yes->AddComponent<Button>();
    Node* no = Place(*card, "BtnAdNoConsent", {0.5f, 0}, {640, 110}, {0, 60});
    no->AddComponent<Image>()->SetColor(Color::FromHex(0xE9E1F2));
    Label(*no, "TextAdNoConsent", "Do not consent", 44, Ink, true, {0.5f, 0.5f}, {600, 110});
    panel.BtnAdNoConsent = no->AddComponent<Button>();
}

}  // namespace flasko
