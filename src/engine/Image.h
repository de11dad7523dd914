#pragma once
// A sprite (or a flat colour when no sprite is set) stretched over the node's rect.
// Shapes of their own (liquid bands clipped to a tube) come from a polygon, or from a subclass
// that overrides PopulateMesh.
#include <string>
#include <vector>

#include "engine/Graphic.h"
#include "engine/Mesh.h"

namespace flasko {

class Image : public Clonable<Image, Graphic> {
public:
    Image() = default;
    explicit Image(std::string sprite) : _sprite(std::move(sprite)) {}

    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string sprite);
    bool HasSprite() const { return !_sprite.empty(); }

    // Fit the sprite inside the rect with its own aspect ratio, centred.
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool on);

    // A convex outline in node space; the sprite spreads over the rect as usual.
    // An empty polygon draws the whole rect.
    const std::vector<Vec2>& Polygon() const { return _polygon; }
    void SetPolygon(std::vector<Vec2> points);

    void Draw(RenderContext& context) override;
    bool DrawsOnlyItsState() const override { return true; }

protected:
    // Node-space triangles for this frame; `drawRect` is where the sprite lies.
    virtual void PopulateMesh(Mesh& mesh, const Rect& drawRect, Color color) const;

private:
    std::string _sprite;
    bool _preserveAspect = false;
    std::vector<Vec2> _polygon;
};

}  // namespace flasko
