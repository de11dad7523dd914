#pragma once
// Small helpers the screens share: localised texts, scroll positions, grid scrolling, a button
// that sits out for a while, and rectangle offsets.
#include <string_view>

#include "engine/HorizontalLayout.h"
#include "engine/Math.h"

namespace flasko {

class Component;
class Node;
class ScrollArea;
class Text;

// The numbers of a grid of cells laid out in rows from the top left (a level page, say).
struct GridMetrics {
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Padding padding;
};

class UIExtension {
public:
    // The text of a language key in the player's language.
    static void LocalizationText(Text& text, std::string_view key);

    static void ScrollToTop(ScrollArea& scroll);     // normalised position (0, 1)
    static void ScrollToBottom(ScrollArea& scroll);  // normalised position (0, 0)

    // Whole cells that fit across the viewport (never less than 1, so a narrow viewport still
    // has a column to count rows by).
    static int ColumnInRow(const GridMetrics& grid, const Node& viewport);
    // Scrolls the content so that the row of item `itemIndex` is at the top (clamped to the end),
    // over `time` seconds; nothing when the content fits the viewport.
    static void ScrollGridToItem(ScrollArea& scroll, const GridMetrics& grid, int itemIndex, float time);

    // The first button under `object` stops taking presses and takes them again `duration`
    // seconds of game time later (nothing happens if the object has gone by then).
    static void DisableCountDown(Node& object, float duration);

    static Node& RectTransform(const Component& component);
    static void Left(Node& rect, float left);  // the left offset; the bottom one stays
    static void Border(Node& rect, float up, float down, float left, float right);
};

class TransformExtension {
public:
    static void SetLocalX(Node& node, float x);
    static void SetLocalY(Node& node, float y);
};

}  // namespace flasko
