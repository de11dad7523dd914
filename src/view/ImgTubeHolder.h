#pragma once
// The pooled holder of one tube's glass and liquid. Parts: RTTube (lifts on selection),
// RTTube/WaterObj (the liquid view), RTTube/ImgTubeImg (glass), RTTube/ImgInTypeMask (colour
// wash of an in-type tube), EfxBubble (bubbles in a tube being filled, inside the liquid's clip).
#include "engine/CanvasGroup.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/ParticleEmitter.h"

namespace flasko {

class WaterObj;

class ImgTubeHolder : public Clonable<ImgTubeHolder> {
public:
    ImgTubeHolder() = default;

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

    // Found by name on first use: a copy finds its own.
    Fresh<bool> _bound{false};
    Fresh<Node*> _rtTube{nullptr};
    Fresh<flasko::WaterObj*> _waterObj{nullptr};
    Fresh<Image*> _imgInTypeMask{nullptr};
    Fresh<CanvasGroup*> _imgInTypeMaskGroup{nullptr};
    Fresh<Image*> _imgTubeImg{nullptr};
    Fresh<Node*> _efxBubble{nullptr};
    Fresh<ParticleEmitter*> _bubbleParticles{nullptr};
};

}  // namespace flasko
