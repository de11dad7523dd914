/*
 * Looks up a tube's parts by node name once and keeps them for later use. OnRecycled binds first,
 * because it may run before anything else has.
 */
#include "view/ImgTubeHolder.h"

#include "view/WaterObj.h"

namespace flasko {

void ImgTubeHolder::Bind() {
    if (_bound) return;
    _bound = true;
    _rtTube = GetNode()->FindChild("RTTube");
    _waterObj = _rtTube->GetComponentInChildren<flasko::WaterObj>(true);
    Node* wash = _rtTube->FindChild("ImgInTypeMask");
    _imgInTypeMask = wash->GetComponent<Image>();
    _imgInTypeMaskGroup = wash->GetComponent<CanvasGroup>();
    _imgTubeImg = _rtTube->FindChild("ImgTubeImg")->GetComponent<Image>();
    _efxBubble = _rtTube->FindChild("EfxBubble");
    // The emitter sits two levels down; if either level is absent, the pointer is left unset.
    if (Node* level1 = _efxBubble->Child(0)) {
        if (Node* level2 = level1->Child(0)) _bubbleParticles = level2->GetComponent<ParticleEmitter>();
    }
}

void ImgTubeHolder::OnRecycled() {
    Bind();
    _imgTubeImg->SetSprite("");
    if (_waterObj) _waterObj->RefreshMaskImg("");
}

}  // namespace flasko
