#pragma once
// The UI root: the 1080 x 1920 reference canvas scaled to the screen. It keeps the reference
// width (tall screens) or the reference height (other screens), so canvas units cover the
// whole screen with origin at its centre and y up.
// Letterboxed (the desktop window), the whole reference canvas shows at the largest scale that
// fits the screen, on every resize: it takes a taller screen's extra height up to 9:21, and the
// rest of the screen is bars that nothing is drawn into or pressed through.
#include "engine/Affine.h"
#include "engine/BrioSingleton.h"
#include "engine/Math.h"

namespace flasko {

class Node;

enum class CanvasMatch { Width, Height };

class Canvas : public BrioSingleton<Canvas> {
public:
    static constexpr Vec2 kReferenceSize{1080, 1920};

    // Width matching for screens at least twice as tall as wide, height matching otherwise.
    static bool MatchesWidth(int screenWidth, int screenHeight);

    Vec2 ReferenceResolution() const { return _reference; }
    void SetReferenceResolution(Vec2 size);
    CanvasMatch Match() const { return _match; }
    void SetMatch(CanvasMatch match);
    // Chooses the match for the current screen by MatchesWidth.
    void FitToScreen();

    static constexpr float kMaxTallAspect = 21.0f / 9.0f;  // height over width, letterboxed
    bool Letterbox() const { return _letterbox; }
    void SetLetterbox(bool on);
    // Where the canvas lies on the screen, in pixels (the whole screen unless letterboxed).
    Rect Viewport() const { return {_offset.x, _offset.y, _size.x * _scale, _size.y * _scale}; }

    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return _screenW; }
    int ScreenHeight() const { return _screenH; }

    float Scale() const { return _scale; }  // device pixels per canvas unit
    Vec2 Size() const { return _size; }     // the canvas in canvas units

    Vec2 ScreenToCanvas(Vec2 pixels) const;  // pixels: origin top-left, y down
    Vec2 CanvasToScreen(Vec2 canvas) const;
    Affine CanvasToScreenMatrix() const;
    // The UI camera's viewport: (0,0) bottom-left of the screen, (1,1) top-right.
    Vec2 WorldToViewport(Vec3 world) const;

    Node& Root();

private:
    friend class BrioSingleton<Canvas>;
    Canvas() { Recompute(); }
    void Recompute();
    void ApplyRootMask(Node& root) const;

    Vec2 _reference = kReferenceSize;
    CanvasMatch _match = CanvasMatch::Height;
    int _screenW = 1080;
    int _screenH = 1920;
    float _scale = 1;
    Vec2 _size = kReferenceSize;
    bool _letterbox = false;
    Vec2 _offset;  // of the canvas's top-left corner on the screen, pixels
};

}  // namespace flasko
