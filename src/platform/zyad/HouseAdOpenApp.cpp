/*
 * Builds the ad with two separate press areas, the creative above and a strip along the bottom
 * that continues to the app, and reports when the panel hides. There is no countdown, so it can be
 * closed at once.
 */
#include "platform/zyad/HouseAdOpenApp.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "platform/zyad/HouseAdArt.h"

namespace flasko {

using namespace HouseAdArt;

void HouseAdOpenApp::OnHide() {
    if (Data().OnClosed) Data().OnClosed();
}

void HouseAdOpenApp::BuildTemplate(Node& root, HouseAdOpenApp& panel) {
    Backdrop(root, FullBackground);
    Node* creative = root.AddChild("BtnAdClick");
    creative->SetStretch();
    // The creative starts 260 above the bottom and the strip is 200 high, so a gap of 60 keeps a
    // press meant for one off the other.
    creative->SetOffsetMin({0, 260});
    creative->SetOffsetMax({0, -160});
    creative->AddComponent<Image>()->SetColor(Color(1, 1, 1, 0));
    panel.BtnAdClick = creative->AddComponent<Button>();
    Sprite(*creative, "ImgAdIcon", AppIcon, {0.5f, 1}, {230, 230}, {0, -40});
    Text* title = Label(*creative, "TextAdTitle", "New tube colours", 96, Color::White(), true, {0.5f, 1},
                        {980, 130}, {0, -300});
    title->SetOutlineColor(Color::FromHex(0x2A1457, 0.8f));
    title->SetOutlineWidth(7);
    Label(*creative, "TextAdBody", "Fresh glass, plugs and backgrounds in Flasko's theme shop.", 48,
          Color::FromHex(0xFFF1DE), false, {0.5f, 1}, {920, 140}, {0, -440});
    Sprite(*creative, "ImgAdArt", Scene, {0.5f, 0}, {780, 780}, {0, 60});

    AdBadge(root, {0, 1}, {40, -70});

    // The whole strip carries the shared close button name, so whatever looks for that name finds
    // it here as well.
    Node* resume = Place(root, std::string(CloseButtonName), {0.5f, 0}, {1080, 200});
    resume->AddComponent<Image>()->SetColor(Color::FromHex(0x10081E, 0.78f));
    Label(*resume, "TextAdContinue", "Continue to app  \xE2\x80\xBA", 52, Color::White(), true, {0.5f, 0.5f},
          {900, 120}, {0, 10});
    panel.BtnAdClose = resume->AddComponent<Button>();
}

}  // namespace flasko
