/*
 * Builds a tab and paints its background and title from one selected flag. It adds no click
 * listener, so a tap does not change the selection: the owner calls SetSelect, which stores the
 * flag and repaints.
 */
#include "view/BtnSegment.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"

namespace flasko {

BtnSegment* BtnSegment::Build(Node& parent, std::string name, Vec2 size) {
    Node* root = parent.AddChild(std::move(name));
    root->SetSizeDelta(size);
    root->AddComponent<Button>();
    Node* bg = root->AddChild("ImgBg");
    bg->SetStretch();
    bg->AddComponent<Image>("btn_big_white");
    Node* title = root->AddChild("TextTitle");
    title->SetStretch();
    // Insets the title by 16 at each side and 8 at the bottom, so a 300 by 100 tab leaves it 268
    // by 92.
    title->SetOffsetMin({16, 8});
    title->SetOffsetMax({-16, 0});
    auto* label = title->AddComponent<TextBase>();
    label->SetFontSize(46);
    label->SetFace(TextFace::Display);
    auto* segment = root->AddComponent<BtnSegment>();
    segment->FindParts();
    segment->Refresh();
    return segment;
}

void BtnSegment::FindParts() {
    Node& root = *GetNode();
    if (!_btn) _btn = root.GetComponentInChildren<Button>(true);
    if (!_imgBg) {
        if (Node* n = root.FindDeep("ImgBg")) _imgBg = n->GetComponent<Image>();
    }
    if (!_textTitle) {
        if (Node* n = root.FindDeep("TextTitle")) _textTitle = n->GetComponent<TextBase>();
    }
}

void BtnSegment::Awake() {
    FindParts();
    Refresh();
}

void BtnSegment::SetSelect(bool select) {
    _select = select;
    Refresh();
}

void BtnSegment::Refresh() {
    // The colours are read from the public fields at each call, so a changed field shows only at
    // the next Refresh.
    if (_imgBg) _imgBg->SetColor(_select ? BgLightColor : BgDarkColor);
    if (_textTitle) _textTitle->SetColorType(_select ? TitleDarkColor : TitleLightColor);
}

}  // namespace flasko
