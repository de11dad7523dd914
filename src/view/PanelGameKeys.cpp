// The game screen's keys for a desktop player and the header's title and theme button beside
// the coin counter.
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/PanelManager.h"
#include "engine/Text.h"
#include "profile/CoinManager.h"
#include "view/BtnCommon.h"
#include "view/PanelGame.h"
#include "view/TubeObj.h"

namespace flasko {

namespace {

// A key does what a tap on the button does, and only where a tap could reach it.
void Press(BtnCommon* button) {
    if (!button || !button->GetNode()->ActiveInHierarchy() || !button->Btn()) return;
    button->Btn()->Click();
}

}  // namespace

TubeObj* PanelGame::TubeForKey(char digit, bool secondRow) const {
    if (digit < '0' || digit > '9') return nullptr;
    const size_t wanted = digit == '0' ? 9 : static_cast<size_t>(digit - '1');
    Node* row = secondRow ? TubeLayoutBottom.Get() : TubeLayoutTop.Get();
    if (!row || !row->ActiveInHierarchy()) return nullptr;
    size_t seen = 0;
    for (size_t i = 0; i < row->ChildCount(); ++i) {
        Node* child = row->Child(i);
        auto* tube = child->ActiveSelf() ? child->GetComponent<TubeObj>() : nullptr;
        if (!tube) continue;
        if (seen++ == wanted) return tube;
    }
    return nullptr;
}

void PanelGame::HandleKeys() {
    const std::vector<KeyPress>& keys = Input::Instance().KeyPressesThisFrame();
    if (keys.empty()) return;
    // Keys reach the board exactly when taps would: no dialog above, input not switched off.
    if (PanelManager::Instance().TopPanel() != this || !Input::Instance().PointerInputEnabled()) return;
    for (const KeyPress& key : keys) {
        if (key.key == KeyPress::Key::Letter && key.symbol == 'z' && key.ctrl) {
            Press(BtnUndo);
        } else if (key.key == KeyPress::Key::Letter && key.symbol == 'r' && !key.ctrl) {
            Press(BtnReplay);
        } else if (key.key == KeyPress::Key::Digit && !key.ctrl) {
            if (TubeObj* tube = TubeForKey(key.symbol, key.shift)) tube->TubeClickFromOutside();
        }
    }
}

void PanelGame::KeepTitleClearOfCoins() {
    if (!TextLevelTitle) return;
    const Node* counter = CoinManager::HasInstance() ? CoinManager::Instance().CounterNode() : nullptr;
    const bool counterShown = counter && counter->ActiveInHierarchy();
    // Checked every frame, applied only when the counter came or went.
    if (*_titleSetFor == static_cast<int>(counterShown)) return;
    _titleSetFor = static_cast<int>(counterShown);
    TextLevelTitle->SetAlpha(counterShown ? 0.0f : 1.0f);
    // The theme button stands where the counter's coin lands; it steps back with the title.
    if (auto* group = BtnTheme ? BtnTheme->GetComponent<CanvasGroup>() : nullptr) {
        group->SetAlpha(counterShown ? 0.0f : 1.0f);
        group->SetInteractable(!counterShown);
    }
}

}  // namespace flasko
