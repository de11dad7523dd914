#pragma once
// The common dialog frame: a dim backdrop that takes every press below the dialog, a rounded
// card in the game's look, a title and a close button. Opening pops the card in, closing pops it
// out before the dialog goes (the close callbacks run after that). The back key closes the
// dialog unless it ignores the key.
//
// A dialog derives through PanelOf and builds its template on the frame:
//
//   class PanelPopX : public Clonable<PanelPopX, PanelOf<PanelPopXData, PanelPopBase>> { ... };
//   static void BuildTemplate(Node& root, PanelPopX& panel) {
//       PanelPopBase::BuildFrame(root, panel, {.size = {900, 700}});
//       panel.Content->AddChild("TextDes") ...
//   }
//
// Its own opening and closing code goes in OnPopOpen / OnPopClose (OnOpen and OnClose belong to
// the frame). The tree BuildFrame makes:
//   <root>              the panel, stretched over the screen
//     ImgBackdrop       dim backdrop (raycast target)
//     ImgBackdropDeep   a further dim, for the dialogs that want the game to step back more
//     PopRoot           the card's box, centred; scaled and faded by the pop animations
//       ImgPopBg        the card (hidden with `card` off)
//       Content         stretched over the card: the dialog's own parts go here
//       TextTitle       at the top of the card
//       BtnClose        the top-right corner; closes the dialog
#include <string_view>

#include "engine/Panel.h"
#include "engine/Tween.h"

namespace flasko {

class BtnCommon;
class CanvasGroup;
class Image;
class TextBase;

class PanelPopBase : public Panel {
public:
    static constexpr float PopInTime = 0.3f;
    static constexpr float PopOutTime = 0.18f;
    static constexpr float PopInFromScale = 0.7f;
    static constexpr float PopOutToScale = 0.85f;
    static constexpr float BackdropAlpha = 1;  // the backdrop sprite carries its own dimming

    struct FrameOptions {
        Vec2 size{900, 1000};  // the card
        bool card = true;
        bool title = true;
        bool closeButton = true;
        float deepDim = 0;  // the alpha of a second, solid dim over the backdrop (none at 0)
    };

    // --- parts (set by BuildFrame; null when the options leave them out) ---
    Part<Image> ImgBackdrop{this};
    Part<Image> ImgBackdropDeep{this};  // with `deepDim` only
    Part<Node> PopRoot{this};
    Part<Image> ImgPopBg{this};
    Part<Node> Content{this};
    Part<TextBase> TextTitle{this};
    Part<BtnCommon> BtnClose{this};

    // Builds the frame on a dialog template's root.
    static void BuildFrame(Node& root, PanelPopBase& panel, const FrameOptions& options);
    // The card sprite drawn for a card of this size: of the card's variants, the one whose
    // shape is closest, so the rounded corners stay round.
    static std::string_view CardSprite(Vec2 size);

    // The title from a language key.
    void SetTitleKey(std::string_view key);
    // What Space or Enter presses: by default the first shown green button on the card, else the
    // first yellow one; null when there is none to press.
    virtual BtnCommon* MainButton() const;

    bool IgnoreBackKey() const { return _ignoreBackKey; }
    void SetIgnoreBackKey(bool ignore) { _ignoreBackKey = ignore; }
    // The pop-in has ended (a dialog's own opening animation may wait for it).
    bool IsPoppedIn() const { return _poppedIn; }

protected:
    PanelPopBase() = default;

    // The dialog's own opening and closing (after the frame's and before it, respectively).
    virtual void OnPopOpen() {}
    virtual void OnPopClose() {}
    // The close button; by default the dialog closes.
    virtual void OnCloseButton();

    void OnOpen() final;
    void OnClose() final;
    // Closes unless the key is ignored.
    void OnBack() override;
    // Space or Enter: presses the main button, as a tap would.
    void OnConfirm() override;
    void PlayCloseAnimation(std::function<void()> done) override;

private:
    CanvasGroup* PopGroup() const;
    void KillPopTweens();

    bool _ignoreBackKey = false;
    float _deepDim = 0;
    Fresh<bool> _poppedIn{false};
    Fresh<Tween> _popTween;
};

}  // namespace flasko
