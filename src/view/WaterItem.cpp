/*
 * One layer of liquid in a tube: its colour, the symbol on it, and the grey cover with a question
 * mark that hides it in mystery levels. _maskOn is the state they share: while it is set, the
 * water image is off and RefreshSymbol keeps the symbol hidden. Methods that change the cover stop
 * its running fades first and refresh the symbol after the flag is set.
 */
#include "view/WaterItem.h"

#include <array>

#include "control/GameManager.h"
#include "engine/TextFormat.h"
#include "view/ColorSymbols.h"
#include "view/NodeTweens.h"

namespace flasko {

namespace {

// The id comes from the node's name, so the names must differ between layers, or stopping one
// layer's fade would stop another's. SetNames sees to that with tube and slot.
std::string MaskId(const Graphic* g) {
    return "mask" + g->GetNode()->Name();
}

}  // namespace

void WaterItem::Bind() {
    // The lookup must run only once: SetNames renames ImgGray and ImgQuestion, and they could not
    // be found by these names again. ImgSymbol may be absent.
    if (_bound) return;
    _bound = true;
    Node* node = GetNode();
    _imgWater = node->FindChild("ImgWater")->GetComponent<Image>();
    _imgGray = node->FindChild("ImgGray")->GetComponent<Image>();
    _imgQuestion = node->FindChild("ImgQuestion")->GetComponent<Graphic>();
    if (Node* symbol = node->FindChild("ImgSymbol")) _imgSymbol = symbol->GetComponent<Image>();
}

void WaterItem::SetNames(int tubeIndex, int slot) {
    Bind();
    GetNode()->SetName(Format("WaterItem{0}:{1}", tubeIndex, slot));
    _imgGray->GetNode()->SetName(Format("ImgGray{0}:{1}", tubeIndex, slot));
    _imgQuestion->GetNode()->SetName(Format("ImgQuestion{0}:{1}", tubeIndex, slot));
}

void WaterItem::SetWaterColor(Color color) {
    Bind();
    _imgWater->SetColor(color);
}

void WaterItem::SetWaterType(int colorType) {
    Bind();
    _colorType = colorType;
    _imgWater->SetColor(GameManager::ColorFor(colorType));
    RefreshSymbol();
}

void WaterItem::FitSymbol(float bandHeight) {
    // A few sizes only, so a tilting tube rasterises each symbol at most this many times.
    static constexpr std::array<float, 3> kSides{ColorSymbols::Size, 44, 32};
    float side = 0;
    // Sizes are tried from the first down, each needing its room above and below. A band too thin
    // even for 32 leaves side at 0, which hides the symbol.
    for (float s : kSides) {
        if (bandHeight - 2 * ColorSymbols::Room >= s) {
            side = s;
            break;
        }
    }
    if (side == _symbolSide) return;
    _symbolSide = side;
    RefreshSymbol();
}

void WaterItem::RefreshSymbol() {
    Bind();
    if (!_imgSymbol) return;
    const std::string sprite = ColorSymbols::On() ? ColorSymbols::SpriteFor(_colorType) : std::string();
    const float side = _symbolSide;
    Node* node = _imgSymbol->GetNode();
    // A covered layer shows no symbol, since the symbol would give its colour away.
    const bool show = !sprite.empty() && !_maskOn && side > 0;
    if (show) {
        if (_imgSymbol->Sprite() != sprite) _imgSymbol->SetSprite(sprite);
        if (node->SizeDelta() != Vec2{side, side}) node->SetSizeDelta({side, side});
    }
    if (node->ActiveSelf() != show) node->SetActive(show);
}

Color WaterItem::WaterColor() const {
    // A const method cannot call Bind, so an item not yet bound answers with a clear colour.
    return _imgWater ? _imgWater->GetColor() : Color::Clear();
}

void WaterItem::ShowQuestion(bool show) {
    Bind();
    _imgQuestion->GetNode()->SetActive(show);
}

void WaterItem::SetOffset() {
    Node* node = GetNode();
    node->SetStretch();
    node->SetLocalRotation(0);
}

void WaterItem::InitWaterItem(int colorType) {
    Bind();
    GetNode()->SetLocalScale(1);
    SetOffset();
    Node* question = _imgQuestion->GetNode();
    question->SetAnchoredPosition({0, question->AnchoredPosition().y});
    _colorType = colorType;
    _imgWater->SetColor(GameManager::ColorFor(colorType));
    // A fade left running would switch the cover off at its end, even if it had just been put on
    // again.
    KillMaskTweens();
    // Colour type 0 gets no cover, even in a mystery level.
    if (GameManager::IsMysteryLevel() && colorType != 0) {
        _imgWater->SetEnabled(false);
        _maskOn = true;
        _imgGray->GetNode()->SetActive(true);
        _imgGray->SetAlpha(1);
        question->SetActive(true);
        _imgQuestion->SetAlpha(1);
    } else {
        _imgWater->SetEnabled(true);
        _maskOn = false;
        _imgGray->GetNode()->SetActive(false);
        question->SetActive(false);
    }
    RefreshSymbol();
}

// Uncovers the layer at once, without a fade, and does nothing outside mystery levels.
void WaterItem::LastInit() {
    if (!GameManager::IsMysteryLevel()) return;
    Bind();
    KillMaskTweens();
    _imgWater->SetEnabled(true);
    _imgGray->GetNode()->SetActive(false);
    _imgQuestion->GetNode()->SetActive(false);
    _maskOn = false;
    RefreshSymbol();
}

void WaterItem::KillMaskTweens() {
    Tweens::Kill(MaskId(_imgGray));
    Tweens::Kill(MaskId(_imgQuestion));
}

void WaterItem::MaskOn(bool on, bool force) {
    Bind();
    KillMaskTweens();
    // Covering is immediate, whatever force says. Both alphas go back to 1 because an earlier fade
    // may have left them lower.
    if (on) {
        _imgGray->GetNode()->SetActive(true);
        _imgGray->SetAlpha(1);
        _imgQuestion->GetNode()->SetActive(true);
        _imgQuestion->SetAlpha(1);
        _maskOn = true;
        _imgWater->SetEnabled(false);
        RefreshSymbol();
        return;
    }
    _imgWater->SetEnabled(true);
    // The layer counts as uncovered from here on, while the cover may still be fading, so
    // ShowSpecialIcon will not put its question mark back.
    _maskOn = false;
    RefreshSymbol();
    if (force) {
        _imgGray->SetAlpha(0);
        _imgQuestion->SetAlpha(0);
        _imgGray->GetNode()->SetActive(false);
        _imgQuestion->GetNode()->SetActive(false);
        return;
    }
    for (Graphic* g : {static_cast<Graphic*>(_imgGray), static_cast<Graphic*>(_imgQuestion)}) {
        // A mark that is already hidden, such as a question mark put away while the tube is
        // lifted, needs no fade.
        if (!g->GetNode()->ActiveSelf()) continue;
        NodeHandle h = g->GetNode()->Handle();
        NodeTweens::FadeTo(*g, 0, kMaskFadeTime).SetId(MaskId(g)).SetEase(Ease::Linear).OnComplete([h] {
            if (Node* n = h.Get()) n->SetActive(false);
        });
    }
}

}  // namespace flasko
