// The game screen's template: the frame, the board's rows, the header and the bottom bar. What
// the screen does with them is in PanelGame.cpp.
#include <string>

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/HorizontalLayout.h"
#include "engine/Text.h"
#include "view/BtnCommon.h"
#include "view/PanelBase.h"
#include "view/PanelGame.h"
#include "view/SpriteNames.h"
#include "view/TubeRowLayout.h"

namespace flasko {

namespace {

// Builds a centred caption or title as a child node and returns its Text, so that callers can
// override the shared look, as BuildTemplate does with the title's outline and a colour. The size
// is the box the text must fit.
Text* AddLabel(Node& parent, const char* name, Vec2 size, Vec2 position, float fontSize) {
    Node* n = parent.AddChild(name);
    n->SetSizeDelta(size);
    n->SetAnchoredPosition(position);
    auto* text = n->AddComponent<Text>();
    text->SetFontSize(fontSize);
    text->SetBold(true);
    text->SetFace(TextFace::Display);
    // The lower bound follows the requested size: a title asked for at 84 may shrink to about 46,
    // a caption at 38 to about 21.
    text->SetBestFit(fontSize * 0.55f);  // a long caption or title shrinks within its place
    text->SetOutlineColor(Color::FromHex(0x14203A, 0.75f));
    text->SetOutlineWidth(4);
    return text;
}

// A round game button with its caption underneath.
BtnCommon* AddBarButton(Node& bar, const char* name, const char* icon, float x, const char* labelName,
                        Part<Text>& label) {
    // Button and caption hang under one slot, so moving or hiding the slot takes both along. The
    // caption's Text goes out through the label parameter, while the button is the return value.
    Node* slot = bar.AddChild(std::string(name) + "Slot");
    slot->SetSizeDelta({220, 260});
    slot->SetAnchoredPosition({x, 0});
    BtnCommon::Style style;
    style.isGameBtn = true;
    style.type = BtnCommon::Type::Icon;
    style.size = BtnCommon::Size::Middle;
    style.icon = icon;
    style.rectSize = {176, 176};
    BtnCommon* button = BtnCommon::Build(*slot, name, style);
    button->GetNode()->SetAnchoredPosition({0, 30});
    // Right under the button, so the caption stays clear of the banner's band below the bar.
    label = AddLabel(*slot, labelName, {240, 48}, {0, -81}, 38);
    return button;
}

}  // namespace

// Creates the node tree under root and points the panel's parts at it. The two tube rows start
// empty, and sibling branches hold the board, the header and the footer, so each can be shown,
// faded or moved without the others.
void PanelGame::BuildTemplate(Node& root, PanelGame& panel) {
    Node* baseNode = root.AddChild("PanelBase");
    panel.Base = &PanelBase::Build(*baseNode);

    // The board.
    Node* board = root.AddChild("CGMainGameLayout");
    board->SetStretch();
    // This group covers the rows and the pull layer but not the header or footer, which hang
    // directly under root. Its alpha therefore leaves the title and the buttons alone.
    panel.CGMainGameLayout = board->AddComponent<CanvasGroup>();
    Node* area = board->AddChild("ImgMainGameLayout");
    area->SetStretch();
    // Keeps the board between the bars: the bottom inset is the full FooterHeight, banner band
    // included, and the top inset is the header's height.
    area->SetOffsetMin({0, PanelBase::FooterHeight});
    area->SetOffsetMax({0, -PanelBase::HeaderHeight});
    panel.ImgMainGameLayout = area;
    Node* container = area->AddChild("ImgTotalTubeLayout");
    container->SetSizeDelta({1080, 1315});
    panel.ImgTotalTubeLayout = container;
    for (const char* name : {"TubeLayoutTop", "TubeLayoutBottom"}) {
        Node* row = container->AddChild(name);
        row->SetSizeDelta({1080, TubeRowLayout::NormalCell.y});
        auto* layout = row->AddComponent<HorizontalLayout>();
        layout->SetChildAlignment(ChildAlignment::MiddleCenter);
        // The row's width leaves this air beside its outer cells (TubeRowLayout::RowWidth).
        layout->SetPadding({TubeRowLayout::EdgeAir, TubeRowLayout::EdgeAir, 0, 0});
        (std::string(name) == "TubeLayoutTop" ? panel.TubeLayoutTop : panel.TubeLayoutBottom) = row;
    }
    // A sibling of the row container, so the rows' horizontal layouts do not arrange what is
    // placed in it.
    Node* pull = area->AddChild("ImgTubePullLayout");
    pull->SetStretch();
    panel.ImgTubePullLayoutNode = pull;

    // The header: title and settings.
    Node* header = root.AddChild("Header");
    header->SetAnchors({0, 1}, {1, 1});
    header->SetPivot({0.5f, 1});
    header->SetSizeDelta({0, PanelBase::HeaderHeight});
    // Being 700 wide and centred, the title reaches 350 to each side. The 130-wide buttons at 440
    // and -440 begin at 375, which leaves 25 between them.
    panel.TextLevelTitle = AddLabel(*header, "TextLevelTitle", {700, 120}, {0, -20}, 84);
    panel.TextLevelTitle->SetOutlineWidth(6);
    BtnCommon::Style option;
    option.isGameBtn = true;
    option.type = BtnCommon::Type::Icon;
    option.size = BtnCommon::Size::Small;
    option.icon = "img_icon_setting";
    option.rectSize = {130, 130};
    panel.BtnOption = BtnCommon::Build(*header, "BtnOption", option);
    panel.BtnOption->GetNode()->SetAnchoredPosition({440, -20});
    BtnCommon::Style themeStyle = option;
    themeStyle.icon = std::string(SpriteNames::IconTheme);
    Node* theme = BtnCommon::Build(*header, "BtnTheme", themeStyle)->GetNode();
    theme->SetAnchoredPosition({-440, -20});
    panel.BtnTheme = theme;
    // KeepTitleClearOfCoins looks this component up on the node and passes over the button when it
    // finds none.
    theme->AddComponent<CanvasGroup>();  // steps back while the coin counter covers it
    Node* toast = theme->AddChild("ImgThemeToastBg");
    toast->SetSizeDelta({300, 90});
    toast->SetAnchoredPosition({140, -100});
    panel.ImgThemeToastBg = toast;
    Node* flip = header->AddChild("BtnGameFlip");
    flip->SetSizeDelta({130, 130});
    flip->SetAnchoredPosition({-440, -180});
    flip->AddComponent<Button>();
    panel.BtnGameFlip = flip;
    panel.TextAutoSolveInfo = AddLabel(*header, "TextAutoSolveInfo", {1000, 90}, {0, -190}, 56);
    panel.TextAutoSolveInfo->SetColor(Color::FromHex(0xFFE27A));

    // The bottom bar.
    Node* footer = root.AddChild("Footer");
    footer->SetAnchors({0, 0}, {1, 0});
    footer->SetPivot({0.5f, 0});
    // The bar is the footer's height less the banner's and is raised by the banner's height, so
    // its top edge meets the lower edge of the board area.
    footer->SetSizeDelta({0, PanelBase::FooterHeight - PanelBase::BannerHeight});
    footer->SetAnchoredPosition({0, PanelBase::BannerHeight});
    Node* bar = footer->AddChild("BottomBtnGroup");
    bar->SetStretch();
    panel.BottomBtnGroup = bar;
    panel.BtnReplay =
        AddBarButton(*bar, "BtnReplay", "img_icon_replay", -300, "TxtRestartDes", panel.TxtRestartDes);
    panel.BtnUndo = AddBarButton(*bar, "BtnUndo", "img_icon_undo", 0, "TxtUndoDes", panel.TxtUndoDes);
    // The rewarded refill shares the undo button's slot, place and size, so the two are
    // alternatives under one caption. BtnUndo has to be built before this line, as the slot is
    // reached through its parent.
    Node* undoSlot = panel.BtnUndo->GetNode()->Parent();
    BtnCommon::Style rv;
    rv.isGameBtn = true;
    rv.type = BtnCommon::Type::Icon;
    rv.size = BtnCommon::Size::Middle;
    rv.icon = "img_icon_undo";
    rv.rectSize = {176, 176};
    panel.BtnUndoRV = BtnCommon::Build(*undoSlot, "BtnUndoRV", rv);
    panel.BtnUndoRV->GetNode()->SetAnchoredPosition({0, 30});
    panel.BtnUndoRV->SetShowAdIcon(true);
    // The x values are starting places: 220-wide slots at 0 and 150 would overlap by 70 if left
    // there. LayOutBar spreads the shown ones.
    panel.BtnViewStep =
        AddBarButton(*bar, "BtnViewStep", "img_icon_hint", 150, "TxtViewStepDes", panel.TxtViewStepDes);
    panel.BtnAddTube =
        AddBarButton(*bar, "BtnAddTube", "img_icon_addtube", 300, "TxtAddTubeDes", panel.TxtAddTubeDes);

    BtnCommon::Style stop;
    stop.color = BtnCommon::Color::Yellow;
    stop.size = BtnCommon::Size::Middle;
    stop.type = BtnCommon::Type::Text;
    stop.rectSize = {520, 150};
    // Hangs under the footer instead of the bar, so hiding the bar's slots does not hide it.
    panel.BtnStopView = BtnCommon::Build(*footer, "BtnStopView", stop);
    panel.BtnStopView->GetNode()->SetAnchoredPosition({0, 30});

    Node* fast = footer->AddChild("ToggleFastMode");
    fast->SetSizeDelta({300, 80});
    // With a height of 80 around 180 it starts at 140, clear of the stop button, whose 150 around
    // 30 ends at 105.
    fast->SetAnchoredPosition({0, 180});
    panel.ToggleFastMode = fast;
    panel.TextFastMode = AddLabel(*fast, "TextFastMode", {300, 80}, {0, 0}, 36);
}

}  // namespace flasko
