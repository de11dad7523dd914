/*
 * Fills one level cell and builds the template it comes from. SetData places the level against the
 * highest one reached, and SetType turns the resulting state into tile colour, title colour and
 * gift visibility. BuildTemplate attaches the parts that these two later change through
 * null-checked references.
 */
#include "view/CellLevel.h"

#include <string>

#include "engine/Button.h"
#include "engine/ClipPlayer.h"
#include "engine/Image.h"
#include "profile/ExtraTubeManager.h"
#include "view/SpriteNames.h"
#include "view/TextBase.h"

namespace flasko {

namespace {

constexpr Color kLockBg = Color::FromHex(0x858585);
constexpr Color kLockTitle = Color::FromHex(0x5F5F5F);
constexpr Color kPlayBg = Color::FromHex(0x71D63D);
constexpr Color kPlayTitle = Color::FromHex(0x08390F);
constexpr Color kRewardBg = Color::FromHex(0xFFD53A);

// The gift rocks a little, then rests.
Clip GiftShake() {
    Clip clip;
    clip.name = std::string(CellLevel::GiftShakeClip);
    clip.loop = true;
    // Swings shrink from 14 to 6 degrees and end upright at 0.5. The last key holds 0 until 1.6,
    // so each loop rests for 1.1 before shaking again.
    clip.tracks.push_back({"",
                           ClipProperty::RotationZ,
                           {{0, 0}, {0.1f, 14}, {0.2f, -12}, {0.3f, 9}, {0.4f, -6}, {0.5f, 0}, {1.6f, 0}}});
    return clip;
}

}  // namespace

void CellLevel::SetData(int levelIndex, int highestLevelIndex, bool plugReward) {
    _levelIndex = levelIndex;
    if (TextTitle) TextTitle->SetText(std::to_string(levelIndex + 1));
    // Hidden first, because only the completed branch decides it again; a refilled cell would
    // otherwise keep an old mark.
    if (ImgExtraTubeUsed) ImgExtraTubeUsed->SetActive(false);
    // With a highest index of 10, index 9 is complete, 10 is playable and 11 is locked or shows
    // the gift. The title is one higher than the index, so index 10 reads "11".
    if (levelIndex < highestLevelIndex) {
        SetType(Type::Complete);
        const std::vector<bool>& history = ExtraTubeManager::Instance().AddTubeLevel();
        // The history may be shorter than the level list; a level without an entry counts as won
        // without the extra tube.
        const bool used = levelIndex >= 0 && static_cast<size_t>(levelIndex) < history.size() &&
                          history[static_cast<size_t>(levelIndex)];
        if (ImgExtraTubeUsed) ImgExtraTubeUsed->SetActive(used);
    } else if (levelIndex > highestLevelIndex) {
        SetType(plugReward ? Type::PlugReward : Type::Lock);
    } else {
        SetType(Type::Unlock);
    }
    // Runs after SetType, which decides whether the gift is active, and on every SetData, even
    // when the state has not changed.
    if (ImgGift && ImgGift->ActiveSelf()) {
        if (auto* clip = ImgGift->GetComponent<ClipPlayer>()) clip->Play(GiftShakeClip);
    }
}

void CellLevel::SetType(Type type) {
    // The state starts as None, which SetData never passes, so the first call always applies the
    // colours.
    if (type == *_cellLevelType) return;
    _cellLevelType = type;
    const bool reward = type == Type::PlugReward;
    // Unlock and Complete share the play colours.
    if (ImgBg) ImgBg->SetColor(type == Type::Lock ? kLockBg : reward ? kRewardBg : kPlayBg);
    if (TextTitle) {
        TextTitle->GetNode()->SetActive(!reward);
        TextTitle->SetColor(type == Type::Lock ? kLockTitle : kPlayTitle);
    }
    if (ImgGift) ImgGift->SetActive(reward);
}

void CellLevel::BuildTemplate(Node& root) {
    root.SetSizeDelta(CellSize);
    auto* cell = root.AddComponent<CellLevel>();
    cell->BtnCell = root.AddComponent<Button>();

    Node* bg = root.AddChild("ImgBg");
    bg->SetStretch();
    cell->ImgBg = bg->AddComponent<Image>(std::string(SpriteNames::LevelCell));

    Node* title = root.AddChild("TextTitle");
    title->SetStretch();
    title->SetOffsetMin({6, 14});
    title->SetOffsetMax({-6, 0});
    cell->TextTitle = title->AddComponent<TextBase>("", TextBase::TextColor::Other);
    cell->TextTitle->SetFontSize(58);
    cell->TextTitle->SetBold(true);
    cell->TextTitle->SetRaycastTarget(false);

    Node* gift = root.AddChild("ImgGift");
    gift->SetSizeDelta({110, 110});
    gift->SetAnchoredPosition({0, 6});
    gift->AddComponent<Image>(std::string(SpriteNames::LevelGift))->SetRaycastTarget(false);
    gift->AddComponent<ClipPlayer>()->AddClip(GiftShake());
    gift->SetActive(false);
    cell->ImgGift = gift;

    Node* mark = root.AddChild("ImgExtraTubeUsed");
    mark->SetSizeDelta({58, 58});
    mark->SetAnchors({1, 1}, {1, 1});
    mark->SetAnchoredPosition({-14, -18});
    mark->AddComponent<Image>(std::string(SpriteNames::ExtraTubeUsed))->SetRaycastTarget(false);
    mark->SetActive(false);
    cell->ImgExtraTubeUsed = mark;
}

}  // namespace flasko
