/*
 * Builds the node trees, particle settings and clip keys for a tube's effects. Both builders
 * return inactive nodes, which the caller shows when the effect should play. The setters later
 * find the emitters again by component or by the child names the builders gave, so those names
 * must stay in step. They read an emitter's settings, change a few fields and write the whole set
 * back.
 */
#include "view/TubeEffects.h"

#include <algorithm>

#include "engine/ParticleEmitter.h"
#include "view/SpriteNames.h"
#include "view/TubeGeometry.h"

namespace flasko {

namespace {

constexpr float kBubbleWidthShare = 0.7f;  // of the inside width, away from the walls

ParticleEmitter* BubbleEmitter(Node& efxBubble) {
    Node* shape = efxBubble.FindChild("Shape");
    Node* bubbles = shape ? shape->FindChild("Bubbles") : nullptr;
    return bubbles ? bubbles->GetComponent<ParticleEmitter>() : nullptr;
}

}  // namespace

Node* TubeEffects::BuildEfxComplete(Node& parent) {
    Node* efx = parent.AddChild(std::string(CompleteName));
    efx->SetSizeDelta({150, 150});
    ParticleSettings s;
    s.sprite = std::string(SpriteNames::Sparkle);
    s.duration = 0.25f;
    // 24 per second over 0.25 s gives 6 particles, and with the burst of 14 that makes 20, within
    // the cap of 24.
    s.ratePerSecond = 24;
    s.burst = 14;
    s.maxParticles = 24;
    s.lifetime = {0.45f, 0.85f};
    s.speed = {160, 340};
    s.size = {32, 56};
    s.endSize = 0.2f;
    s.direction = 90;
    s.spread = 150;
    s.gravity = {0, -520};
    s.shape = EmitShape::Line;
    s.shapeSize = {110, 0};
    s.seed = 7;
    efx->AddComponent<ParticleEmitter>(s);
    SetCompleteColor(*efx, Gold);
    efx->SetActive(false);
    return efx;
}

void TubeEffects::SetCompleteColor(Node& efxComplete, Color color) {
    auto* emitter = efxComplete.GetComponent<ParticleEmitter>();
    if (!emitter) return;
    ParticleSettings s = emitter->Settings();
    // A touch of white keeps dark liquids sparkling.
    s.startColor = Lerp(color, Color::White(), 0.35f).WithAlpha(1);
    s.endColor = color.WithAlpha(0);
    emitter->SetSettings(s);
}

Node* TubeEffects::BuildEfxBubble(Node& parent, int length) {
    const TubeGeometry& g = TubeGeometryFor(length);
    // Follows the fallback of TubeGeometryFor, where any length but 3 or 4 gets the long tube. A
    // length of 4 gives an area of 86.8 by 428.
    const float cells = static_cast<float>(length == 3 || length == 4 ? length : 5);
    Node* efx = parent.AddChild(std::string(BubbleName));
    efx->SetAnchors({0.5f, 0}, {0.5f, 0});
    efx->SetPivot({0.5f, 0});
    efx->SetSizeDelta({2 * g.innerHalfWidth * kBubbleWidthShare, cells * g.cellHeight});
    Node* shape = efx->AddChild("Shape");
    shape->SetAnchors({0.5f, 0}, {0.5f, 0});
    shape->SetPivot({0.5f, 0});
    Node* bubbles = shape->AddChild("Bubbles");
    ParticleSettings s;
    s.sprite = std::string(SpriteNames::Bubble);
    s.duration = 1.2f;
    s.ratePerSecond = 16;
    s.burst = 3;
    s.maxParticles = 32;
    s.lifetime = {0.5f, 1.1f};
    s.speed = {50, 110};
    s.size = {9, 20};
    s.endSize = 0.7f;
    s.direction = 90;
    s.spread = 18;
    s.startColor = Color::White().WithAlpha(0.9f);
    s.endColor = Color::White().WithAlpha(0);
    s.shape = EmitShape::Box;
    s.seed = 11;
    auto* emitter = bubbles->AddComponent<ParticleEmitter>(s);
    emitter->SetShowInMask(true);
    // Must come after the children and emitter exist, since the call returns without effect when
    // it can't find them.
    SetBubbleShapeLength(*efx, 1);
    efx->SetActive(false);
    return efx;
}

void TubeEffects::SetBubbleShapeLength(Node& efxBubble, float length) {
    Node* shape = efxBubble.FindChild("Shape");
    ParticleEmitter* emitter = BubbleEmitter(efxBubble);
    if (!shape || !emitter) return;
    const Vec2 area = efxBubble.SizeDelta();
    const float cellHeight = TubeGeometryFor(4).cellHeight;
    // Length counts in four-cell tubes whatever the real tube: 0.5 gives 0.5 * 4 * 107 = 214,
    // while 1 gives 428, cut to 321 in a three-cell tube.
    const float height = std::clamp(length * 4 * cellHeight, 0.0f, area.y);
    // Bubbles start in the lower part of the liquid and rise through it.
    const float band = height * 0.6f;
    shape->SetSizeDelta({area.x, height});
    // Moves the band from the middle of the liquid to its bottom: for height 214 the band is 128.4
    // and the offset 64.2 - 107 = -42.8.
    shape->FindChild("Bubbles")->SetAnchoredPosition({0, band * 0.5f - height * 0.5f});
    emitter->SetShapeSize({area.x, band});
    ParticleSettings s = emitter->Settings();
    // Short enough lives that they pop around the surface.
    const float rise = std::max(height - band * 0.5f, 40.0f);
    s.lifetime = {rise / s.speed.max, 0.8f * rise / s.speed.min};
    emitter->SetSettings(s);
}

// Width and height move against each other, as at 0.06 s with 0.95 high and 1.04 wide, so the tube
// seems to squash. Each track ends on its first value at 0.45 s, so nothing has to be reset
// afterwards.
Clip TubeEffects::TubeShakeClip(std::string path) {
    Clip c;
    c.name = std::string(ShakeClipName);
    c.tracks.push_back(
        {path,
         ClipProperty::RotationZ,
         {{0, 0}, {0.06f, -4}, {0.14f, 3.5f}, {0.22f, -2.2f}, {0.30f, 1.2f}, {0.38f, -0.5f}, {0.45f, 0}}});
    c.tracks.push_back(
        {path,
         ClipProperty::ScaleY,
         {{0, 1}, {0.06f, 0.95f}, {0.16f, 1.04f}, {0.26f, 0.99f}, {0.36f, 1.01f}, {0.45f, 1}}});
    c.tracks.push_back(
        {path,
         ClipProperty::ScaleX,
         {{0, 1}, {0.06f, 1.04f}, {0.16f, 0.97f}, {0.26f, 1.01f}, {0.36f, 0.995f}, {0.45f, 1}}});
    return c;
}

}  // namespace flasko
