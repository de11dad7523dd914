#pragma once
// The first-level tutorial: a pointing hand and a caption. State 0 points at the second tube,
// state 1 at the first, state 2 shows only the caption (the second level).
#include "control/TutorialHand.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace flasko {

class Image;
class Text;

class TutorialObj : public Clonable<TutorialObj>, public TutorialHand {
public:
    static constexpr const char* HandAniId = "handAni";
    // The hand's place in the object: its fingertip, 100 above its centre, ends a little below
    // the glass of the tube the object is placed under, for either of the first level's tubes.
    static constexpr Vec2 kHandOffset{-55, -40};
    // The caption of the two pointing states: its centre in board-area units (the object's
    // parent), high enough to clear a lifted tube and the plugs of the first levels' lone row.
    static constexpr float kCaptionY = 480;
    static constexpr Vec2 kCaptionSize{860, 200};
    static constexpr float kCaptionFontSize = 52;
    static constexpr float kHintFontSize = 44;

    Part<Node> ImgHand{this};
    Part<Node> TextTutorialObj{this};

    // Places the hand and the caption for a state (0, 1 or 2); any other state changes nothing.
    void SetState(int state) override;
    Node* HandNode() override { return GetNode(); }
    int State() const { return _state; }

    // The template "tutorialobj".
    static void BuildTemplate(Node& root);

protected:
    void OnDestroy() override;

private:
    void HandPulse();
    void PlaceCaptionAboveTubes();
    int _state = -1;
};

}  // namespace flasko
