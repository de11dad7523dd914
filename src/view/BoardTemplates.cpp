/*
 * Builds the node trees of the board's objects and registers a builder for each template name, so
 * that the resource loader can create them on request. Holders are sized from TubeGeometryFor() by
 * cell count, while TubeLayout::For() derives the positions around them from three given heights
 * per length. Parts that depend on the skin or on the tube's state start without a sprite,
 * disabled or hidden, to be filled in by the components that use them.
 */
#include "view/BoardTemplates.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/CanvasGroup.h"
#include "engine/ClipPlayer.h"
#include "engine/Collider.h"
#include "engine/ConvexMask.h"
#include "engine/Image.h"
#include "engine/RectMask.h"
#include "engine/ResourceLoader.h"
#include "engine/Text.h"
#include "view/ColorSymbols.h"
#include "view/ImgTubeHolder.h"
#include "view/SpriteNames.h"
#include "view/TubeEffects.h"
#include "view/TubeGeometry.h"
#include "view/TubeObj.h"
#include "view/WaterFallImage.h"
#include "view/WaterItem.h"
#include "view/WaterObj.h"

namespace flasko {

namespace {

// Heights are in tube-root units, while the geometry is relative to the holder, so each value
// taken from the geometry is shifted by tubeHolderY.
TubeLayout Make(int length, float coverY, float topHolderY, float tubeHolderY) {
    const TubeGeometry& g = TubeGeometryFor(length);
    TubeLayout l;
    l.coverY = coverY;
    l.topHolderY = topHolderY;
    l.tubeHolderY = tubeHolderY;
    l.pullPosY = tubeHolderY + g.lipY + TubeLayout::kPourClearance;
    // The area is taller by the lift and raised by half of it, so its lower edge stays at the
    // bottom of the resting glass and its upper edge meets the top of the lifted one.
    l.tapSize = {g.holderSize.x, g.holderSize.y + TubeObj::kSelectLift};
    l.tapY = tubeHolderY + TubeObj::kSelectLift / 2;
    const float glassTop = tubeHolderY + g.holderSize.y / 2 + TubeObj::kSelectLift;
    // The highest part wins. For 4 cells the cover ends at 295 + 45 = 340 and the icons at 265 +
    // 48 = 313, so the result is 340 unless the lifted glass is higher.
    l.reachAbove =
        std::max({coverY + TubeLayout::kCoverSize.y / 2, topHolderY + TubeLayout::kIconSize / 2, glassTop});
    // A positive distance downwards: the 3-cell holder sits at -60, which adds 60 to half its
    // glass height, while the 5-cell one at 53 takes 53 off.
    l.reachBelow = g.holderSize.y / 2 - tubeHolderY;
    return l;
}

Node* Child(Node& parent, const char* name, Vec2 size, Vec2 position = {0, 0}) {
    Node* n = parent.AddChild(name);
    n->SetSizeDelta(size);
    n->SetAnchoredPosition(position);
    return n;
}

Node* Stretched(Node& parent, const char* name) {
    Node* n = parent.AddChild(name);
    n->SetStretch();
    return n;
}

Image* AddImage(Node& node, std::string sprite, Color color = Color::White()) {
    auto* image = node.AddComponent<Image>(std::move(sprite));
    image->SetColor(color);
    // Pictures take no pointer hits; the tube's tap target is the collider on TapArea.
    image->SetRaycastTarget(false);
    return image;
}

// Bottom water, bands, bubbles and surface are children of the mask and get clipped to the glass.
// The stream and the position markers hang directly under WaterObj, since the stream starts above
// the lip and would otherwise be cut off.
void BuildWaterObj(Node& rtTube, const TubeGeometry& g) {
    Node* water = Stretched(rtTube, "WaterObj");
    water->AddComponent<WaterObj>();

    // The liquid is clipped to the inside of the glass, and turns with it.
    Node* mask = Stretched(*water, "TubeMask");
    AddImage(*mask, "", Color::Clear());
    mask->AddComponent<ConvexMask>(g.Inside());

    Node* bottom = Child(*mask, "ImgBottomWater", {WaterObj::kMaskWidth, 300});
    // With the pivot on the top edge, the 300 units hang down from the node's position.
    bottom->SetPivot({0.5f, 1});
    AddImage(*bottom, std::string(SpriteNames::BottomWater))->SetEnabled(false);

    // Starts with no height and has its pivot on the glass bottom, so raising the height uncovers
    // the liquid from below.
    Node* clip = Child(*mask, "ImgWaterMask", {WaterObj::kMaskWidth, 0}, {0, g.bottomY});
    clip->SetPivot({0.5f, 0});
    clip->AddComponent<RectMask>();
    Node* layout = clip->AddChild("WaterLayout");
    // Anchored to the lower edge of the clip, so the bands stay in place while the clip's height
    // changes. The layout keeps the full height of the tube, 4 x 107 = 428 for 4 cells.
    layout->SetAnchors({0.5f, 0}, {0.5f, 0});
    layout->SetPivot({0.5f, 0});
    layout->SetSizeDelta({WaterObj::kBandWidth, TubeLayout::kCellHeight * static_cast<float>(g.length)});
    for (int i = 0; i < g.length; ++i) {
        Node* slot = layout->AddChild("WaterLayer" + std::to_string(i));
        slot->SetAnchors({0.5f, 0}, {0.5f, 0});
        slot->SetPivot({0.5f, 0});
        slot->SetSizeDelta({WaterObj::kBandWidth, TubeLayout::kCellHeight});
        // Slot 0 is the lowest. In a 4-cell tube slot 3 starts at 3 x 107 = 321 and ends at 428,
        // the top of the layout.
        slot->SetAnchoredPosition({0, TubeLayout::kCellHeight * static_cast<float>(i)});
    }
    // Bubbles rise inside the liquid, so they sit in its clip.
    TubeEffects::BuildEfxBubble(*clip, g.length);

    Node* surface = Child(*mask, "ImgWaterSurface", {6000, WaterObj::kSurfaceHeight});
    surface->SetPivot({0.5f, 0});
    AddImage(*surface, std::string(SpriteNames::WaterSurface), Color::White().WithAlpha(0.35f));
    surface->SetActive(false);

    // The stream's top is fixed at the height where a pouring tube's lip stops, and with the pivot
    // there it lengthens downwards.
    Node* fall = Child(*water, "ImgWaterFall", {18, 0}, {0, g.lipY + TubeLayout::kPourClearance});
    fall->SetPivot({0.5f, 1});
    // At its longest the stream reaches the bottom of an empty tube.
    fall->AddComponent<WaterFallImage>(std::string(SpriteNames::WaterFall),
                                       g.lipY + TubeLayout::kPourClearance - g.bottomY)
        ->SetRaycastTarget(false);
    fall->SetActive(false);

    Child(*water, "Pos_BottomCenter", {0, 0}, {0, g.bottomY});
    // The side markers lie on the inner walls, one inner half width above the bottom.
    Child(*water, "Pos_BottomLeft", {0, 0}, {-g.innerHalfWidth, g.bottomY + g.innerHalfWidth});
    Child(*water, "Pos_BottomRight", {0, 0}, {g.innerHalfWidth, g.bottomY + g.innerHalfWidth});
}

void BuildHolder(Node& root, int length) {
    const TubeGeometry& g = TubeGeometryFor(length);
    root.SetName("ImgTubeHolder");
    root.SetSizeDelta(g.holderSize);
    root.AddComponent<ImgTubeHolder>();

    // Liquid, glass and wash are all children of this node, so a clip that moves it carries them
    // together.
    Node* rtTube = Stretched(root, "RTTube");
    rtTube->AddComponent<ClipPlayer>()->AddClip(TubeEffects::TubeShakeClip());
    BuildWaterObj(*rtTube, g);

    Node* glass = Stretched(*rtTube, "ImgTubeImg");
    AddImage(*glass, "");

    const float liquidHeight = TubeLayout::kCellHeight * static_cast<float>(length);
    // Centred half the liquid height above the bottom: for 4 cells 428 / 2 = 214, which covers
    // exactly the cells.
    Node* wash = Child(*rtTube, "ImgInTypeMask", {190, liquidHeight}, {0, g.bottomY + liquidHeight / 2});
    AddImage(*wash, std::string(SpriteNames::InTypeMask));
    wash->AddComponent<CanvasGroup>()->SetAlpha(0.2f);
    wash->SetActive(false);
}

// Hiding the background hides the icon inside it, so callers switch one node. The 64-unit icon
// leaves a margin of 16 on each side of the 96-unit background.
void BuildIcon(Node& parent, const char* bgName, const char* iconName, std::string_view bgSprite,
               std::string_view sprite, Vec2 position) {
    Node* bg = Child(parent, bgName, {TubeLayout::kIconSize, TubeLayout::kIconSize}, position);
    AddImage(*bg, std::string(bgSprite));
    Node* icon = Child(*bg, iconName, {64, 64});
    AddImage(*icon, std::string(sprite));
    bg->SetActive(false);
}

void BuildTube(Node& root) {
    root.SetName("TubeObj");
    root.SetSizeDelta({200, 535});
    root.AddComponent<TubeObj>();
    // The template is laid out for 4 cells, a length For() always knows, so the pointer can be
    // dereferenced without a check. Other lengths need their own layout applied afterwards.
    const TubeLayout& l = *TubeLayout::For(4);

    Node* tap = Child(root, "TapArea", l.tapSize, {0, l.tapY});
    tap->AddComponent<Collider>();

    Node* cover = Child(root, "ImgCover", TubeLayout::kCoverSize, {0, l.coverY});
    AddImage(*cover, "");
    cover->SetActive(false);

    // Left empty here: the glass is a template of its own, kept in a pool that
    // BoardPool::HolderPoolFor() picks by length.
    Node* holder = Child(root, "RTTubeHolder", TubeGeometryFor(4).holderSize);
    holder->SetLocalPosition({0, l.tubeHolderY, 0});

    // The three icons and the reversal counter share the same centre and start hidden; showing two
    // at once would stack them.
    Node* top = Child(root, "RTTopHolder", {200, 100}, {0, l.topHolderY});
    BuildIcon(*top, "ImgLockBg", "ImgLock", SpriteNames::LockBg, SpriteNames::Lock, {0, 0});
    BuildIcon(*top, "ImgKeyBg", "ImgKey", SpriteNames::KeyBg, SpriteNames::Key, {0, 0});
    BuildIcon(*top, "ImgInTypeBg", "ImgInType", SpriteNames::InTypeBg, SpriteNames::InType, {0, 0});
    Node* reversal = Child(*top, "ImgReversal", {TubeLayout::kIconSize, TubeLayout::kIconSize}, {0, 0});
    AddImage(*reversal, std::string(SpriteNames::Reversal));
    Node* counter = Stretched(*reversal, "TextReversal");
    auto* text = counter->AddComponent<Text>("");
    text->SetFontSize(44);
    text->SetBold(true);
    text->SetFace(TextFace::Display);
    text->SetOutlineWidth(3);
    reversal->SetActive(false);

    Node* efx = TubeEffects::BuildEfxComplete(root);
    // Placed at the cover's height, so the effect plays where the plug sits.
    efx->SetAnchoredPosition({0, l.coverY});

    Child(root, "ImgPullTubePos", {0, 0}, {0, l.pullPosY});
}

void BuildWaterItem(Node& root) {
    root.SetName("WaterItem");
    // Stretched to its parent, so a band takes the size of the slot it is put into.
    root.SetStretch();
    root.AddComponent<WaterItem>();
    // A flat quad: the band's height follows the tilt every frame of a pour, and a sprite would
    // be rasterised again at each new height.
    AddImage(*Stretched(root, "ImgWater"), "");
    Node* gray = Stretched(root, "ImgGray");
    AddImage(*gray, std::string(SpriteNames::MysteryCover), Color::FromHex(0x8A8F98));
    gray->SetActive(false);
    Node* question = Child(root, "ImgQuestion", {72, 72});
    AddImage(*question, std::string(SpriteNames::Question))->SetPreserveAspect(true);
    question->SetActive(false);
    // The colour-blind mode's mark of the band's colour.
    Node* symbol = Child(root, "ImgSymbol", {ColorSymbols::Size, ColorSymbols::Size});
    AddImage(*symbol, "")->SetRaycastTarget(false);
    symbol->SetActive(false);
}

void BuildMoveableMark(Node& root) {
    root.SetName("TubeMoveableMark");
    root.SetSizeDelta({80, 80});
    AddImage(root, std::string(SpriteNames::MarkYes));
    // The root itself is inactive, so a new mark stays hidden until its user activates it.
    root.SetActive(false);
}

}  // namespace

const TubeLayout* TubeLayout::For(int length) {
    // Built once on the first call, so the returned pointers stay valid and can be kept. Length 3
    // maps to entry 0 and length 5 to entry 2.
    static const std::array<TubeLayout, 3> layouts = {Make(3, 193, 153, -60), Make(4, 295, 265, 0),
                                                      Make(5, 395, 375, 53)};
    if (length < 3 || length > 5) return nullptr;
    return &layouts[static_cast<size_t>(length - 3)];
}

// Has to run before the first BoardPool::Take(). Five of these names are repeated in the pool
// table there, and the holder lengths must agree with HolderPoolFor(), so change them together.
void RegisterBoardTemplates() {
    ResourceLoader& loader = ResourceLoader::Instance();
    loader.Register("tubeobj", BuildTube);
    loader.Register("imgtubeholder", [](Node& root) { BuildHolder(root, 4); });
    loader.Register("imgtubeholdershort", [](Node& root) { BuildHolder(root, 3); });
    loader.Register("imgtubeholderlong", [](Node& root) { BuildHolder(root, 5); });
    loader.Register("wateritem", BuildWaterItem);
    loader.Register("tubemoveablemark", BuildMoveableMark);
}

}  // namespace flasko
