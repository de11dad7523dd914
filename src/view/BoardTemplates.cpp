#include "view/BoardTemplates.h"

#include <array>
#include <string>

#include "engine/CanvasGroup.h"
#include "engine/ClipPlayer.h"
#include "engine/Collider.h"
#include "engine/Image.h"
#include "engine/ParticleEmitter.h"
#include "engine/RectMask.h"
#include "engine/ResourceLoader.h"
#include "engine/Text.h"
#include "view/ImgTubeHolder.h"
#include "view/TubeGeometry.h"
#include "view/TubeObj.h"
#include "view/WaterItem.h"
#include "view/WaterObj.h"

namespace flasko {

namespace {

TubeLayout Make(int length, float coverY, float topHolderY, float tubeHolderY) {
    const TubeGeometry& g = TubeGeometryFor(length);
    TubeLayout l;
    l.coverY = coverY;
    l.topHolderY = topHolderY;
    l.tubeHolderY = tubeHolderY;
    l.pullPosY = tubeHolderY + g.lipY + TubeLayout::kPourClearance;
    l.tapSize = {g.holderSize.x, g.holderSize.y + TubeObj::kSelectLift};
    l.tapY = tubeHolderY + TubeObj::kSelectLift / 2;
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
    image->SetRaycastTarget(false);
    return image;
}

// Stand-ins for the board's effects until their art lands.
ParticleSettings CompleteBurst() {
    ParticleSettings s;
    s.duration = 0.3f;
    s.ratePerSecond = 0;
    s.burst = 24;
    s.maxParticles = 32;
    s.lifetime = {0.5f, 0.8f};
    s.speed = {220, 420};
    s.size = {12, 22};
    s.direction = 90;
    s.spread = 150;
    s.gravity = {0, -700};
    s.startColor = Color::FromHex(0xFFF3B0);
    s.endColor = Color::FromHex(0xFFF3B0, 0);
    s.endSize = 0.4f;
    s.shape = EmitShape::Line;
    s.shapeSize = {120, 0};
    return s;
}

ParticleSettings Bubbles() {
    ParticleSettings s;
    s.duration = 1.0f;
    s.ratePerSecond = 10;
    s.maxParticles = 24;
    s.lifetime = {0.5f, 0.9f};
    s.speed = {60, 120};
    s.size = {8, 14};
    s.direction = 90;
    s.spread = 20;
    s.startColor = Color::White().WithAlpha(0.6f);
    s.endColor = Color::White().WithAlpha(0);
    s.shape = EmitShape::Box;
    s.shapeSize = {100, 200};
    return s;
}

Clip TubeShakeClip() {
    Clip clip;
    clip.name = "TubeShake";
    clip.tracks.push_back({"", ClipProperty::ScaleY, {{0, 1}, {0.08f, 0.95f}, {0.16f, 1.03f}, {0.26f, 1}}});
    clip.tracks.push_back({"", ClipProperty::ScaleX, {{0, 1}, {0.08f, 1.04f}, {0.16f, 0.98f}, {0.26f, 1}}});
    return clip;
}

void BuildWaterObj(Node& rtTube, const TubeGeometry& g) {
    Node* water = Stretched(rtTube, "WaterObj");
    water->AddComponent<WaterObj>();

    Node* mask = Stretched(*water, "TubeMask");
    AddImage(*mask, "", Color::Clear());

    Node* bottom = Child(*mask, "ImgBottomWater", {WaterObj::kMaskWidth, 300});
    bottom->SetPivot({0.5f, 1});
    AddImage(*bottom, "")->SetEnabled(false);

    Node* clip = Child(*mask, "ImgWaterMask", {WaterObj::kMaskWidth, 0}, {0, g.bottomY});
    clip->SetPivot({0.5f, 0});
    clip->AddComponent<RectMask>();
    Node* layout = clip->AddChild("WaterLayout");
    layout->SetAnchors({0.5f, 0}, {0.5f, 0});
    layout->SetPivot({0.5f, 0});
    layout->SetSizeDelta({WaterObj::kBandWidth, TubeLayout::kCellHeight * static_cast<float>(g.length)});
    for (int i = 0; i < g.length; ++i) {
        Node* slot = layout->AddChild("WaterLayer" + std::to_string(i));
        slot->SetAnchors({0.5f, 0}, {0.5f, 0});
        slot->SetPivot({0.5f, 0});
        slot->SetSizeDelta({WaterObj::kBandWidth, TubeLayout::kCellHeight});
        slot->SetAnchoredPosition({0, TubeLayout::kCellHeight * static_cast<float>(i)});
    }

    Node* surface = Child(*mask, "ImgWaterSurface", {6000, WaterObj::kSurfaceHeight});
    surface->SetPivot({0.5f, 0});
    AddImage(*surface, "", Color::White().WithAlpha(0.35f));
    surface->SetActive(false);

    Node* fall = Child(*water, "ImgWaterFall", {18, 0}, {0, g.lipY + TubeLayout::kPourClearance});
    fall->SetPivot({0.5f, 1});
    AddImage(*fall, "");
    fall->SetActive(false);

    Child(*water, "Pos_BottomCenter", {0, 0}, {0, g.bottomY});
    Child(*water, "Pos_BottomLeft", {0, 0}, {-g.innerHalfWidth, g.bottomY + g.innerHalfWidth});
    Child(*water, "Pos_BottomRight", {0, 0}, {g.innerHalfWidth, g.bottomY + g.innerHalfWidth});
}

void BuildHolder(Node& root, int length) {
    const TubeGeometry& g = TubeGeometryFor(length);
    root.SetName("ImgTubeHolder");
    root.SetSizeDelta(g.holderSize);
    root.AddComponent<ImgTubeHolder>();

    Node* rtTube = Stretched(root, "RTTube");
    rtTube->AddComponent<ClipPlayer>()->AddClip(TubeShakeClip());
    BuildWaterObj(*rtTube, g);

    Node* glass = Stretched(*rtTube, "ImgTubeImg");
    AddImage(*glass, "", Color::White().WithAlpha(0.25f));

    const float liquidHeight = TubeLayout::kCellHeight * static_cast<float>(length);
    Node* wash = Child(*rtTube, "ImgInTypeMask", {190, liquidHeight}, {0, g.bottomY + liquidHeight / 2});
    AddImage(*wash, "");
    wash->AddComponent<CanvasGroup>()->SetAlpha(0.2f);
    wash->SetActive(false);

    Node* bubble = Child(*rtTube, "EfxBubble", {0, 0}, {0, g.bottomY + liquidHeight / 2});
    Node* bubbleInner = bubble->AddChild("Bubble");
    bubbleInner->AddChild("Particles")->AddComponent<ParticleEmitter>(Bubbles())->SetRaycastTarget(false);
    bubble->SetActive(false);
}

void BuildIcon(Node& parent, const char* bgName, const char* iconName, std::string sprite, Vec2 position) {
    Node* bg = Child(parent, bgName, {96, 96}, position);
    AddImage(*bg, "ic_icon_bg", Color::White().WithAlpha(0.9f));
    Node* icon = Child(*bg, iconName, {64, 64});
    AddImage(*icon, std::move(sprite));
    bg->SetActive(false);
}

void BuildTube(Node& root) {
    root.SetName("TubeObj");
    root.SetSizeDelta({200, 535});
    root.AddComponent<TubeObj>();
    const TubeLayout& l = *TubeLayout::For(4);

    Node* tap = Child(root, "TapArea", l.tapSize, {0, l.tapY});
    tap->AddComponent<Collider>();

    Node* cover = Child(root, "ImgCover", {130, 80}, {0, l.coverY});
    AddImage(*cover, "");
    cover->SetActive(false);

    Node* holder = Child(root, "RTTubeHolder", TubeGeometryFor(4).holderSize);
    holder->SetLocalPosition({0, l.tubeHolderY, 0});

    Node* top = Child(root, "RTTopHolder", {200, 100}, {0, l.topHolderY});
    BuildIcon(*top, "ImgLockBg", "ImgLock", "ic_lock", {0, 0});
    BuildIcon(*top, "ImgKeyBg", "ImgKey", "ic_key", {0, 0});
    BuildIcon(*top, "ImgInTypeBg", "ImgInType", "ic_intype", {0, 0});
    Node* reversal = Child(*top, "ImgReversal", {96, 96}, {0, 0});
    AddImage(*reversal, "ic_reversal");
    Node* counter = Stretched(*reversal, "TextReversal");
    auto* text = counter->AddComponent<Text>("");
    text->SetFontSize(44);
    text->SetBold(true);
    text->SetOutlineWidth(3);
    reversal->SetActive(false);

    Node* efx = Child(root, "EfxComplete", {0, 0}, {0, l.coverY});
    efx->AddComponent<ParticleEmitter>(CompleteBurst())->SetRaycastTarget(false);
    efx->SetActive(false);

    Child(root, "ImgPullTubePos", {0, 0}, {0, l.pullPosY});
}

void BuildWaterItem(Node& root) {
    root.SetName("WaterItem");
    root.SetStretch();
    root.AddComponent<WaterItem>();
    AddImage(*Stretched(root, "ImgWater"), "");
    Node* gray = Stretched(root, "ImgGray");
    AddImage(*gray, "", Color::FromHex(0x8A8F98));
    gray->SetActive(false);
    Node* question = Child(root, "ImgQuestion", {80, 80});
    auto* mark = question->AddComponent<Text>("?");
    mark->SetFontSize(64);
    mark->SetBold(true);
    question->SetActive(false);
}

void BuildMoveableMark(Node& root) {
    root.SetName("TubeMoveableMark");
    root.SetSizeDelta({80, 80});
    AddImage(root, "ic_yes");
    root.SetActive(false);
}

}  // namespace

const TubeLayout* TubeLayout::For(int length) {
    static const std::array<TubeLayout, 3> layouts = {Make(3, 193, 153, -60), Make(4, 295, 265, 0),
                                                      Make(5, 395, 375, 53)};
    if (length < 3 || length > 5) return nullptr;
    return &layouts[static_cast<size_t>(length - 3)];
}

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
