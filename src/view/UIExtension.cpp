/*
 * Stateless helpers that work directly on the nodes and components they are given. The grid scroll
 * counts its rows with ColumnInRow, so both rest on the same grid numbers.
 */
#include "view/UIExtension.h"

#include <algorithm>
#include <cmath>

#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "engine/ScrollArea.h"
#include "engine/Text.h"
#include "profile/LanguageManager.h"
#include "view/NodeTweens.h"

namespace flasko {

void UIExtension::LocalizationText(Text& text, std::string_view key) {
    text.SetText(LanguageManager::Instance().GetText(key));
}

void UIExtension::ScrollToTop(ScrollArea& scroll) {
    scroll.SetNormalizedPosition({0, 1});
}

void UIExtension::ScrollToBottom(ScrollArea& scroll) {
    scroll.SetNormalizedPosition({0, 0});
}

int UIExtension::ColumnInRow(const GridMetrics& grid, const Node& viewport) {
    // One spacing is added because n cells have only n - 1 gaps. Five cells of 100 with gaps of 20
    // need 580: 600 / 120 gives 5, where 580 / 120 would give 4.
    const float across = viewport.Size().x - grid.padding.left - grid.padding.right + grid.spacing.x;
    const float cell = grid.cellSize.x + grid.spacing.x;
    if (cell <= 0) return 1;
    return std::max(1, static_cast<int>(std::floor(across / cell)));
}

void UIExtension::ScrollGridToItem(ScrollArea& scroll, const GridMetrics& grid, int itemIndex, float time) {
    Node* content = scroll.Content();
    Node* viewport = scroll.Viewport();
    if (!content || !viewport) return;
    const float contentHeight = content->Size().y;
    const float viewportHeight = viewport->Size().y;
    // Content that fits has nowhere to scroll; past this point the limit below is above zero.
    if (contentHeight <= viewportHeight) return;
    const int columns = ColumnInRow(grid, *viewport);
    // The division is between whole numbers: item 12 in 5 columns is in row 2, so rows 120 apart
    // give 240. A negative index counts as item 0.
    const float row = static_cast<float>(std::max(itemIndex, 0) / columns);
    const float y = std::min((grid.cellSize.y + grid.spacing.y) * row, contentHeight - viewportHeight);
    NodeTweens::AnchoredPosition(*content, {0, y}, time);
}

void UIExtension::DisableCountDown(Node& object, float duration) {
    Button* button = object.GetComponentInChildren<Button>(true);
    if (!button) return;
    button->SetEnabled(false);
    // A component lives as long as its node, so the node's handle tells whether it is still there.
    Scheduler::Instance().Delay(duration, [handle = button->GetNode()->Handle(), button] {
        if (handle) button->SetEnabled(true);
    });
}

Node& UIExtension::RectTransform(const Component& component) {
    return *component.GetNode();
}

void UIExtension::Left(Node& rect, float left) {
    rect.SetOffsetMin({left, rect.OffsetMin().y});
}

void UIExtension::Border(Node& rect, float up, float down, float left, float right) {
    // The four values are margins inwards, so the upper corner takes them negated: up 10, down 20,
    // left 30, right 40 give a minimum of (30, 20) and a maximum of (-40, -10).
    rect.SetOffsetMin({left, down});
    rect.SetOffsetMax({-right, -up});
}

void TransformExtension::SetLocalX(Node& node, float x) {
    Vec3 p = node.LocalPosition();
    p.x = x;
    node.SetLocalPosition(p);
}

void TransformExtension::SetLocalY(Node& node, float y) {
    Vec3 p = node.LocalPosition();
    p.y = y;
    node.SetLocalPosition(p);
}

}  // namespace flasko
