#pragma once
// Named keyframe clips ("TubeShake") that animate nodes of the player's subtree on scaled game
// time: anchored position, z rotation, scale and alpha, interpolated linearly between keys.
// A clip that is not looping holds its last keys when it ends.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace flasko {

enum class ClipProperty { AnchoredX, AnchoredY, RotationZ, ScaleX, ScaleY, Alpha };

struct ClipKey {
    float time = 0;
    float value = 0;
};

struct ClipTrack {
    std::string path;  // node below the player ("" = the player's own node)
    ClipProperty property = ClipProperty::AnchoredX;
    std::vector<ClipKey> keys;  // by time
};

struct Clip {
    std::string name;
    std::vector<ClipTrack> tracks;
    bool loop = false;
    float Duration() const;
};

class ClipPlayer : public Clonable<ClipPlayer> {
public:
    ClipPlayer() { SetWantsUpdate(true); }

    void AddClip(Clip clip);  // replaces a clip of the same name
    bool HasClip(std::string_view name) const { return FindClip(name) != nullptr; }
    // Duration of a clip in seconds; 0 for an unknown name.
    float Duration(std::string_view name) const;

    // Starts the clip from its beginning; false (and nothing changes) for an unknown name.
    bool Play(std::string_view name);
    void Stop();
    bool IsPlaying() const { return _current != nullptr; }
    bool NeedsFrames() const override { return IsPlaying(); }
    bool IsPlaying(std::string_view name) const { return _current && _current->name == name; }
    // Applies the clip's values at time t (seconds) without playing it.
    void Sample(std::string_view name, float t);

protected:
    void Update(float deltaTime) override;
    void OnDisable() override { Stop(); }

private:
    const Clip* FindClip(std::string_view name) const;
    void Apply(const Clip& clip, float t);

    std::vector<Clip> _clips;
    Fresh<const Clip*> _current{nullptr};  // a copy starts idle
    Fresh<float> _time{0};
};

}  // namespace flasko
