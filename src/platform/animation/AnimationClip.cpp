/*
 * Turns keyframed tracks into values written on scene objects. addTrack sorts the keys of a track
 * first, because sampling and the clip's length both rely on that order. apply then goes through
 * the Vec2 tracks and after them the alpha tracks: it finds each target below the root, samples
 * the curve at the given time and writes the result. Tracks are numbered across both lists in that
 * same order, so one set of flags can remember which missing targets were logged.
 */
#include "platform/animation/AnimationClip.hpp"

#include <algorithm>

#include "platform/log/Log.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/RectTransform.hpp"

namespace engine {
namespace {

float mix(float a, float b, float t) {
    return lerpUnclamped(a, b, t);
}
Vec2 mix(Vec2 a, Vec2 b, float t) {
    return {lerpUnclamped(a.x, b.x, t), lerpUnclamped(a.y, b.y, t)};
}

// A stable sort keeps keys of equal time in the order given. Two such keys in mid-curve make a
// jump: the value runs up to the first and continues from the second.
template <class T>
void sortKeys(Curve<T>& curve) {
    std::stable_sort(curve.keys.begin(), curve.keys.end(),
                     [](const Keyframe<T>& a, const Keyframe<T>& b) { return a.time < b.time; });
}

void applyVec2(GameObject& target, Vec2Property property, Vec2 value) {
    RectTransform* rect = target.getComponent<RectTransform>();
    if (property == Vec2Property::AnchoredPosition) {
        // A plain Transform has no anchored position, so without a RectTransform nothing is
        // written.
        if (rect) rect->setAnchoredPosition(value);
        return;
    }
    if (rect)
        rect->setLocalScale(value);
    else
        target.transform().setLocalScale({value.x, value.y, target.transform().localScale().z});
}

void applyAlpha(GameObject& target, float alpha) {
    CanvasGroup* group = target.getComponent<CanvasGroup>();
    if (!group) group = &target.addComponent<CanvasGroup>();
    group->setAlpha(alpha);
}

}  // namespace

template <class T>
T Curve<T>::sample(float time) const {
    // An empty curve still yields a value and apply writes it: an alpha track without keys sets
    // its target's alpha to 0.
    if (keys.empty()) return T{};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The two checks above leave a time strictly between the first and last key, so next is a real
    // key and has one before it. With keys 0 at 0 s and 10 at 2 s, time 0.5 gives 0.5 / 2 = 0.25
    // of the way, which is 2.5.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe<T>& key) { return t < key.time; });
    const auto previous = next - 1;
    const float span = next->time - previous->time;
    return span <= 0.0f ? next->value : mix(previous->value, next->value, (time - previous->time) / span);
}

// The header only declares sample, so a curve of another type needs its own line here, or its
// users will not link.
template struct Curve<float>;
template struct Curve<Vec2>;

AnimationClip& AnimationClip::addTrack(Vec2Track track) {
    sortKeys(track.curve);
    vec2Tracks_.push_back(std::move(track));
    return *this;
}

AnimationClip& AnimationClip::addTrack(AlphaTrack track) {
    sortKeys(track.curve);
    alphaTracks_.push_back(std::move(track));
    return *this;
}

float AnimationClip::length() const {
    float length = 0.0f;
    for (const auto& track : vec2Tracks_)
        length = std::max(length, track.curve.length());
    for (const auto& track : alphaTracks_)
        length = std::max(length, track.curve.length());
    return length;
}

// The path is looked up on every call, so a child that appears later is picked up. The logged
// flags belong to the clip, not the root: a second object lacking the same child is not reported
// again.
GameObject* AnimationClip::target(GameObject& root, const std::string& path, std::size_t track) const {
    if (path.empty()) return &root;
    if (Transform* found = root.transform().find(path)) return &found->gameObject();
    reported_.resize(vec2Tracks_.size() + alphaTracks_.size(), false);
    if (!reported_[track]) {
        reported_[track] = true;
        log::warning("animation clip '" + name_ + "': no child '" + path + "' under '" + root.name() +
                     "'; the track is skipped");
    }
    return nullptr;
}

void AnimationClip::apply(GameObject& root, float time) const {
    for (std::size_t i = 0; i < vec2Tracks_.size(); ++i) {
        const Vec2Track& track = vec2Tracks_[i];
        if (GameObject* object = target(root, track.path, i))
            applyVec2(*object, track.property, track.curve.sample(time));
    }
    for (std::size_t i = 0; i < alphaTracks_.size(); ++i) {
        const AlphaTrack& track = alphaTracks_[i];
        // Alpha tracks are numbered after the Vec2 ones: with two Vec2 tracks, the first alpha
        // track is number 2.
        if (GameObject* object = target(root, track.path, vec2Tracks_.size() + i))
            applyAlpha(*object, track.curve.sample(time));
    }
}

}  // namespace engine
