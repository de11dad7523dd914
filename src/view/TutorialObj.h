#pragma once
// The first-level tutorial: a pointing hand and a caption. State 0 points at the second tube,
// state 1 at the first, state 2 shows only the caption (the second level).
#include "control/TutorialHand.h"
#include "engine/Component.h"

namespace flasko {

class Image;
class Text;

class TutorialObj : public Clonable<TutorialObj>, public TutorialHand {
public:
    static constexpr const char* HandAniId = "handAni";

    Node* ImgHand = nullptr;
    Node* TextTutorialObj = nullptr;

    // Places the hand and the caption for a state (0, 1 or 2); any other state changes nothing.
    void SetState(int state) override;
    Node* HandNode() override { return GetNode(); }
    int State() const { return _state; }

    // The template "tutorialobj".
    static void BuildTemplate(Node& root);

    void RemapReferences(const CloneMap& map) override;

protected:
    void OnDestroy() override;

private:
    void HandPulse();
    void KeepCaptionCentred();
    int _state = -1;
};

}  // namespace flasko
