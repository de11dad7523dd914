// Every draw in a liquid colour lies inside the glass of some tube, at rest and throughout a pour,
// on a device that records the draws.
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/Geometry.h"
#include "engine/RenderDevice.h"
#include "support/BoardHarness.h"
#include "view/TubeGeometry.h"

namespace flasko::test {
namespace {

// Every draw in a liquid colour lies inside the glass of some tube, also while a tube tilts.
class LiquidStaysInTheGlass : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        auto owned = std::make_unique<RecordingDevice>();
        device = owned.get();
        App::Instance().Init(std::move(owned), nullptr);
    }
    // The inside of every tube's glass on the device.
    std::vector<std::vector<Vec2>> Glasses() {
        std::vector<std::vector<Vec2>> glasses;
        for (TubeObj* tube : Gm().GetTubeList()) {
            Node* mask = tube->GetWaterObj()->TubeMask()->GetNode();
            std::vector<Vec2> outline;
            for (Vec2 p : TubeGeometryFor(tube->GetTubeData().Length).Inside())
                outline.push_back(Canvas::Instance().CanvasToScreen(mask->LocalToWorld(p)));
            glasses.push_back(outline);
        }
        return glasses;
    }
    // Within `tolerance` pixels of the inside of a convex polygon of either winding.
    static bool Inside(const std::vector<Vec2>& polygon, Vec2 p, float tolerance) {
        const float sign = SignedArea(polygon) > 0 ? 1.0f : -1.0f;
        for (size_t i = 0; i < polygon.size(); ++i) {
            const Vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            const Vec2 edge = b - a;
            const float length = edge.Length();
            if (length < 1e-3f) continue;
            const float side = (edge.x * (p.y - a.y) - edge.y * (p.x - a.x)) / length;
            if (side * sign < -tolerance) return false;
        }
        return true;
    }
    bool IsLiquid(Color c) {
        if (c.a < 0.01f) return false;
        for (int i = 1; i < static_cast<int>(Gm().ColorList().size()); ++i) {
            const Color l = Gm().ColorOf(i);
            if (std::fabs(c.r - l.r) < 1e-3f && std::fabs(c.g - l.g) < 1e-3f && std::fabs(c.b - l.b) < 1e-3f)
                return true;
        }
        return false;
    }
    // Checks the frame drawn now; returns how many liquid draws it saw.
    int CheckFrame() {
        for (TubeObj* tube : Gm().GetTubeList())
            tube->GetWaterObj()->ImgWaterFall()->GetNode()->SetActive(false);  // the stream falls outside
        App::Instance().RequestRedraw();
        Frame();
        const auto glasses = Glasses();
        int liquid = 0;
        for (const auto& draw : device->draws) {
            if (draw.vertices.empty() || !IsLiquid(draw.vertices.front().color)) continue;
            ++liquid;
            for (const auto& v : draw.vertices) {
                const bool inSome = std::any_of(glasses.begin(), glasses.end(),
                                                [&](const auto& g) { return Inside(g, v.position, 1.5f); });
                EXPECT_TRUE(inSome) << "liquid at " << v.position.x << "," << v.position.y;
                if (!inSome) return liquid;
            }
        }
        return liquid;
    }
    RecordingDevice* device = nullptr;
};

TEST_F(LiquidStaysInTheGlass, AtRestAndThroughoutAPour) {
    StartBoard({Tube({1, 2}), Tube({3, 4, 2, 2}), Tube({4, 3, 1}), Tube({})});
    EXPECT_GT(CheckFrame(), 0);
    Tap(1);
    Tap(0);
    const float total = PourDuration(2);
    for (float t = 0; t < total; t += 0.05f) {
        SCOPED_TRACE(t);
        Step(0.05f);
        EXPECT_GT(CheckFrame(), 0);
    }
}

}  // namespace
}  // namespace flasko::test
