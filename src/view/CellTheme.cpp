/*
 * Shows a skin or a coin reward in one reusable cell. InitData stores the indices and kind, shows
 * the pictures of that kind, then lets SetState handle the lock, selection mark and level label,
 * and finally binds the buttons. ShowCoins swaps the skin content for an amount and goes through
 * SetState too. Taps read the stored state and kind when they happen, so a cell can be filled
 * again without new listeners.
 */
#include "view/CellTheme.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/RectMask.h"
#include "engine/SpriteLoader.h"
#include "engine/TextFormat.h"
#include "profile/GLanguageKey.h"
#include "profile/GameConfig.h"
#include "profile/SoundManager.h"
#include "view/GameColors.h"
#include "view/SpriteNames.h"
#include "view/TextBase.h"
#include "view/ToastManager.h"

namespace flasko {

namespace {

constexpr Vec2 kTubeSize{80, 230};
// Gives a clip 230 * 0.58 = 133.4 high.
constexpr float kLiquidShare = 0.58f;  // of the tube's height, from its foot
// Colour indices for GameColors::Of, one per tube, so the list must be as long as the tube loop in
// BuildTemplate.
constexpr int kLiquidColors[3] = {3, 7, 10};

// Pictures made here ignore raycasts, so they do not take the press meant for the cell's or the
// lock's button.
Image* AddThemeImage(Node& parent, const std::string& name, Vec2 size, Vec2 position,
                     std::string sprite = {}) {
    Node* n = parent.AddChild(name);
    n->SetSizeDelta(size);
    n->SetAnchoredPosition(position);
    auto* image = n->AddComponent<Image>(std::move(sprite));
    image->SetRaycastTarget(false);
    image->SetPreserveAspect(true);
    return image;
}

}  // namespace

void CellTheme::InitData(SpriteLoader& loader, int dataIndex, ThemeManager::Type cellType, Type unlockType) {
    InitData(loader, 0, dataIndex, cellType, unlockType, false);
}

void CellTheme::InitData(SpriteLoader& loader, int index, int dataIndex, ThemeManager::Type cellType,
                         Type unlockType, bool levelLock) {
    _index = index;
    _dataIndex = dataIndex;
    _kind = cellType;
    ThemeManager& themes = ThemeManager::Instance();
    // Zero means there is no level to name. SetState tests for that, so this must be set before
    // SetState runs below.
    _unlockLevel =
        levelLock && cellType == ThemeManager::Type::Plug ? themes.GetPlugUnlockLevel(dataIndex) : 0;
    if (ImgLock) ImgLock->SetColor(_transParentColor);
    // Undoes an earlier ShowCoins when the cell is used for a skin again.
    if (SkinContent) SkinContent->SetActive(true);
    if (CoinContent) CoinContent->SetActive(false);
    const bool tube = cellType == ThemeManager::Type::Tube;
    const bool bg = cellType == ThemeManager::Type::Bg;
    const bool plug = cellType == ThemeManager::Type::Plug;
    for (size_t i = 0; i < ImgTubes.size(); ++i) {
        Node* glass = ImgTubes[i];
        // A glass with a holder of its own is switched through that holder, which takes the liquid
        // along. A glass placed directly in SkinContent is switched alone, since hiding its parent
        // would hide the other kinds of skin as well.
        if (Node* holder = glass->Parent(); holder && holder != SkinContent.Get()) {
            holder->SetActive(tube);
        } else {
            glass->SetActive(tube);
        }
        if (!tube) continue;
        glass->GetComponent<Image>()->SetSprite(loader.Load(Format(GameConfig::TubeSpriteName, dataIndex)));
        // The liquid gets a mask sprite of the same tube set, so its shape matches the glass. The
        // list may be shorter than the glass list.
        if (i < ImgLiquids.size())
            ImgLiquids[i]->SetSprite(loader.Load(Format(SpriteNames::TubeMask, dataIndex)));
    }
    if (ImgSkinBg) {
        ImgSkinBg->GetNode()->SetActive(bg);
        // Loaded only for a background cell; the other kinds just hide the image.
        if (bg) ImgSkinBg->SetSprite(loader.Load(Format(GameConfig::BgPreloadSpriteName, dataIndex)));
    }
    bool isOutside = false;
    // Stays empty for tubes and backgrounds. An empty name, also for a plug, hides the image and
    // clears its sprite without asking the loader.
    const std::string sprite = plug ? themes.GetPlugSprite(dataIndex, isOutside) : std::string();
    for (Image* image : ImgPlugs) {
        image->GetNode()->SetActive(plug && !sprite.empty());
        image->SetSprite(sprite.empty() ? sprite : loader.Load(sprite));
    }
    SetState(unlockType);
    Bind();
}

// InitData may run many times on one cell; the flag keeps the listeners from piling up and firing
// several times per tap.
void CellTheme::Bind() {
    if (_bound) return;
    _bound = true;
    if (BtnCell) BtnCell->AddClickListener([this] { OnCellClick(); });
    if (BtnLock) BtnLock->AddClickListener([this] { OnLockClick(); });
}

void CellTheme::OnCellClick() {
    // Locked and already selected cells ignore the tap. The callback is looked up at tap time, so
    // it can be set before or after InitData.
    if (*_state == Type::Unlock && *_onClick) (*_onClick)(_index, _dataIndex);
}

// The sound plays for every kind; a kind outside the three cases shows no toast.
void CellTheme::OnLockClick() {
    SoundManager::PlaySound(GameConfig::Temp_Btn_Sound);
    switch (*_kind) {
        case ThemeManager::Type::Tube:
            ToastManager::Instance().ShowToast(GLanguageKey::theme_tube_des);
            break;
        case ThemeManager::Type::Bg:
            ToastManager::Instance().ShowToast(GLanguageKey::theme_ball_and_bg_des);
            break;
        case ThemeManager::Type::Plug:
            ToastManager::Instance().ShowToast(GLanguageKey::toast_plug_level);
            break;
        default:
            break;
    }
}

void CellTheme::ShowCoins(int amount) {
    if (SkinContent) SkinContent->SetActive(false);
    if (CoinContent) CoinContent->SetActive(true);
    if (TextCoin) TextCoin->SetText(std::to_string(amount));
    // Unlock hides the lock, the selection mark and the level label, which an earlier skin may
    // have left showing.
    SetState(Type::Unlock);
}

// Sets each overlay on every call, so states can follow in any order. The label needs both a lock
// and a level above zero: a locked plug with level 12 reads "Lv.12", while a locked tube shows
// only the lock.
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

// Creates the parts that InitData and SetState look for. Children are added from back to front:
// tile, contents, lock, then the mark and label that must stay visible above it.
void CellTheme::BuildTemplate(Node& root) {
    root.SetSizeDelta({300, 360});
    auto* cell = root.AddComponent<CellTheme>();
    cell->BtnCell = root.AddComponent<Button>();

    Node* bg = root.AddChild("ImgBg");
    bg->SetStretch();
    cell->ImgBg = bg->AddComponent<Image>(std::string(SpriteNames::CellTile));

    Node* skin = root.AddChild("SkinContent");
    skin->SetStretch();
    cell->SkinContent = skin;
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        Node* holder = skin->AddChild("Tube" + n);
        holder->SetSizeDelta(kTubeSize);
        // Places the tubes at x = -82, 0 and 82; they are 80 wide, so a gap of 2 remains.
        holder->SetAnchoredPosition({(static_cast<float>(i) - 1) * 82.0f, 0});
        // The liquid, cut at its level, then the glass over it as on the board.
        Node* clip = holder->AddChild("LiquidClip" + n);
        // Anchored and pivoted at the holder's foot, so the clip's height alone sets the liquid's
        // level.
        clip->SetAnchors({0, 0}, {1, 0});
        clip->SetPivot({0.5f, 0});
        clip->SetSizeDelta({0, kTubeSize.y * kLiquidShare});
        clip->AddComponent<RectMask>();
        // The liquid keeps the full tube size and stands on the same foot as the clip. Its shape
        // therefore lines up with the glass, and the mask cuts it off at the top instead of
        // squashing it.
        Image* liquid = AddThemeImage(*clip, "ImgLiquid" + n, kTubeSize, {0, 0});
        liquid->GetNode()->SetAnchors({0.5f, 0}, {0.5f, 0});
        liquid->GetNode()->SetPivot({0.5f, 0});
        liquid->SetColor(GameColors::Of(kLiquidColors[i]));
        cell->ImgLiquids.push_back(liquid);
        cell->ImgTubes.push_back(AddThemeImage(*holder, "ImgTube" + n, kTubeSize, {0, 0})->GetNode());
    }
    cell->ImgSkinBg = AddThemeImage(*skin, "ImgSkinBg", {240, 300}, {0, 0});
    // The background fills its 240 by 300 frame, unlike the other pictures, which keep their
    // proportions.
    cell->ImgSkinBg->SetPreserveAspect(false);
    cell->ImgPlugs.push_back(AddThemeImage(*skin, "ImgPlug", {150, 150}, {0, 0}));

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
    // Coins stay hidden until ShowCoins is called.
    coins->SetActive(false);

    // The darkening follows the tile's rounded shape; a tap on it says how to unlock the skin.
    Node* lock = root.AddChild("ImgLock");
    lock->SetStretch();
    cell->ImgLock = lock->AddComponent<Image>(std::string(SpriteNames::CellTile));
    cell->ImgLock->SetColor(_transParentColor);
    cell->BtnLock = lock->AddComponent<Button>();
    AddThemeImage(*lock, "ImgLockIcon", {120, 120}, {0, 10}, std::string(SpriteNames::ThemeLock));

    cell->ImgSelect =
        AddThemeImage(root, "ImgSelect", {90, 90}, {110, -140}, std::string(SpriteNames::MarkYes))->GetNode();

    Node* level = root.AddChild("TextLevel");
    level->SetSizeDelta({260, 70});
    level->SetAnchoredPosition({0, -120});
    cell->TextLevel = level->AddComponent<TextBase>("", TextBase::TextColor::White);
    cell->TextLevel->SetFontSize(48);
    cell->TextLevel->SetFace(TextFace::Display);
    cell->TextLevel->SetBold(true);
    cell->TextLevel->SetOutlineColor(Color::FromHex(0x1B2440));
    cell->TextLevel->SetOutlineWidth(4);
    cell->TextLevel->SetRaycastTarget(false);

    // Run last, once the lock, mark and label exist, so that the template starts with all three
    // hidden.
    cell->SetState(Type::Unlock);
}

}  // namespace flasko
