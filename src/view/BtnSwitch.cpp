/*
 * Builds a switch from two stacked images and shows one of them according to a single flag. Awake
 * hooks up the tap, which flips the flag, repaints and reports to the owner; SetOn shares the
 * repaint but skips the sound and the report.
 */
#include "view/BtnSwitch.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "profile/GameConfig.h"
#include "profile/SoundManager.h"

namespace flasko {

BtnSwitch* BtnSwitch::Build(Node& parent, std::string name, Vec2 size) {
    Node* root = parent.AddChild(std::move(name));
    root->SetSizeDelta(size);
    root->AddComponent<Button>();
    for (const char* part : {"ImgOn", "ImgOff"}) {
        Node* n = root->AddChild(part);
        n->SetStretch();
        // Wrapped in a std::string so that the text is compared and not the pointers.
        n->AddComponent<Image>(part == std::string("ImgOn") ? "bg_ic_menu" : "bg_menu_close");
    }
    auto* sw = root->AddComponent<BtnSwitch>();
    sw->FindParts();
    sw->Refresh();
    return sw;
}

void BtnSwitch::FindParts() {
    Node& root = *GetNode();
    if (!_btn) _btn = root.GetComponentInChildren<Button>(true);
    if (!_imgOn) _imgOn = root.FindDeep("ImgOn");
    if (!_imgOff) _imgOff = root.FindDeep("ImgOff");
}

void BtnSwitch::Awake() {
    FindParts();
    if (_btn) _btn->AddClickListener([this] { OnClick(); });
    Refresh();
}

void BtnSwitch::SetOn(bool on) {
    _on = on;
    Refresh();
}

void BtnSwitch::Refresh() {
    if (_imgOn) _imgOn->SetActive(_on);
    if (_imgOff) _imgOff->SetActive(!_on);
}

void BtnSwitch::OnClick() {
    SoundManager::PlaySound(GameConfig::Temp_Btn_Sound);
    _on = !_on;
    Refresh();
    // Called last, so an owner that reads On() inside the callback already gets the new state.
    if (*OnSwitchClick) (*OnSwitchClick)(_on);
}

}  // namespace flasko
