/*
 * Builds the special level cell and fills it for one level index. BuildTemplate creates the nodes
 * and stores the parts in the component; SetData then sets the look from the saved progress, and
 * can be called again with another index because it sets each part's visibility anew. SetShown
 * hides or shows the cell without touching its data. SetData and the image half of SetShown skip
 * parts that are not set.
 */
#include "view/SpecialCellLevel.h"

#include <string>

#include "core/Records.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "profile/ExtraTubeManager.h"
#include "profile/StatusManager.h"
#include "view/SpriteNames.h"
#include "view/TextBase.h"

namespace flasko {

namespace {

constexpr Color kTitle = Color::FromHex(0x08390F);

// Raycasts are off for these images, so that they don't take presses meant for the button on the
// root.
Image* AddImage(Node& parent, const char* name, Vec2 size, Vec2 at, std::string sprite = {}) {
    Node* n = parent.AddChild(name);
    n->SetSizeDelta(size);
    n->SetAnchoredPosition(at);
    auto* image = n->AddComponent<Image>(std::move(sprite));
    image->SetRaycastTarget(false);
    return image;
}

void Show(Image* image, bool show) {
    if (image) image->GetNode()->SetActive(show);
}

}  // namespace

void SpecialCellLevel::SetData(int levelIndex) {
    _levelIndex = levelIndex;
    const int highest = StatusManager::HighestSpecialLevelIndex();
    // With highest at 3, indices 0 to 2 are Complete, while 3 and anything above it are Unlock.
    // Lock is not assigned here.
    _cellStateType = levelIndex < highest ? SpecialCellStateType::Complete : SpecialCellStateType::Unlock;
    // Both states look complete.
    if (ImageBg) ImageBg->SetColor(_completeColor);
    Show(ImageBorder, false);
    Show(ImageLock, false);
    if (TextTitle) {
        TextTitle->GetNode()->SetActive(true);
        // Indices count from zero and the label from one: index 0 reads "1".
        TextTitle->SetText(std::to_string(levelIndex + 1));
        TextTitle->SetColor(kTitle);
    }
    Show(ImageFillBar, false);
    Show(ImageFillBg, false);
    if (FillText) FillText->GetNode()->SetActive(false);
    if (ImgExtraTubeUsed) {
        // Type and index must both match, as normal levels have indices too: having last played
        // normal level 4 does not affect special level 4.
        const bool playedLast =
            StatusManager::LastLevelType() == LevelType::Special && StatusManager::LastLevel() == levelIndex;
        const std::vector<bool>& history = ExtraTubeManager::Instance().GetSpecialAllExtraTubeHistory();
        // The range is tested before the lookup, so a negative index, or one past the end of the
        // history, counts as not used.
        const bool used = levelIndex >= 0 && static_cast<size_t>(levelIndex) < history.size() &&
                          history[static_cast<size_t>(levelIndex)];
        ImgExtraTubeUsed->SetActive(used && !playedLast);
    }
}

void SpecialCellLevel::SetShown(bool shown) {
    if (ImageBg) ImageBg->SetEnabled(shown);
    // Relies on BuildTemplate adding Content as the first child. The root node stays active; its
    // image is switched off separately because it lies outside Content.
    if (Node* first = GetNode()->Child(0)) first->SetActive(shown);
}

void SpecialCellLevel::BuildTemplate(Node& root) {
    root.SetSizeDelta({150, 170});
    auto* cell = root.AddComponent<SpecialCellLevel>();
    cell->ImageBg = root.AddComponent<Image>(std::string(SpriteNames::SpecialCell));
    cell->BtnCell = root.AddComponent<Button>();

    Node* content = root.AddChild("Content");
    content->SetStretch();

    Node* title = content->AddChild("TextTitle");
    title->SetStretch();
    title->SetOffsetMin({6, 14});
    title->SetOffsetMax({-6, 0});
    // Other keeps the palette out of it, as SetData sets the title's colour itself.
    cell->TextTitle = title->AddComponent<TextBase>("", TextBase::TextColor::Other);
    cell->TextTitle->SetFontSize(58);
    cell->TextTitle->SetBold(true);
    cell->TextTitle->SetRaycastTarget(false);

    Node* mark =
        AddImage(*content, "ImgExtraTubeUsed", {58, 58}, {-14, -18}, std::string(SpriteNames::ExtraTubeUsed))
            ->GetNode();
    // Both anchors sit at the top right corner, so the offset of -14, -18 is counted from there.
    mark->SetAnchors({1, 1}, {1, 1});
    mark->SetActive(false);
    cell->ImgExtraTubeUsed = mark;

    cell->ImageBorder =
        AddImage(*content, "ImageBorder", {150, 170}, {0, 0}, std::string(SpriteNames::SpecialCell));
    cell->ImageBorder->SetColor(Color::FromHex(0xC9A227));
    cell->ImageLock = AddImage(*content, "ImageLock", {70, 70}, {0, 18}, std::string(SpriteNames::Lock));
    cell->ImageFillBg = AddImage(*content, "ImageFillBg", {110, 18}, {0, -52});
    cell->ImageFillBg->SetColor(Color::FromHex(0x2B3550));
    // A child of the background with zero width, so the bar starts empty.
    cell->ImageFillBar = AddImage(*cell->ImageFillBg->GetNode(), "ImageFillBar", {0, 18}, {0, 0});
    cell->ImageFillBar->GetNode()->SetAnchors({0, 0}, {0, 1});
    cell->ImageFillBar->SetColor(Color::FromHex(0xFFD53A));
    Node* fill = content->AddChild("FillText");
    fill->SetSizeDelta({130, 36});
    fill->SetAnchoredPosition({0, -80});
    cell->FillText = fill->AddComponent<TextBase>("", TextBase::TextColor::White);
    cell->FillText->SetFontSize(26);
    cell->FillText->SetRaycastTarget(false);
    // ImageFillBar is not listed because it is hidden along with its parent, ImageFillBg.
    for (Image* hidden : {cell->ImageBorder.Get(), cell->ImageLock.Get(), cell->ImageFillBg.Get()})
        hidden->GetNode()->SetActive(false);
    fill->SetActive(false);
}

}  // namespace flasko
