#pragma once
// The pooled holder of one tube's glass and liquid. Parts: RTTube (lifts on selection),
// RTTube/WaterObj (the liquid view), RTTube/ImgTubeImg (glass), RTTube/ImgInTypeMask (colour
// wash of an in-type tube), RTTube/EfxBubble (bubbles in a tube being filled).
#include "engine/CanvasGroup.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/ParticleEmitter.h"

namespace flasko {

class WaterObj;

class ImgTubeHolder : public Clonable<ImgTubeHolder> {
public:
    Node* RTTube() { return Bind(), _rtTube; }
    flasko::WaterObj* WaterObj() { return Bind(), _waterObj; }
    Image* ImgInTypeMask() { return Bind(), _imgInTypeMask; }
    CanvasGroup* ImgInTypeMaskGroup() { return Bind(), _imgInTypeMaskGroup; }
    Image* ImgTubeImg() { return Bind(), _imgTubeImg; }
    Node* EfxBubble() { return Bind(), _efxBubble; }
    // The bubbles' particle system, two levels below EfxBubble.
    ParticleEmitter* BubbleParticles() { return Bind(), _bubbleParticles; }

    // Taken back by its pool: the skin sprites go.
    void OnRecycled();

private:
    void Bind();

    bool _bound = false;
    Node* _rtTube = nullptr;
    flasko::WaterObj* _waterObj = nullptr;
    Image* _imgInTypeMask = nullptr;
    CanvasGroup* _imgInTypeMaskGroup = nullptr;
    Image* _imgTubeImg = nullptr;
    Node* _efxBubble = nullptr;
    ParticleEmitter* _bubbleParticles = nullptr;
};

}  // namespace flasko
