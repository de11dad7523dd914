#pragma once
// The UI root: the 1080 x 1920 reference canvas scaled to the screen. It keeps the reference
// width (tall screens) or the reference height (other screens), so canvas units cover the
// whole screen with origin at its centre and y up.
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

    Vec2 _reference = kReferenceSize;
    CanvasMatch _match = CanvasMatch::Height;
    int _screenW = 1080;
    int _screenH = 1920;
    float _scale = 1;
    Vec2 _size = kReferenceSize;
};

}  // namespace flasko
