/*
 * Shows a text on one reusable toast node and fades it out. ShowToast only translates its key and
 * passes the result to ShowToastText, which gets the node from EnsureView, stops any earlier fade,
 * resets the look and starts a new fade. The node is hidden at the end, not destroyed, so the next
 * toast finds it through _view.
 */
#include "view/ToastManager.h"

#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/PanelManager.h"
#include "engine/ResourceLoader.h"
#include "engine/Tweens.h"
#include "profile/LanguageManager.h"
#include "view/NodeTweens.h"
#include "view/ScreenTemplates.h"
#include "view/TextBase.h"

namespace flasko {

void ToastManager::BuildTemplate(Node& root) {
    root.SetStretch();
    root.AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);  // taps go through to the game
    Node* bg = root.AddChild("ImgToastBg");
    bg->SetSizeDelta({820, 150});
    auto* image = bg->AddComponent<Image>("img_toast_bg");
    image->SetRaycastTarget(false);
    Node* textNode = bg->AddChild("TextToast");
    textNode->SetStretch();
    // The insets leave the text 820 - 96 = 724 by 150 - 28 = 122 units.
    textNode->SetOffsetMin({48, 16});
    textNode->SetOffsetMax({-48, -12});
    auto* text = textNode->AddComponent<TextBase>();
    text->SetFontSize(46);
    text->SetWrap(true);
}

Node& ToastManager::EnsureView() {
    if (Node* view = _view.Get()) return *view;
    ScreenTemplates::RegisterToast();
    Node* view = ResourceLoader::Instance().Instantiate(
        TemplateName, PanelManager::Instance().LayerRoot(PanelLayer::Toast));
    view->SetAnchors({0, 0}, {1, 1});
    view->SetOffsetMin({0, 0});
    view->SetOffsetMax({0, 0});
    view->SetLocalRotation(0);
    view->SetLocalScale(Vec3(1, 1, 1));
    _view = view->Handle();
    return *view;
}

void ToastManager::ShowToast(std::string_view key) {
    ShowToastText(LanguageManager::Instance().GetText(key));
}

void ToastManager::ShowToastText(std::string_view localisedText) {
    Node& view = EnsureView();
    // The old fade must stop before alpha is reset, or it would go on dimming the new toast and
    // then hide it early.
    Tweens::KillTarget(&view);
    if (Text* text = view.GetComponentInChildren<Text>(true)) text->SetText(std::string(localisedText));
    view.SetActive(true);
    Tweens::Kill(TweenId);
    // A template registered by another screen may lack the CanvasGroup that the fade needs.
    if (!view.GetComponent<CanvasGroup>()) view.AddComponent<CanvasGroup>();
    view.GetComponent<CanvasGroup>()->SetAlpha(1);
    // The view may be torn down with the canvas while it fades.
    const NodeHandle h = view.Handle();
    // InExpo keeps the text readable: after 1 s of 2 only about 3% of the fade is done, at 1.8 s
    // about half.
    NodeTweens::GroupAlpha(view, 0.0f, FadeTime)
        .SetEase(Ease::InExpo)
        .SetId(std::string(TweenId))
        .SetTarget(&view)
        .OnComplete([h] {
            if (Node* v = h.Get()) v->SetActive(false);
        });
}

}  // namespace flasko
