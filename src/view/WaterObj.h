#pragma once
// The liquid inside one tube holder: one band per cell, stacked in the slots of WaterLayout
// inside ImgWaterMask, a clip rectangle that is kept level in the world while the tube tilts
// and is as high as the liquid. TubeMask clips it all to the inside of the glass. During a pour
// the surface line shows on both tubes, the stream falls into the receiving one and the bottom
// filler closes the gap under the bands of the pouring one.
//
// Parts: TubeMask, TubeMask/ImgWaterMask, TubeMask/ImgWaterMask/WaterLayout/WaterLayer<i>,
// TubeMask/ImgBottomWater, TubeMask/ImgWaterSurface, ImgWaterFall, Pos_BottomCenter,
// Pos_BottomLeft, Pos_BottomRight; the "TubeShake" clip plays on the nearest ClipPlayer above.
#include <functional>
#include <string>
#include <vector>

#include "core/Records.h"
#include "engine/ClipPlayer.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Tween.h"

namespace flasko {

class WaterItem;

class WaterObj : public Clonable<WaterObj> {
public:
    WaterObj() = default;

    static constexpr float waterHeight = 92.0f;  // the part of a band's height that shrinks with tilt
    static constexpr float kSurfaceHeight = 30.0f;
    static constexpr float kSurfaceOverlap = 2;
    static constexpr float kBandWidth = 2000.0f;
    static constexpr float kMaskWidth = 1000.0f;

    // --- state (the design's fields; a copy, as pools make, keeps the settings only) ---
    Fresh<float> TiltRate{1};  // 1 upright, 0 at 90 degrees of tilt
    Fresh<bool> isPullIn{false};
    float pullInWid = 1650;
    float pullOutWid = 6000;
    Fresh<float> waterAmount{1};  // fill fraction of the cells
    Fresh<float> eachFloorPercent{0.25f};
    Fresh<Node*> TiltSide{nullptr};  // the bottom corner the liquid gathers in while pouring
    Fresh<int> index{0};
    Fresh<float> pullInAnimTime{0};  // remaining time of the longest pending fill
    float offsetY = 15;              // the part of a band's height that does not shrink with tilt
    Fresh<int> capacity{4};
    Fresh<std::vector<WaterItem*>> WaterItems;  // bottom first

    // --- interfaces ---
    void InitWaterColor(const std::vector<int>& contain, int tubeIndex, int tubeCapacity);
    void ResetWaterColor(const std::vector<int>& contain, int mysteryBallCount);
    // Recomputes the bands and the clip from the current tilt and waterAmount. Allocates nothing.
    void UpdateWater();
    void PullIn(int waterType, int startIndex, int inCount, float time, float moveTubeTime,
                int mysteryBallCount);
    void PullOut(int startIndex, int inCount, float outTime, float startmoveTubeTime, float endmoveTubeTime,
                 std::function<void()> onFinish, int mysteryBallCount);
    // After tubeData.Contain was reversed: animated (0.1 s, id "BallMove") or at once.
    void ReversalWaterItem(const TubeData& tubeData);
    void ManualReversalWaterItem(const TubeData& tubeData);
    void SetTiltSide(Node* target) { TiltSide = target; }
    void SetBottomWaterVisible(bool visible);
    void RefreshMaskImg(const std::string& spriteMask);
    bool PlayShake();

    // --- parts ---
    Image* TubeMask() { return Bind(), _tubeMask; }
    Node* ImgWaterMask() { return Bind(), _imgWaterMask; }
    Image* ImgWaterSurface() { return Bind(), _imgWaterSurface; }
    Image* ImgBottomWater() { return Bind(), _imgBottomWater; }
    Image* ImgWaterFall() { return Bind(), _imgWaterFall; }
    Node* Pos_BottomCenter() { return Bind(), _posBottomCenter; }
    Node* Pos_BottomLeft() { return Bind(), _posBottomLeft; }
    Node* Pos_BottomRight() { return Bind(), _posBottomRight; }
    Node* WaterLayout() { return Bind(), _waterLayout; }
    const std::vector<Node*>& WaterLayers() { return Bind(), _waterLayers; }

    static constexpr float kReversalTime = 0.1f;
    static constexpr const char* kReversalId = "BallMove";

private:
    void Bind();
    void EnsureSlots(int count);
    Color BottomLayerColor(int mysteryBallCount);
    void ShowSurface(bool show);
    Tween AmountTween(float target, float duration);
    // Wraps a tween callback so it does nothing once this view's node is gone.
    std::function<void()> Guard(std::function<void()> fn);

    // Found by name on first use: a copy finds its own.
    Fresh<bool> _bound{false};
    Fresh<Image*> _tubeMask{nullptr};
    Fresh<Node*> _imgWaterMask{nullptr};
    Fresh<Image*> _imgWaterSurface{nullptr};
    Fresh<Image*> _imgBottomWater{nullptr};
    Fresh<Image*> _imgWaterFall{nullptr};
    Fresh<Node*> _posBottomCenter{nullptr};
    Fresh<Node*> _posBottomLeft{nullptr};
    Fresh<Node*> _posBottomRight{nullptr};
    Fresh<Node*> _waterLayout{nullptr};
    Fresh<std::vector<Node*>> _waterLayers;
    Fresh<ClipPlayer*> _tubeShakeAni{nullptr};
    Fresh<uint64_t> _lastTickFrame{0};
};

}  // namespace flasko
