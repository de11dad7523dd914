#pragma once
// Playing past the level complete screen in tests: wait for its next button, then tap it through
// the hit test as a finger would.
#include <functional>

#include "engine/Input.h"
#include "engine/PanelManager.h"
#include "view/BtnCommon.h"
#include "view/PanelPopGameComplete.h"

namespace flasko::test {

inline PanelPopGameComplete* CompleteScreen() {
    return PanelManager::Instance().Find<PanelPopGameComplete>();
}

// The complete screen's next button once the player can tap it, or null: the big one, or the
// small one beside the gift box when a video is ready.
inline BtnCommon* NextButtonShown() {
    PanelPopGameComplete* screen = CompleteScreen();
    if (!screen || screen->IsClosing() || screen->BtnHolder->LocalScale().x <= 0.999f) return nullptr;
    for (BtnCommon* next : {screen->BtnNext.Get(), screen->BtnNextSmall.Get()}) {
        if (next && next->GetNode()->ActiveInHierarchy()) return next;
    }
    return nullptr;
}

// Runs `frame` until the next button shows (at most `frames` times); true when it did.
inline bool WaitForNextButton(const std::function<void()>& frame, int frames = 600) {
    for (int i = 0; i < frames && !NextButtonShown(); ++i)
        frame();
    return NextButtonShown() != nullptr;
}

// A finger tap on the next button: down in one frame, up in the next.
inline void TapNext(const std::function<void()>& frame) {
    Input::Instance().QueueTap(NextButtonShown()->GetNode()->WorldRectCenter());
    frame();
    frame();
}

}  // namespace flasko::test
