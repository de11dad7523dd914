/*
 * Turns a fill fraction and the tube's tilt into the size and place of the liquid, and animates
 * that fraction during pours. InitWaterColor comes first: it fills the slots with pooled bands and
 * sets index, capacity and eachFloorPercent, on which the later calls rely. PullIn and PullOut
 * settle the colours at once and leave waterAmount to a tween, or set it directly when given no
 * time. UpdateWater reads waterAmount and the clip's rotation and lays everything out; the tweens
 * write only the fraction between their start and end, so frames in between need calls to
 * UpdateWater from outside.
 */
#include "view/WaterObj.h"

#include <algorithm>
#include <cmath>

#include "control/GameManager.h"
#include "engine/BrioLog.h"
#include "engine/GameClock.h"
#include "engine/TextFormat.h"
#include "engine/Tweens.h"
#include "view/BoardPool.h"
#include "view/ColorSymbols.h"
#include "view/NodeTweens.h"
#include "view/WaterFallImage.h"
#include "view/WaterItem.h"

namespace flasko {

void WaterObj::Bind() {
    if (_bound) return;
    // Set before the lookups so they run once; a second pass would append the same slots to
    // _waterLayers again.
    _bound = true;
    Node* node = GetNode();
    Node* mask = node->FindChild("TubeMask");
    _tubeMask = mask->GetComponent<Image>();
    _imgWaterMask = mask->FindChild("ImgWaterMask");
    _imgWaterSurface = mask->FindChild("ImgWaterSurface")->GetComponent<Image>();
    _imgBottomWater = mask->FindChild("ImgBottomWater")->GetComponent<Image>();
    _imgWaterFall = node->FindChild("ImgWaterFall")->GetComponent<Image>();
    _posBottomCenter = node->FindChild("Pos_BottomCenter");
    _posBottomLeft = node->FindChild("Pos_BottomLeft");
    _posBottomRight = node->FindChild("Pos_BottomRight");
    _waterLayout = _imgWaterMask->FindChild("WaterLayout");
    // Child order becomes slot order, with slot 0 at the bottom. ReversalWaterItem and UpdateWater
    // both rely on that index.
    for (size_t i = 0; i < _waterLayout->ChildCount(); ++i)
        _waterLayers->push_back(_waterLayout->Child(i));
    _tubeShakeAni = node->GetComponentInParent<ClipPlayer>();
}

// Captures the node's handle by value and tests it at call time, because a tween may finish after
// the view has been destroyed and its this pointer dangles.
std::function<void()> WaterObj::Guard(std::function<void()> fn) {
    NodeHandle h = GetNode()->Handle();
    return [h, fn = std::move(fn)] {
        if (h) fn();
    };
}

// A tube longer than its holder's slots still gets one slot per cell.
void WaterObj::EnsureSlots(int count) {
    // Slots are added but never removed, so a reused holder can have more slots than capacity. The
    // bottom-centre anchor and pivot let UpdateWater place slot i simply at i times the band
    // height.
    Bind();
    while (static_cast<int>(_waterLayers->size()) < count) {
        Node* slot = _waterLayout->AddChild("WaterLayer" + std::to_string(_waterLayers->size()));
        slot->SetAnchors({0.5f, 0}, {0.5f, 0});
        slot->SetPivot({0.5f, 0});
        _waterLayers->push_back(slot);
    }
}

Color WaterObj::BottomLayerColor(int mysteryBallCount) {
    if (WaterItems->empty()) return GameManager::ColorFor(0);
    WaterItem* first = WaterItems->front();
    // While mystery cells remain, the filler takes the grey of the cover instead of the real
    // colour, which would give away the hidden bottom cell.
    if (GameManager::IsMysteryLevel() && mysteryBallCount > 0) return first->ImgGray()->GetColor();
    return first->ImgWater()->GetColor();
}

Tween WaterObj::AmountTween(float target, float duration) {
    NodeHandle h = GetNode()->Handle();
    return Tweens::To<float>([this, h] { return h ? *waterAmount : 0.0f; },
                             [this, h](float v) {
                                 if (h) waterAmount = v;
                             },
                             target, duration)
        .SetTarget(this);
}

void WaterObj::ShowSurface(bool show) {
    Bind();
    _imgWaterSurface->GetNode()->SetActive(show);
}

void WaterObj::SetBottomWaterVisible(bool visible) {
    Bind();
    _imgBottomWater->SetEnabled(visible);
}

void WaterObj::RefreshMaskImg(const std::string& spriteMask) {
    Bind();
    _tubeMask->SetSprite(spriteMask);
}

// Returns false when there is no ClipPlayer above this node or when the clip does not start.
bool WaterObj::PlayShake() {
    Bind();
    return _tubeShakeAni && _tubeShakeAni->Play("TubeShake");
}

// Colour 0 in contain means an empty cell and is left out of the fill. For {3, 3, 5} in a tube of
// 4, filled is 3, waterAmount 0.75 and eachFloorPercent 0.25. A capacity of 0 gives 0 for both
// instead of a division by zero.
void WaterObj::InitWaterColor(const std::vector<int>& contain, int tubeIndex, int tubeCapacity) {
    Bind();
    _imgBottomWater->SetEnabled(false);
    GetNode()->SetName(Format("WaterObj_{0}_{1}", tubeIndex, tubeCapacity));
    // Only the pointers are dropped here; the bands of an earlier use are not handed back to the
    // pool by this call.
    WaterItems->clear();
    index = tubeIndex;
    capacity = tubeCapacity;
    // A reused holder may come back from a pour that was cut short.
    TiltSide = nullptr;
    pullInAnimTime = 0;
    isPullIn = false;
    _imgWaterMask->SetLocalRotation(0);
    _imgWaterSurface->GetNode()->SetLocalRotation(0);
    _imgWaterSurface->GetNode()->SetLocalScale(1);
    _imgWaterSurface->GetNode()->SetPivot({0.5f, 0});
    ShowSurface(false);

    // Must precede the loop, which indexes _waterLayers up to capacity - 1.
    EnsureSlots(capacity);
    int filled = 0;
    for (int i = 0; i < capacity; ++i) {
        Node* band = BoardPool::Take(BoardPool::WATER_ITEM_POOL);
        band->SetParent((*_waterLayers)[static_cast<size_t>(i)], false);
        band->SetActive(true);
        auto* item = band->GetComponent<WaterItem>();
        // Named before InitWaterItem, because the ids of the cover's fade tweens are built from
        // these names.
        item->SetNames(index, i);
        WaterItems->push_back(item);
        if (i < static_cast<int>(contain.size()) && contain[static_cast<size_t>(i)] != 0) {
            item->InitWaterItem(contain[static_cast<size_t>(i)]);
            ++filled;
        } else {
            item->InitWaterItem(0);
        }
    }
    if (!WaterItems->empty()) WaterItems->back()->LastInit();
    waterAmount = capacity > 0 ? static_cast<float>(filled) / static_cast<float>(capacity) : 0;
    eachFloorPercent = capacity > 0 ? 1.0f / static_cast<float>(capacity) : 0;
    if (contain.empty()) {
        _imgBottomWater->SetColor(GameManager::ColorFor(0));
    } else if (GameManager::IsMysteryLevel() && !WaterItems->empty()) {
        _imgBottomWater->SetColor(WaterItems->front()->ImgGray()->GetColor());
    } else {
        _imgBottomWater->SetColor(GameManager::ColorFor(contain.front()));
    }
    _imgWaterFall->GetNode()->SetActive(false);
    UpdateWater();
}

// Recolours the existing bands without touching the pool, index or capacity. Bands past the end of
// contain get colour 0. Unlike InitWaterColor, the fill counts every entry of contain, zeros
// included, so contain should hold filled cells only.
void WaterObj::ResetWaterColor(const std::vector<int>& contain, int mysteryBallCount) {
    Bind();
    _imgBottomWater->SetEnabled(false);
    for (size_t i = 0; i < WaterItems->size(); ++i) {
        const int colour = i < contain.size() ? contain[i] : 0;
        (*WaterItems)[i]->SetWaterType(colour);
    }
    waterAmount = eachFloorPercent * static_cast<float>(contain.size());
    if (contain.empty()) {
        _imgBottomWater->SetColor(GameManager::ColorFor(0));
    } else if (mysteryBallCount > 0 && GameManager::IsMysteryLevel() && !WaterItems->empty()) {
        _imgBottomWater->SetColor(WaterItems->front()->ImgGray()->GetColor());
    } else {
        _imgBottomWater->SetColor(GameManager::ColorFor(contain.front()));
    }
    _imgWaterFall->GetNode()->SetActive(false);
    UpdateWater();
}

void WaterObj::UpdateWater() {
    Bind();
    // Folds the rotation to its distance from upright: -10 and 350 both give 10, hence a TiltRate
    // of 80/90, about 0.89. Past 90 degrees of tilt TiltRate turns negative, which is why the
    // heights and the corner rate below are clamped.
    float a = std::fmod(std::fabs(_imgWaterMask->LocalRotation()), 360.0f);
    if (a > 90) a = 360 - a;
    TiltRate = (90 - a) / 90;
    // With the default offsetY a band is 15 + 92 = 107 high when upright, 15 + 46 = 61 at 45
    // degrees and 15 at 90.
    const float h = offsetY + TiltRate * waterHeight;
    for (size_t i = 0; i < _waterLayers->size(); ++i) {
        (*_waterLayers)[i]->SetSizeDelta({kBandWidth, h});
        (*_waterLayers)[i]->SetAnchoredPosition({0, h * static_cast<float>(i)});
    }
    _waterLayout->SetSizeDelta({kBandWidth, h * static_cast<float>(_waterLayers->size())});
    for (WaterItem* item : *WaterItems)
        item->FitSymbol(h);
    // The bands keep their full height and the clip decides how much of the stack shows. Upright
    // with 4 cells and waterAmount 0.75 it is 107 * 4 * 0.75 = 321 high, so the fourth band is cut
    // off.
    const float maskHeight = h * static_cast<float>(capacity) * waterAmount;
    _imgWaterMask->SetSizeDelta({kMaskWidth, std::max(0.0f, maskHeight)});

    const Vec3 centre = _posBottomCenter->WorldPosition();
    Vec3 bottom = centre;
    // Slides the foot of the liquid from the bottom centre to the tilt corner: upright it stays at
    // the centre, at 45 degrees it is halfway, and from 90 degrees on it sits in the corner.
    if (TiltSide) {
        const Vec3 corner = TiltSide->WorldPosition();
        const float rate = std::clamp(*TiltRate, 0.0f, 1.0f);
        bottom = corner + (centre - corner) * rate;
    }
    _imgWaterMask->SetWorldPosition({bottom.x, bottom.y, 0});

    Node* surface = _imgWaterSurface->GetNode();
    surface->SetSizeDelta({isPullIn ? pullInWid : pullOutWid, kSurfaceHeight});
    // Needs the clip's new position from above, since the conversion goes through its transform;
    // taken earlier it would give last frame's liquid top.
    const Vec2 top = _imgWaterMask->LocalToWorld({0, std::max(0.0f, maskHeight)});
    // A hair into the liquid: the clipped bands and the surface round to different pixel rows,
    // and the seam between them would show as a dark line.
    const Vec2 seat = _imgWaterMask->LocalToWorld({0, std::max(0.0f, maskHeight) - kSurfaceOverlap});
    surface->SetWorldPosition({seat.x, seat.y, 0});

    Node* filler = _imgBottomWater->GetNode();
    filler->SetWorldPosition({bottom.x, bottom.y, 0});
    filler->SetWorldRotation(0);

    Node* fall = _imgWaterFall->GetNode();
    // The stream hangs from its own fixed top down to the liquid, so it shortens as the tube
    // fills: a top at 400 over liquid at 321 leaves 79. Liquid above the stream's top gives 0.
    if (fall->ActiveSelf()) {
        const float liquidTop = GetNode()->WorldToLocal(top).y;
        const float fallTop = fall->AnchoredPosition().y;
        fall->SetSizeDelta({fall->SizeDelta().x, std::max(0.0f, fallTop - liquidTop)});
    }

    // Both tubes of a pour redraw every frame; the pending fill time runs down once per frame.
    if (pullInAnimTime > 0 && _lastTickFrame != GameClock::FrameCount()) {
        _lastTickFrame = GameClock::FrameCount();
        pullInAnimTime = std::max(0.0f, pullInAnimTime - GameClock::DeltaTime());
    }
}

void WaterObj::PullIn(int waterType, int startIndex, int inCount, float time, float moveTubeTime,
                      int mysteryBallCount) {
    Bind();
    // When a fill arrives while another is pending, the longer of the two times wins: 0.5 s left
    // and a new 0.3 s give 0.5 s. UpdateWater runs this value down.
    pullInAnimTime = std::max(*pullInAnimTime, time);
    // startIndex is the lowest cell to fill and the run goes upwards. Indices outside the tube are
    // skipped, and the covers go at once, without a fade, since poured liquid is known.
    for (int i = startIndex; i < startIndex + inCount; ++i) {
        if (i < 0 || i >= static_cast<int>(WaterItems->size())) continue;
        (*WaterItems)[static_cast<size_t>(i)]->SetWaterType(waterType);
        (*WaterItems)[static_cast<size_t>(i)]->MaskOn(false, true);
    }
    // Read after the recolouring, because a pour into an empty tube has just changed the bottom
    // band.
    _imgBottomWater->SetColor(BottomLayerColor(mysteryBallCount));
    isPullIn = true;
    // An absolute level, not an increment, so a fill that replaces a running one still ends right:
    // startIndex 2 and inCount 1 in a tube of 4 give 0.75.
    const float target = eachFloorPercent * static_cast<float>(startIndex + inCount);
    Node* surface = _imgWaterSurface->GetNode();
    if (time <= 0) {
        waterAmount = target;
        surface->SetLocalScale({1, 1, 1});
        surface->SetPivot({0.5f, 0});
        UpdateWater();
        return;
    }
    _imgWaterFall->SetColor(GameManager::ColorFor(waterType));
    if (auto* stream = dynamic_cast<WaterFallImage*>(static_cast<Image*>(_imgWaterFall)))
        stream->SetSymbol(ColorSymbols::On() ? ColorSymbols::SpriteFor(waterType) : std::string());
    const std::string animId = "PullInAnim" + std::to_string(index);
    // Carries a temporary id while it waits for the tube to move, so an earlier fill under animId
    // keeps running until this one really starts.
    Sequence seq = Tweens::NewSequence().SetId("PullInAnimTempId" + std::to_string(index));
    seq.AppendInterval(moveTubeTime);
    Tween amount = AmountTween(target, pullInAnimTime)
                       .SetEase(Ease::Linear)
                       .OnStart(Guard([this, seq, animId] {
                           Node* s = _imgWaterSurface->GetNode();
                           s->SetLocalScale({s->LocalScale().x, 1, 1});
                           // An earlier fill of this tube stops where it is; this one takes over.
                           Tweens::Kill(animId);
                           // The kill above has to come before this SetId, or the sequence would
                           // stop itself. The local copy is there because the captured seq is
                           // const inside the lambda.
                           Sequence self = seq;
                           self.SetId(animId);
                           _imgWaterFall->GetNode()->SetActive(true);
                           ShowSurface(true);
                       }))
                       .OnComplete(Guard([this, target] {
                           waterAmount = target;
                           BrioLog::Log(*this, "", "this is from water obj {0}", waterAmount);
                           _imgWaterFall->GetNode()->SetActive(false);
                           ShowSurface(false);
                           _imgWaterSurface->GetNode()->SetPivot({0.5f, 0});
                           UpdateWater();
                       }));
    seq.Append(amount);
    // Runs beside the fill and flattens the surface line, slowly at first and mostly near the end.
    // The callback after it restores the height, so the next pour does not start with a flat line.
    seq.Join(NodeTweens::ScaleY(*surface, 0, time).SetEase(Ease::InExpo));
    seq.AppendCallback(Guard([this] {
        Node* s = _imgWaterSurface->GetNode();
        s->SetLocalScale({s->LocalScale().x, 1, 1});
    }));
    seq.OnComplete(Guard([this] { UpdateWater(); }));
}

void WaterObj::PullOut(int startIndex, int inCount, float outTime, float startmoveTubeTime,
                       float endmoveTubeTime, std::function<void()> onFinish, int mysteryBallCount) {
    Bind();
    isPullIn = false;
    // Here startIndex is the topmost cell to drain and the run goes downwards, the opposite of
    // PullIn: startIndex 3 and inCount 2 in a tube of 4 leave cells 0 and 1, so 0.5.
    const float remaining = eachFloorPercent * static_cast<float>(startIndex - inCount + 1);
    _imgBottomWater->SetColor(BottomLayerColor(mysteryBallCount));
    Node* surface = _imgWaterSurface->GetNode();
    if (outTime <= 0) {
        waterAmount = remaining;
        surface->SetLocalScale({1, 1, 1});
        surface->SetPivot({0.5f, 0});
        if (remaining < 0.1f) _imgBottomWater->SetColor(GameManager::ColorFor(0));
        UpdateWater();
        // Without a duration onFinish runs inside this call, before PullOut returns, and both move
        // times are ignored.
        if (onFinish) onFinish();
        return;
    }
    Sequence seq = Tweens::NewSequence().SetId("PullOutAnim" + std::to_string(index));
    seq.AppendInterval(startmoveTubeTime);
    Tween amount = AmountTween(remaining, outTime)
                       .SetEase(Ease::Linear)
                       .OnStart(Guard([this] {
                           Node* s = _imgWaterSurface->GetNode();
                           s->SetLocalScale({s->LocalScale().x, 1, 1});
                           ShowSurface(true);
                       }))
                       .OnComplete(Guard([this, remaining] {
                           waterAmount = remaining;
                           ShowSurface(false);
                           _imgWaterSurface->GetNode()->SetPivot({0.5f, 0});
                           // Below 0.1 the tube counts as empty, which tolerates rounding; one
                           // cell of 4 is 0.25. The drained bands keep their colour and are merely
                           // clipped away, so the filler has to be reset by hand.
                           if (remaining < 0.1f) _imgBottomWater->SetColor(GameManager::ColorFor(0));
                           UpdateWater();
                       }));
    seq.Append(amount);
    seq.Join(NodeTweens::ScaleY(*surface, 0, outTime).SetEase(Ease::InExpo));
    seq.AppendCallback(Guard([this] {
        Node* s = _imgWaterSurface->GetNode();
        s->SetLocalScale({s->LocalScale().x, 1, 1});
    }));
    seq.AppendInterval(endmoveTubeTime);
    // Not wrapped in Guard: onFinish runs even if this view's node is gone, so it must not depend
    // on the view.
    seq.OnComplete([onFinish = std::move(onFinish)] {
        if (onFinish) onFinish();
    });
}

void WaterObj::ReversalWaterItem(const TubeData& tubeData) {
    Bind();
    const size_t n = std::min(tubeData.Contain.size(), WaterItems->size());
    if (n < 2) return;
    // All positions are taken before any band moves, as each band's goal is the starting place of
    // another.
    std::vector<Vec3> positions(n);
    for (size_t i = 0; i < n; ++i)
        positions[i] = (*WaterItems)[i]->GetNode()->WorldPosition();
    // Skips the bands above the contents, then takes the rest from top to bottom. With 4 bands and
    // n = 3 this gives bands 2, 1, 0, and the insert below puts band 3 back on top.
    std::vector<WaterItem*> reordered(WaterItems->rbegin() + static_cast<long>(WaterItems->size() - n),
                                      WaterItems->rend());
    reordered.insert(reordered.end(), WaterItems->begin() + static_cast<long>(n), WaterItems->end());

    Sequence seq = Tweens::NewSequence().SetId(kReversalId);
    for (size_t i = 0; i < n; ++i) {
        WaterItem* item = (*WaterItems)[i];
        Node* slot = (*_waterLayers)[n - 1 - i];
        Node* band = item->GetNode();
        NodeHandle slotHandle = slot->Handle();
        NodeHandle bandHandle = band->Handle();
        // The band travels in world space under its old slot and changes parent only on arrival,
        // where SetOffset makes it fill the new slot.
        seq.Join(NodeTweens::WorldPosition(*band, positions[n - 1 - i], kReversalTime)
                     .SetId(kReversalId)
                     .OnComplete([item, slotHandle, bandHandle] {
                         Node* s = slotHandle.Get();
                         Node* b = bandHandle.Get();
                         if (!s || !b) return;
                         b->SetParent(s, false);
                         item->SetOffset();
                     }));
    }
    // WaterItems keeps the old order until the whole sequence ends, so an index used during the
    // animation still means the band's former cell.
    seq.OnComplete(Guard([this, reordered] { WaterItems = reordered; }));
}

void WaterObj::ManualReversalWaterItem(const TubeData& tubeData) {
    Bind();
    const size_t n = std::min(tubeData.Contain.size(), WaterItems->size());
    if (n < 2) return;
    for (size_t i = 0; i < n; ++i) {
        Node* band = (*WaterItems)[i]->GetNode();
        band->SetParent((*_waterLayers)[n - 1 - i], false);
        (*WaterItems)[i]->SetOffset();
    }
    // Follows the loop, which pairs each band with its mirrored slot by the old index. For n = 3,
    // band 0 goes to slot 2, band 1 stays and band 2 goes to slot 0; bands from n upwards are
    // untouched.
    std::reverse(WaterItems->begin(), WaterItems->begin() + static_cast<long>(n));
}

}  // namespace flasko
