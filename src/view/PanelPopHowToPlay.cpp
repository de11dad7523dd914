#include "view/PanelPopHowToPlay.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "profile/GLanguageKey.h"
#include "profile/LanguageManager.h"
#include "profile/SoundManager.h"
#include "profile/GameConfig.h"

namespace flasko {

void PanelPopHowToPlay::OnOpen() {
    std::string_view key = GLanguageKey::common_ok;
    switch (Data().tutorialType) {
        case 1: key = GLanguageKey::game_guide_limit_content_1; break;
        case 2: key = GLanguageKey::game_guide_key_content; break;
        case 3: key = GLanguageKey::game_guide_rotate_content; break;
        default: break;
    }
    if (TextContent) TextContent->GetComponent<Text>()->SetText(LanguageManager::Instance().GetText(key));
    if (BtnClose) {
        BtnClose->GetComponent<Button>()->AddClickListener([this] {
            SoundManager::PlaySound(GameConfig::Temp_Btn_Sound);
            Close();
        });
    }
}

void PanelPopHowToPlay::BuildTemplate(Node& root, PanelPopHowToPlay& panel) {
    auto* dim = root.AddComponent<Image>();
    dim->SetColor(Color::FromHex(0x000000, 0.6f));

    Node* card = root.AddChild("ImgCard");
    card->SetSizeDelta({860, 620});
    card->AddComponent<Image>()->SetColor(Color::FromHex(0xFDF6E8));

    Node* content = card->AddChild("TextContent");
    content->SetSizeDelta({760, 360});
    content->SetAnchoredPosition({0, 80});
    auto* text = content->AddComponent<Text>();
    text->SetFontSize(48);
    text->SetWrap(true);
    text->SetColor(Color::FromHex(0x252525));
    panel.TextContent = content;

    Node* close = card->AddChild("BtnClose");
    close->SetSizeDelta({360, 130});
    close->SetAnchoredPosition({0, -200});
    close->AddComponent<Image>()->SetColor(Color::FromHex(0x3DBA5A));
    close->AddComponent<Button>();
    Node* label = close->AddChild("TextClose");
    label->SetStretch();
    label->AddComponent<Text>(std::string(LanguageManager::Instance().GetText(GLanguageKey::common_ok)))->SetFontSize(52);
    panel.BtnClose = close;
}

void PanelPopHowToPlay::RemapReferences(const CloneMap& map) {
    TextContent = map.Remap(TextContent);
    BtnClose = map.Remap(BtnClose);
}

}  // namespace flasko
