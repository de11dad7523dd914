/*
 * Animates nodes from named keyframe clips. Play looks a clip up and applies its start at once,
 * Update advances the time and applies the clip again, and Sample applies one moment without
 * touching playback. All of them go through Apply, which finds the node of each track, evaluates
 * the keys and writes one property. _current points into _clips, so a change to that vector has to
 * be followed by a new lookup.
 */
#include "engine/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/CanvasGroup.h"
#include "engine/Graphic.h"
#include "engine/Node.h"

namespace flasko {

float Clip::Duration() const {
    // The latest key of all tracks sets the length; a clip without keys lasts 0.
    float d = 0;
    for (const auto& t : tracks) {
        for (const auto& k : t.keys)
            d = std::max(d, k.time);
    }
    return d;
}

void ClipPlayer::AddClip(Clip clip) {
    // The name is copied because the clip behind _current may be overwritten or moved below.
    // Playback goes on at the same _time, even in a replaced clip.
    const std::string playing = _current ? _current->name : std::string();
    for (auto& c : _clips) {
        if (c.name == clip.name) {
            c = std::move(clip);
            if (!playing.empty()) _current = FindClip(playing);
            return;
        }
    }
    _clips.push_back(std::move(clip));
    if (!playing.empty()) _current = FindClip(playing);  // the vector may have moved
}

const Clip* ClipPlayer::FindClip(std::string_view name) const {
    for (const auto& c : _clips) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

float ClipPlayer::Duration(std::string_view name) const {
    const Clip* c = FindClip(name);
    return c ? c->Duration() : 0;
}

bool ClipPlayer::Play(std::string_view name) {
    const Clip* c = FindClip(name);
    if (!c) return false;
    _current = c;
    _time = 0;
    Apply(*c, 0);
    return true;
}

void ClipPlayer::Stop() {
    _current = nullptr;
}

void ClipPlayer::Sample(std::string_view name, float t) {
    if (const Clip* c = FindClip(name)) Apply(*c, t);
}

void ClipPlayer::Update(float deltaTime) {
    if (!_current) return;
    _time += deltaTime;
    const float d = _current->Duration();
    if (_time >= d) {
        if (_current->loop && d > 0) {
            // Keeps the overshoot so the loop does not drift: at length 1, time 1.2 goes on from
            // 0.2. The test for d > 0 keeps fmod from dividing by zero.
            _time = std::fmod(_time, d);
        } else {
            // Applied at exactly d, so a long frame still lands on the last keys.
            Apply(*_current, d);
            _current = nullptr;
            return;
        }
    }
    Apply(*_current, _time);
}

namespace {

float Evaluate(const std::vector<ClipKey>& keys, float t) {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        // Relies on keys in ascending time. Two keys at one time make a jump: with (0,0), (1,10),
        // (1,50), time 0.5 gives 5, time 1 gives 10 and anything later 50.
        if (t <= keys[i].time) {
            const ClipKey& a = keys[i - 1];
            const ClipKey& b = keys[i];
            const float span = b.time - a.time;
            return span > 0 ? Lerp(a.value, b.value, (t - a.time) / span) : b.value;
        }
    }
    return keys.back().value;
}

void SetAlpha(Node& node, float alpha) {
    // The group comes first so that the fade covers the subtree; on a node with both, the
    // graphic's own alpha stays as it is.
    if (auto* group = node.GetComponent<CanvasGroup>()) {
        group->SetAlpha(alpha);
    } else if (auto* graphic = node.GetComponent<Graphic>()) {
        graphic->SetAlpha(alpha);
    }
}

}  // namespace

void ClipPlayer::Apply(const Clip& clip, float t) {
    for (const auto& track : clip.tracks) {
        // Paths are resolved anew on every call, so no node pointer is kept that could outlive its
        // node. A path that finds nothing skips just its track.
        Node* target = track.path.empty() ? GetNode() : GetNode()->Find(track.path);
        if (!target) continue;
        const float v = Evaluate(track.keys, t);
        switch (track.property) {
            case ClipProperty::AnchoredX: {
                Vec2 p = target->AnchoredPosition();
                // Reading the position first keeps the other axis, so separate X and Y tracks can
                // drive one node.
                p.x = v;
                target->SetAnchoredPosition(p);
                break;
            }
            case ClipProperty::AnchoredY: {
                Vec2 p = target->AnchoredPosition();
                p.y = v;
                target->SetAnchoredPosition(p);
                break;
            }
            case ClipProperty::RotationZ:
                target->SetLocalRotation(v);
                break;
            case ClipProperty::ScaleX: {
                Vec3 s = target->LocalScale();
                s.x = v;
                target->SetLocalScale(s);
                break;
            }
            case ClipProperty::ScaleY: {
                Vec3 s = target->LocalScale();
                s.y = v;
                target->SetLocalScale(s);
                break;
            }
            case ClipProperty::Alpha:
                SetAlpha(*target, v);
                break;
        }
    }
}

}  // namespace flasko
