#pragma once
// Short messages: a localised text on a soft background in the toast layer, shown at full
// opacity and faded out over 2 s. A new toast during a fade starts again with its own text.
// The view comes from the template "imgtoast" (ours unless a screen registers another), made on
// first use and kept.
#include <string_view>

#include "engine/BrioSingleton.h"
#include "engine/Node.h"

namespace flasko {

class ToastManager : public BrioSingleton<ToastManager> {
public:
    static constexpr std::string_view TemplateName = "imgtoast";
    static constexpr std::string_view TweenId = "Toast";
    static constexpr float FadeTime = 2;

    void ShowToast(std::string_view key);
    // A text already localised (and formatted) by the caller.
    void ShowToastText(std::string_view localisedText);

    // The toast view while it exists (null before the first toast).
    Node* View() const { return _view.Get(); }

    // Our toast view: a stretched root with the background ImgToastBg and the text TextToast.
    static void BuildTemplate(Node& root);

private:
    friend class BrioSingleton<ToastManager>;
    ToastManager() = default;
    Node& EnsureView();

    NodeHandle _view;
};

}  // namespace flasko
