#include "view/PanelBase.h"

#include "engine/Image.h"

namespace flasko {

namespace {

Node* Band(Node& parent, const char* name, float anchorY, float pivotY, float height, float y) {
    Node* n = parent.AddChild(name);
    n->SetAnchors({0, anchorY}, {1, anchorY});
    n->SetPivot({0.5f, pivotY});
    n->SetSizeDelta({0, height});
    n->SetAnchoredPosition({0, y});
    return n;
}

}  // namespace

void PanelBase::Awake() {
    // The design overlay is a layout aid of the asset, never shown in play.
    if (ImgBaseDesign) ImgBaseDesign->SetActive(false);
}

void PanelBase::SetBackground(const std::string& sprite) {
    if (!ImgBaseBg) return;
    auto* image = ImgBaseBg->GetComponent<Image>();
    image->SetSprite(sprite);
    image->SetColor(Color::White());
}

PanelBase& PanelBase::Build(Node& root) {
    root.SetStretch();
    auto* base = root.AddComponent<PanelBase>();

    base->ImgBaseBg = root.AddChild("ImgBaseBg");
    base->ImgBaseBg->SetStretch();
    auto* bg = base->ImgBaseBg->AddComponent<Image>();
    bg->SetColor(Color::FromHex(0x2B3F6B));
    bg->SetRaycastTarget(false);

    // The gentle darkening at the top and bottom that lets texts and buttons read is part of the
    // background art, so no second full-screen image is blended over it in every frame.
    base->ImgBgMask = root.AddChild("ImgBgMask");
    base->ImgBgMask->SetStretch();

    base->ImgBaseUI = root.AddChild("ImgBaseUI");
    base->ImgBaseUI->SetStretch();
    Node& ui = *base->ImgBaseUI;
    base->ImgBaseHeaderLayoutBg = Band(ui, "ImgBaseHeaderLayoutBg", 1, 1, HeaderHeight, 0);
    base->ImgBaseHeaderLayout = Band(ui, "ImgBaseHeaderLayout", 1, 1, HeaderHeight, 0);
    base->ImgBaseBoardLayout = ui.AddChild("ImgBaseBoardLayout");
    base->ImgBaseBoardLayout->SetStretch();
    base->ImgBaseBoardLayout->SetOffsetMin({0, FooterHeight});
    base->ImgBaseBoardLayout->SetOffsetMax({0, -HeaderHeight});
    base->ImgBaseFooterLayoutBg = Band(ui, "ImgBaseFooterLayoutBg", 0, 0, FooterHeight, 0);
    base->ImgBaseFooterLayout =
        Band(ui, "ImgBaseFooterLayout", 0, 0, FooterHeight - BannerHeight, BannerHeight);
    base->ImgBaseBannerLayout = Band(ui, "ImgBaseBannerLayout", 0, 0, BannerHeight, 0);
    base->ImgBaseDesign = root.AddChild("ImgBaseDesign");
    base->ImgBaseDesign->SetStretch();
    return *base;
}

}  // namespace flasko
