#pragma once

#include <string>
#include <vector>

#include "platform/math/Vector.hpp"

namespace engine {

class GameObject;

template <class T>
struct Keyframe {
    float time;
    T value;
};

// Values over time, linear between keys and held before the first and after the last.
template <class T>
struct Curve {
    std::vector<Keyframe<T>> keys;

    T sample(float time) const;
    float length() const { return keys.empty() ? 0.0f : keys.back().time; }
};

// What a track animates on its target. Scale and anchored position act on the target's RectTransform
// (scale falls back to the Transform without one); alpha acts on its CanvasGroup, added when missing.
enum class Vec2Property { Scale, AnchoredPosition };

// A track's target: the animated object itself (empty path) or a child by path ("Frame/Title").
struct Vec2Track {
    std::string path;
    Vec2Property property;
    Curve<Vec2> curve;
};

struct AlphaTrack {
    std::string path;
    Curve<float> curve;
};

// Keyframed tracks that an animator state plays on its object: panel shows and hides, pulses. Keys are
// sorted by time when added.
class AnimationClip {
  public:
    explicit AnimationClip(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    AnimationClip& addTrack(Vec2Track track);
    AnimationClip& addTrack(AlphaTrack track);
    const std::vector<Vec2Track>& vec2Tracks() const { return vec2Tracks_; }
    const std::vector<AlphaTrack>& alphaTracks() const { return alphaTracks_; }

    // Time of the last key of any track.
    float length() const;
    // Writes every track's value at the time to its target; a missing target is logged once per track.
    void apply(GameObject& root, float time) const;

  private:
    GameObject* target(GameObject& root, const std::string& path, std::size_t track) const;

    std::string name_;
    std::vector<Vec2Track> vec2Tracks_;
    std::vector<AlphaTrack> alphaTracks_;
    mutable std::vector<bool> reported_;  // per track (Vec2 tracks first): missing target logged
};

}  // namespace engine
