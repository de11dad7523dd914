#pragma once
// A segmented tab bar: its BtnSegment children, one selected at a time; a tap selects one and
// tells the owner its index.
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Listeners.h"

namespace flasko {

class BtnSegment;

class LayoutSegment : public Clonable<LayoutSegment> {
public:
    // A bar under `parent` with one tab per title (tabs named "BtnSegment0", "BtnSegment1", ...),
    // side by side.
    static LayoutSegment* Build(Node& parent, std::string name, const std::vector<std::string>& titles,
                                Vec2 tabSize = {300, 100});

    LayoutSegment() = default;

    // Collects the tabs (direct children, in order), binds their taps and selects
    // `defaultIndex`, so the callback hears it once straight away. Calling it again rebinds.
    void InitData(int defaultIndex, std::function<void(int)> onLayoutSegmentClick);
    // Selects tab `index` and deselects the others, then calls back. An index without a tab
    // is logged and changes nothing.
    void OnBtnSegmentClick(int index);

    const std::vector<BtnSegment*>& Segments() const { return _btnSegmentArray; }
    int SelectedIndex() const { return _selected; }

private:
    void Unbind();

    // Bindings are the owner's: a copy starts unbound.
    Fresh<std::vector<BtnSegment*>> _btnSegmentArray;
    Fresh<std::vector<ListenerId>> _clicks;
    Fresh<std::function<void(int)>> _onLayoutSegmentClick;
    Fresh<int> _selected{-1};
};

}  // namespace flasko
