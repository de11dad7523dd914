#include "view/CellTheme.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/TextFormat.h"
#include "profile/GameConfig.h"
#include "view/SpriteNames.h"
#include "view/TextBase.h"

namespace flasko {

namespace {

constexpr Color kTransparentColor{0, 0, 0, 0.6f};  // the lock's darkening

Image* AddThemeImage(Node& parent, const char* name, Vec2 size, Vec2 position, std::string sprite = {}) {
    Node* n = parent.AddChild(name);
    n->SetSizeDelta(size);
    n->SetAnchoredPosition(position);
    auto* image = n->AddComponent<Image>(std::move(sprite));
    image->SetRaycastTarget(false);
    image->SetPreserveAspect(true);
    return image;
}

}  // namespace

void CellTheme::InitData(int dataIndex, ThemeManager::Type cellType, Type unlockType) {
    _dataIndex = dataIndex;
    _kind = cellType;
    ThemeManager& themes = ThemeManager::Instance();
    _unlockLevel = cellType == ThemeManager::Type::Plug ? themes.GetPlugUnlockLevel(dataIndex) : 0;
    if (ImgLock) ImgLock->SetColor(kTransparentColor);
    if (SkinContent) SkinContent->SetActive(true);
    if (CoinContent) CoinContent->SetActive(false);
    const bool tube = cellType == ThemeManager::Type::Tube;
    const bool bg = cellType == ThemeManager::Type::Bg;
    const bool plug = cellType == ThemeManager::Type::Plug;
    for (Node* n : ImgTubes) {
        if (!n) continue;
        n->SetActive(tube);
        if (tube) n->GetComponent<Image>()->SetSprite(Format(GameConfig::TubeSpriteName, dataIndex));
    }
    if (ImgSkinBg) {
        ImgSkinBg->GetNode()->SetActive(bg);
        if (bg) ImgSkinBg->SetSprite(Format(GameConfig::BgPreloadSpriteName, dataIndex));
    }
    if (ImgPlug) {
        bool isOutside = false;
        const std::string sprite = plug ? themes.GetPlugSprite(dataIndex, isOutside) : std::string();
        ImgPlug->GetNode()->SetActive(plug && !sprite.empty());
        ImgPlug->SetSprite(sprite);
    }
    SetState(unlockType);
}

void CellTheme::ShowCoins(int amount) {
    if (SkinContent) SkinContent->SetActive(false);
    if (CoinContent) CoinContent->SetActive(true);
    if (TextCoin) TextCoin->SetText(std::to_string(amount));
    SetState(Type::Unlock);
}

void CellTheme::SetState(Type state) {
    _state = state;
    const bool locked = state == Type::Lock;
    if (ImgLock) ImgLock->GetNode()->SetActive(locked);
    if (ImgSelect) ImgSelect->SetActive(state == Type::Select);
    if (TextLevel) {
        const bool label = locked && _unlockLevel > 0;
        TextLevel->GetNode()->SetActive(label);
        if (label) TextLevel->SetText("Lv." + std::to_string(_unlockLevel));
    }
}

void CellTheme::BuildTemplate(Node& root) {
    root.SetSizeDelta({300, 360});
    root.AddComponent<Button>();
    auto* cell = root.AddComponent<CellTheme>();

    Node* bg = root.AddChild("ImgBg");
    bg->SetStretch();
    cell->ImgBg = bg->AddComponent<Image>(std::string(SpriteNames::CellTile));

    Node* skin = root.AddChild("SkinContent");
    skin->SetStretch();
    cell->SkinContent = skin;
    for (int i = 0; i < 3; ++i) {
        cell->ImgTubes.push_back(AddThemeImage(*skin,
                                               i == 0   ? "ImgTube0"
                                               : i == 1 ? "ImgTube1"
                                                        : "ImgTube2",
                                               {80, 230}, {(i - 1) * 82.0f, 0})
                                     ->GetNode());
    }
    cell->ImgSkinBg = AddThemeImage(*skin, "ImgSkinBg", {240, 300}, {0, 0});
    cell->ImgSkinBg->SetPreserveAspect(false);
    cell->ImgPlug = AddThemeImage(*skin, "ImgPlug", {150, 150}, {0, 0});

    Node* coins = root.AddChild("CoinContent");
    coins->SetStretch();
    cell->CoinContent = coins;
    AddThemeImage(*coins, "ImgCoin", {190, 190}, {0, 30}, std::string(SpriteNames::Coin));
    Node* amount = coins->AddChild("TextCoin");
    amount->SetSizeDelta({280, 90});
    amount->SetAnchoredPosition({0, -120});
    cell->TextCoin = amount->AddComponent<TextBase>("", TextBase::TextColor::White);
    cell->TextCoin->SetFontSize(72);
    cell->TextCoin->SetFace(TextFace::Display);
    cell->TextCoin->SetBold(true);
    cell->TextCoin->SetOutlineColor(Color::FromHex(0x7A3A06));
    cell->TextCoin->SetOutlineWidth(5);
    cell->TextCoin->SetRaycastTarget(false);
    coins->SetActive(false);

    Node* lock = root.AddChild("ImgLock");
    lock->SetStretch();
    cell->ImgLock = lock->AddComponent<Image>();
    cell->ImgLock->SetColor(kTransparentColor);
    AddThemeImage(*lock, "ImgLockIcon", {110, 110}, {0, 0}, std::string(SpriteNames::Lock));

    cell->ImgSelect =
        AddThemeImage(root, "ImgSelect", {90, 90}, {110, -140}, std::string(SpriteNames::MarkYes))->GetNode();

    Node* level = root.AddChild("TextLevel");
    level->SetSizeDelta({260, 70});
    level->SetAnchoredPosition({0, -130});
    cell->TextLevel = level->AddComponent<TextBase>("", TextBase::TextColor::White);
    cell->TextLevel->SetFontSize(48);
    cell->TextLevel->SetFace(TextFace::Display);
    cell->TextLevel->SetBold(true);
    cell->TextLevel->SetRaycastTarget(false);

    cell->SetState(Type::Unlock);
}

}  // namespace flasko
