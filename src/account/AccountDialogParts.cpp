/*
 * Builds and fills the shared pieces of the account dialogs. The free functions place a text or a
 * button on a card and attach localized strings to it. MigrationCompare works in two stages: Build
 * creates the node tree and records each text in its parts, then Show writes titles, labels and
 * numbers into them, and SetUploading turns the arrow. Rows are matched by index alone, so the row
 * names, labels and values must keep the same order.
 */
#include "account/AccountDialogParts.h"

#include <string>

#include "account/AccountSprites.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "profile/GLanguageKey.h"
#include "view/SpriteNames.h"
#include "view/UIExtension.h"

namespace flasko {

namespace {

// Vertical budget of the panel: 100 for the header plus 4 rows of 96 is 484, which fits the panel
// height of 500 with 16 to spare.
constexpr float kHeaderHeight = 100;
constexpr float kRowHeight = 96;
constexpr float kLabelLeft = -300;  // the labels start here; the coin's icon sits before
constexpr float kLabelWidth = 270;
// Column centres, measured from the panel's middle. With a width of 220 the cloud column spans
// -120 to 100 and the local one 145 to 365, inside the right edge at 390.
constexpr float kCloudX = -10;
constexpr float kLocalX = 255;
constexpr float kColumnWidth = 220;
constexpr Color kValueColor = Color::FromHex(0x2B3550);
constexpr Color kHeaderColor = Color::FromHex(0x3F6BDD);
constexpr Color kStripe = Color::FromHex(0xE2EAF6);

}  // namespace

namespace AccountDialogParts {

// The text starts out empty; callers give it content afterwards, for example through SetKey.
TextBase* AddText(Node& parent, const char* name, Vec2 size, Vec2 position, float fontSize,
                  TextBase::TextColor color) {
    Node* node = parent.AddChild(name);
    node->SetSizeDelta(size);
    node->SetAnchoredPosition(position);
    auto* text = node->AddComponent<TextBase>("", color);
    text->SetFontSize(fontSize);
    text->SetWrap(true);
    return text;
}

BtnCommon* AddButton(Node& parent, const char* name, BtnCommon::Color color, Vec2 size, Vec2 position) {
    BtnCommon::Style style;
    style.color = color;
    style.size = BtnCommon::Size::Middle;
    style.type = BtnCommon::Type::Text;
    style.rectSize = size;
    BtnCommon* button = BtnCommon::Build(parent, name, style);
    button->GetNode()->SetAnchoredPosition(position);
    return button;
}

// A null text is ignored, so callers can pass on a part that may be absent.
void SetKey(TextBase* text, std::string_view key) {
    if (text) UIExtension::LocalizationText(*text, key);
}

// A button without a title text is fine too, since SetKey does the second null check.
void SetButtonKey(BtnCommon* button, std::string_view key) {
    if (button) SetKey(button->TextTitle(), key);
}

}  // namespace AccountDialogParts

MigrationCompare* MigrationCompare::Build(Node& parent, Vec2 position) {
    Node* root = parent.AddChild("MigrationCompare");
    root->SetSizeDelta(Size);
    root->SetAnchoredPosition(position);
    root->AddComponent<Image>(std::string(AccountSprites::CompareBg));
    auto* compare = root->AddComponent<MigrationCompare>();

    // Makes one text node with an explicit colour. Unlike AddText it leaves wrapping alone, so the
    // two headers turn it on themselves.
    auto text = [&](Node& at, const char* name, Vec2 size, Vec2 pos, float fontSize, Color color, bool bold) {
        Node* n = at.AddChild(name);
        n->SetSizeDelta(size);
        n->SetAnchoredPosition(pos);
        auto* t = n->AddComponent<TextBase>();
        t->SetColorType(TextBase::TextColor::Other);
        t->SetColor(color);
        t->SetFontSize(fontSize);
        t->SetBold(bold);
        return t;
    };
    const float top = Size.y / 2;
    // The headers leave the arrow between them its own room.
    const Vec2 header{kColumnWidth - 16, kHeaderHeight - 10};
    compare->TextCloud =
        text(*root, "TextCloud", header, {kCloudX, top - kHeaderHeight / 2}, 36, kHeaderColor, true);
    compare->TextLocal =
        text(*root, "TextLocal", header, {kLocalX, top - kHeaderHeight / 2}, 36, kHeaderColor, true);
    compare->TextCloud->SetWrap(true);
    compare->TextLocal->SetWrap(true);
    Node* arrow = root->AddChild("ImgArrow");
    arrow->SetSizeDelta({54, 36});
    // Midway between the columns, x = 122.5. The headers are 204 wide and leave 92 to 153 free,
    // and the arrow, 54 wide, takes 95.5 to 149.5 of it.
    arrow->SetAnchoredPosition({(kCloudX + kLocalX) / 2, top - kHeaderHeight / 2});
    compare->ImgArrow = arrow->AddComponent<Image>(std::string(AccountSprites::CompareArrow));

    // The order here fixes the row index that Show relies on; a new row needs RowCount, this list
    // and the three arrays in Show changed together.
    static constexpr const char* kRows[RowCount] = {"RowCoin", "RowLevel", "RowBackground", "RowTube"};
    for (int i = 0; i < RowCount; ++i) {
        // Centre of row i, counted down from the header. With top = 250, row 0 sits at 102 and row
        // 3 at -186.
        const float y = top - kHeaderHeight - kRowHeight * (static_cast<float>(i) + 0.5f);
        Node* row = root->AddChild(kRows[i]);
        row->SetSizeDelta({Size.x - 40, kRowHeight - 8});
        // Rows are centred at x = 0, so the column positions mean the same inside a row as on the
        // panel.
        row->SetAnchoredPosition({0, y});
        // Rows 0 and 2 get a background stripe; the others show the panel behind them.
        if (i % 2 == 0) row->AddComponent<Image>()->SetColor(kStripe);
        TextBase* label = text(*row, "TextLabel", {kLabelWidth, kRowHeight},
                               {kLabelLeft + kLabelWidth / 2, 0}, 38, Color::FromHex(0x6A7692), false);
        label->SetAlignment(TextAlign::MiddleLeft);
        compare->TextRowLabels.push_back(label);
        compare->TextCloudValues.push_back(
            text(*row, "TextCloudValue", {kColumnWidth, kRowHeight}, {kCloudX, 0}, 46, kValueColor, true));
        compare->TextLocalValues.push_back(
            text(*row, "TextLocalValue", {kColumnWidth, kRowHeight}, {kLocalX, 0}, 46, kValueColor, true));
        // Only the coin row has an icon. It spans -360 to -312, ending 12 before the label starts.
        if (i == 0) {
            Node* coin = row->AddChild("ImgCoin");
            coin->SetSizeDelta({48, 48});
            coin->SetAnchoredPosition({kLabelLeft - 36, 0});
            coin->AddComponent<Image>(std::string(SpriteNames::Coin));
        }
    }
    return compare;
}

void MigrationCompare::Show(const MigratItemData& cloud, const MigratItemData& local) {
    AccountDialogParts::SetKey(TextCloud, GLanguageKey::sync_cloud);
    AccountDialogParts::SetKey(TextLocal, GLanguageKey::sync_local);
    const std::string_view labels[RowCount] = {GLanguageKey::common_coin, GLanguageKey::common_level,
                                               GLanguageKey::common_background, GLanguageKey::common_tube};
    // HighestLevel counts from zero, so a stored 11 is shown as 12.
    const std::array<int, RowCount> cloudValues{cloud.CoinCnt, cloud.HighestLevel + 1, cloud.BGCnt,
                                                cloud.TubeCnt};
    const std::array<int, RowCount> localValues{local.CoinCnt, local.HighestLevel + 1, local.BGCnt,
                                                local.TubeCnt};
    // Stops at the shorter of the label list and RowCount, so a panel whose labels are not filled
    // in yet is simply skipped.
    for (size_t i = 0; i < TextRowLabels.size() && i < RowCount; ++i) {
        AccountDialogParts::SetKey(TextRowLabels[i], labels[i]);
        if (TextCloudValues[i]) TextCloudValues[i]->SetText(std::to_string(cloudValues[i]));
        if (TextLocalValues[i]) TextLocalValues[i]->SetText(std::to_string(localValues[i]));
    }
}

void MigrationCompare::SetUploading(bool upload) {
    // The unflipped arrow points right, from the cloud column to this device; a scale of -1 on x
    // mirrors it for an upload.
    if (ImgArrow) ImgArrow->GetNode()->SetLocalScale(Vec3(upload ? -1.0f : 1.0f, 1, 1));
}

}  // namespace flasko
