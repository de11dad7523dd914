/*
 * Builds one row with a check box and a title, and ties a Toggle on the row to the check mark. The
 * title gets its font and colour here but no text, so the caller fills it in.
 */
#include "view/CellFeedback.h"

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Toggle.h"
#include "view/SpriteNames.h"
#include "view/TextBase.h"

namespace flasko {

namespace {

constexpr float kBoxSize = 72;
constexpr Color kTitleColor = Color::FromHex(0x2B3550);

}  // namespace

CellFeedback* CellFeedback::Build(Node& parent, std::string name, std::string content) {
    Node* row = parent.AddChild(std::move(name));
    row->SetSizeDelta(CellSize);
    auto* cell = row->AddComponent<CellFeedback>();
    cell->content = std::move(content);
    // The row takes the press wherever it lands.
    auto* hit = row->AddComponent<Image>();
    hit->SetColor(Color::Clear());

    Node* box = row->AddChild("ImgCheckBox");
    box->SetAnchors({0, 0.5f}, {0, 0.5f});
    box->SetSizeDelta({kBoxSize, kBoxSize});
    // 72 / 2 + 12 = 48 is the box's centre, so it spans 12 to 84. The title starts at 112, a gap
    // of 28, and is 656 wide in the 780 row.
    box->SetAnchoredPosition({kBoxSize / 2 + 12, 0});
    box->AddComponent<Image>(std::string(SpriteNames::CheckBox))->SetRaycastTarget(false);
    Node* mark = box->AddChild("ImgCheckMark");
    mark->SetStretch();
    mark->AddComponent<Image>(std::string(SpriteNames::CheckMark))->SetRaycastTarget(false);

    Node* title = row->AddChild("TextTitle");
    title->SetStretch();
    title->SetOffsetMin({kBoxSize + 40, 0});
    title->SetOffsetMax({-12, 0});
    cell->TextTitle = title->AddComponent<TextBase>();
    cell->TextTitle->SetColorType(TextBase::TextColor::Other);
    // Set after the colour type, so this explicit colour is the last one applied.
    cell->TextTitle->SetColor(kTitleColor);
    cell->TextTitle->SetFontSize(42);
    cell->TextTitle->SetAlignment(TextAlign::MiddleLeft);

    cell->ToggleCheck = row->AddComponent<Toggle>();
    cell->ToggleCheck->SetGraphicNode(mark);
    cell->ToggleCheck->SetIsOnWithoutNotify(false);
    return cell;
}

bool CellFeedback::IsChosen() const {
    // A row without a toggle counts as not chosen.
    return ToggleCheck && ToggleCheck->IsOn();
}

}  // namespace flasko
