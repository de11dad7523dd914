/*
 * Builds a row of tabs and keeps one of them selected. InitData gathers the tab children, hooks
 * their taps and selects the default through OnBtnSegmentClick, the same path a tap takes, so
 * highlight, stored index and owner's callback change together. Unbind relies on the tab list and
 * the listener ids having matching positions.
 */
#include "view/LayoutSegment.h"

#include "engine/Button.h"
#include "engine/HorizontalLayout.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/TextFormat.h"
#include "profile/GameConfig.h"
#include "profile/SoundManager.h"
#include "view/BtnSegment.h"

namespace flasko {

LayoutSegment* LayoutSegment::Build(Node& parent, std::string name, const std::vector<std::string>& titles,
                                    Vec2 tabSize) {
    Node* root = parent.AddChild(std::move(name));
    // The bar is as wide as all its tabs: three titles at the default 300 by 100 give 900 by 100.
    root->SetSizeDelta({tabSize.x * static_cast<float>(titles.size()), tabSize.y});
    auto* row = root->AddComponent<HorizontalLayout>();
    row->SetChildAlignment(ChildAlignment::MiddleCenter);
    for (size_t i = 0; i < titles.size(); ++i) {
        BtnSegment* tab = BtnSegment::Build(*root, "BtnSegment" + std::to_string(i), tabSize);
        tab->TextTitle()->SetText(titles[i]);
    }
    return root->AddComponent<LayoutSegment>();
}

void LayoutSegment::Unbind() {
    for (size_t i = 0; i < _btnSegmentArray->size() && i < _clicks->size(); ++i) {
        if (Button* b = (*_btnSegmentArray)[i]->Btn()) b->RemoveClickListener((*_clicks)[i]);
    }
    _clicks->clear();
}

void LayoutSegment::InitData(int defaultIndex, std::function<void(int)> onLayoutSegmentClick) {
    // Must run before the tab list is cleared, since it needs the old tabs to remove their
    // listeners; otherwise a tap after a second InitData would fire twice.
    Unbind();
    _onLayoutSegmentClick = std::move(onLayoutSegmentClick);
    _btnSegmentArray->clear();
    Node& root = *GetNode();
    for (size_t i = 0; i < root.ChildCount(); ++i) {
        if (auto* segment = root.Child(i)->GetComponent<BtnSegment>()) _btnSegmentArray->push_back(segment);
    }
    for (size_t i = 0; i < _btnSegmentArray->size(); ++i) {
        Button* b = (*_btnSegmentArray)[i]->Btn();
        const int index = static_cast<int>(i);
        // A tab without a button still gets an entry, 0, so ids stay aligned with tabs.
        _clicks->push_back(b ? b->AddClickListener([this, index] {
            SoundManager::PlaySound(GameConfig::Temp_Btn_Sound);
            OnBtnSegmentClick(index);
        })
                             : 0);
    }
    OnBtnSegmentClick(defaultIndex);
}

void LayoutSegment::OnBtnSegmentClick(int index) {
    if (index < 0 || index >= static_cast<int>(_btnSegmentArray->size())) {
        Log::Error(Format("LayoutSegment '{0}': no tab {1} (it has {2})", GetNode()->Name(), index,
                          _btnSegmentArray->size()));
        return;
    }
    for (size_t i = 0; i < _btnSegmentArray->size(); ++i)
        (*_btnSegmentArray)[i]->SetSelect(static_cast<int>(i) == index);
    _selected = index;
    // The callback comes last, so it already sees the new SelectedIndex.
    if (*_onLayoutSegmentClick) (*_onLayoutSegmentClick)(index);
}

}  // namespace flasko
