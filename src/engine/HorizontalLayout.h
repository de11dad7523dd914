#pragma once
// Places the active children side by side in sibling order. Children keep their sizes; with
// force-expand (the default) each child's cell shares the surplus width and the child sits in
// its cell by the child alignment. Negative spacing overlaps cells. Children get anchors at the
// upper-left corner. Rebuilt at the end of the frame after a change, or at once with Rebuild().
#include "engine/LayoutController.h"

namespace flasko {

enum class ChildAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class HorizontalLayout : public Clonable<HorizontalLayout, LayoutController> {
public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing);
    ChildAlignment GetChildAlignment() const { return _alignment; }
    void SetChildAlignment(ChildAlignment alignment);
    Padding GetPadding() const { return _padding; }
    void SetPadding(Padding padding);
    bool ForceExpandWidth() const { return _expandWidth; }
    void SetForceExpandWidth(bool on);

protected:
    void RebuildLayout() override;

private:
    float _spacing = 0;
    ChildAlignment _alignment = ChildAlignment::UpperLeft;
    Padding _padding;
    bool _expandWidth = true;
};

}  // namespace flasko
