/*
 * Simulates particles in a fixed pool and draws them as one mesh of quads. The live ones are
 * packed at the front, counted by _alive; Emit fills the next slot and Simulate frees slots as
 * lifetimes run out. A step moves the particles first and then turns elapsed time into new ones,
 * so a newborn stays at its birth place until the next step. Random draws share _rng, so their
 * order must not change if a seed is to repeat its particles.
 */
#include "engine/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneRenderer.h"

namespace flasko {

ParticleEmitter::ParticleEmitter() : ParticleEmitter(ParticleSettings{}) {}

ParticleEmitter::ParticleEmitter(ParticleSettings settings)
    : Clonable(false), _settings(std::move(settings)) {
    _particles.resize(static_cast<size_t>(std::max(0, _settings.maxParticles)));
    _rng = _settings.seed ? _settings.seed : 1;
    SetWantsUpdate(true);
}

void ParticleEmitter::SetSettings(ParticleSettings settings) {
    _settings = std::move(settings);
    // Live particles are dropped, but _playing, _cycleTime and _rng are left alone, so a running
    // emitter goes on under the new settings.
    _particles.assign(static_cast<size_t>(std::max(0, _settings.maxParticles)), Particle{});
    _alive = 0;
}

void ParticleEmitter::SetSortingOrder(int order) {
    _sortingOrder = order;
    MarkChanged();
}

void ParticleEmitter::OnEnable() {
    if (_settings.playOnEnable) Restart();
}

void ParticleEmitter::OnDisable() {
    _playing = false;
    _alive = 0;
}

void ParticleEmitter::Play() {
    if (_playing) return;
    _playing = true;
    _cycleTime = 0;
    _emitDebt = 0;
    for (int i = 0; i < _settings.burst; ++i)
        Emit();
}

void ParticleEmitter::Stop() {
    _playing = false;
}

void ParticleEmitter::Clear() {
    _alive = 0;
    MarkChanged();
}

void ParticleEmitter::Restart() {
    // Play returns at once while _playing is set, so it is cleared first.
    _playing = false;
    Clear();
    _rng = _settings.seed ? _settings.seed : 1;
    Play();
}

float ParticleEmitter::Random01() {
    // xorshift32: small, fast and the same everywhere.
    if (_rng == 0) _rng = _settings.seed ? _settings.seed : 1;
    _rng ^= _rng << 13;
    _rng ^= _rng >> 17;
    _rng ^= _rng << 5;
    // The top 24 bits fit a float exactly, so the result is at least 0 and below 1.
    return static_cast<float>(_rng >> 8) * (1.0f / 16777216.0f);
}

void ParticleEmitter::Emit() {
    if (_alive >= static_cast<int>(_particles.size())) return;
    Particle& p = _particles[static_cast<size_t>(_alive++)];
    const ParticleSettings& s = _settings;
    switch (s.shape) {
        case EmitShape::Point:
            p.position = {0, 0};
            break;
        case EmitShape::Circle: {
            const float a = Random01() * 6.2831853f;
            // The square root spreads births evenly over the disc: a draw of 0.25 with radius 100
            // gives 50, and that inner circle holds a quarter of the area.
            const float r = s.shapeSize.x * std::sqrt(Random01());
            p.position = {std::cos(a) * r, std::sin(a) * r};
            break;
        }
        case EmitShape::Box:
            p.position = {(Random01() - 0.5f) * s.shapeSize.x, (Random01() - 0.5f) * s.shapeSize.y};
            break;
        case EmitShape::Line:
            p.position = {(Random01() - 0.5f) * s.shapeSize.x, 0};
            break;
    }
    const float angle = (s.direction + (Random01() - 0.5f) * s.spread) * 3.14159265f / 180.0f;
    const float speed = RandomIn(s.speed);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.age = 0;
    // The floor keeps Draw from dividing by a zero lifetime.
    p.lifetime = std::max(0.001f, RandomIn(s.lifetime));
    p.size = RandomIn(s.size);
}

void ParticleEmitter::Simulate(float dt) {
    if (!IsAlive() || dt <= 0) return;
    // Age and move; dead particles are swapped out so the live ones stay packed.
    for (int i = 0; i < _alive;) {
        Particle& p = _particles[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last live particle takes this slot and i stays put, so it is aged in the next
            // pass.
            p = _particles[static_cast<size_t>(--_alive)];
            continue;
        }
        p.velocity += _settings.gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (_playing) {
        const float before = _cycleTime;
        _cycleTime += dt;
        // Only time inside the duration emits: with duration 1, a step from 0.75 to 1.25 counts
        // 0.25 seconds.
        const float emitting =
            std::min(*_cycleTime, _settings.duration) - std::min(before, _settings.duration);
        _emitDebt += std::max(0.0f, emitting) * _settings.ratePerSecond;
        // The fraction carries over: at 0.75 owed per step, the first emits nothing and the second
        // emits one, leaving 0.5.
        while (_emitDebt >= 1) {
            Emit();
            _emitDebt -= 1;
        }
        if (_cycleTime >= _settings.duration) {
            if (_settings.loop) {
                // Overshoot is kept: 1.25 with duration 1 resumes at 0.25.
                _cycleTime = std::fmod(_cycleTime, std::max(0.001f, _settings.duration));
                for (int i = 0; i < _settings.burst; ++i)
                    Emit();
            } else {
                _playing = false;
            }
        }
    }
    MarkChanged();
}

void ParticleEmitter::Draw(RenderContext& context) {
    if (_alive == 0) return;
    const Texture* texture = nullptr;
    if (!_settings.sprite.empty()) {
        // One raster at the largest start size serves every particle.
        texture = context.Sprite(_settings.sprite, {_settings.size.max, _settings.size.max});
    }
    Mesh& mesh = context.ScratchMesh();
    for (int i = 0; i < _alive; ++i) {
        const Particle& p = _particles[static_cast<size_t>(i)];
        const float t = p.age / p.lifetime;
        const float size = p.size * Lerp(1.0f, _settings.endSize, t);
        const Color c = Lerp(_settings.startColor, _settings.endColor, t);
        mesh.AddQuad({p.position.x - size * 0.5f, p.position.y - size * 0.5f, size, size}, c);
    }
    context.DrawMesh(texture, mesh, GetColor());
}

}  // namespace flasko
