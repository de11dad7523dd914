#pragma once
// A small particle system: particles are little sprites (or flat squares) that are born on a
// shape, fly, fall, fade and shrink. Simulated in the node's own space on scaled game time, and
// the same seed gives the same particles. With a sorting order other than 0 it draws after the
// whole canvas (effects above the UI); masks clip it only with show-in-mask.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Graphic.h"

namespace flasko {

struct FloatRange {
    float min = 0, max = 0;
};

enum class EmitShape { Point, Circle, Box, Line };

struct ParticleSettings {
    std::string sprite;  // empty: flat squares
    float duration = 1;  // seconds of emission per cycle
    bool loop = false;
    bool playOnEnable = true;  // restart whenever the node is shown
    float ratePerSecond = 10;
    int burst = 0;  // emitted at once when a cycle starts
    int maxParticles = 64;
    FloatRange lifetime{1, 1};
    FloatRange speed{100, 200};  // canvas units per second
    FloatRange size{16, 24};     // canvas units
    float direction = 90;        // degrees, 90 = up
    float spread = 360;          // full cone angle in degrees around the direction
    Vec2 gravity{0, 0};          // units per second squared
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0);
    float endSize = 1;  // size factor at the end of a particle's life
    EmitShape shape = EmitShape::Point;
    Vec2 shapeSize{0, 0};  // circle: x = radius; box: width, height; line: x = length
    uint32_t seed = 1;
};

class ParticleEmitter : public Clonable<ParticleEmitter, Graphic> {
public:
    ParticleEmitter();
    explicit ParticleEmitter(ParticleSettings settings);

    const ParticleSettings& Settings() const { return _settings; }
    void SetSettings(ParticleSettings settings);
    void SetShapeSize(Vec2 size) { _settings.shapeSize = size; }

    void Play();     // starts emitting (continues existing particles)
    void Stop();     // stops emitting; live particles finish
    void Restart();  // clears, reseeds and plays from the start
    void Clear();
    bool IsPlaying() const { return _playing; }
    bool IsAlive() const { return _playing || _alive > 0; }
    bool NeedsFrames() const override { return IsAlive(); }
    int AliveCount() const { return _alive; }

    int SortingOrder() const override { return _sortingOrder; }
    void SetSortingOrder(int order);
    bool ShowInMask() const { return _showInMask; }
    void SetShowInMask(bool on) { _showInMask = on; }
    bool ClippedByMasks() const override { return _showInMask; }

    void Draw(RenderContext& context) override;
    // Advances the simulation (the frame update calls it; tests may call it directly).
    void Simulate(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update(float deltaTime) override { Simulate(deltaTime); }

private:
    struct Particle {
        Vec2 position, velocity;
        float age = 0, lifetime = 1, size = 1;
    };
    float Random01();
    float RandomIn(FloatRange r) { return r.min + (r.max - r.min) * Random01(); }
    void Emit();

    ParticleSettings _settings;
    std::vector<Particle> _particles;  // maxParticles of them, made once; the first _alive live
    Fresh<int> _alive{0};
    Fresh<bool> _playing{false};
    Fresh<float> _cycleTime{0};
    Fresh<float> _emitDebt{0};
    Fresh<uint32_t> _rng{0};  // 0: seeded from the settings when first used (xorshift never reaches 0)
    int _sortingOrder = 0;
    bool _showInMask = false;
};

}  // namespace flasko
