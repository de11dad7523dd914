#pragma once
// The effects of a tube, built into the tube and holder templates of the board:
// - "EfxComplete": a short burst of sparkles above the plug when a tube completes, in the tube's
//   colour or gold. Restart it by hiding and showing its node (the emitter plays on enable).
// - "EfxBubble": bubbles rising in a tube that has just been filled. Its particle system sits two
//   levels below it ("EfxBubble/Shape/Bubbles"); the emission height follows the fill level.
//   Put it under ImgWaterMask, anchored at the bottom centre, so the bubbles stay in the liquid.
// - "TubeShake": a short wobble for the ClipPlayer that shakes a completed tube.
#include <string>
#include <string_view>

#include "engine/ClipPlayer.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace flasko {

class TubeEffects {
public:
    static constexpr std::string_view CompleteName = "EfxComplete";
    static constexpr std::string_view BubbleName = "EfxBubble";
    static constexpr std::string_view ShakeClipName = "TubeShake";
    static constexpr Color Gold = Color::FromHex(0xFFD45C);

    // Adds "EfxComplete" under `parent` (inactive until restarted), golden.
    static Node* BuildEfxComplete(Node& parent);
    // The sparkles' colour: a tube's liquid colour, or Gold.
    static void SetCompleteColor(Node& efxComplete, Color color);

    // Adds "EfxBubble" under `parent` for a tube of `length` cells (inactive until restarted).
    static Node* BuildEfxBubble(Node& parent, int length);
    // The design's emission length: the filled part of a four-cell tube, (4 - empty cells) * 0.25,
    // so 1 fills four cells. Clamped to the tube's own cells.
    static void SetBubbleShapeLength(Node& efxBubble, float length);

    // The wobble of the node at `path` below the clip player ("" = the player's own node), about
    // that node's pivot; it ends where it started.
    static Clip TubeShakeClip(std::string path = "");
};

}  // namespace flasko
