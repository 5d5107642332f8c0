/*
 * Plays voices by bookkeeping alone: calls change a record looked up by voice id, and time passes
 * only in update(). Setters ignore an unknown or released id, and queries answer zero or false for
 * it. A voice's own clip and its one-shots run on separate positions but share the voice's pitch
 * and pause. Gains do not affect the timing; they are kept for inspection and for the one-shot
 * history.
 */
#include "platform/audio/TimelineAudio.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr std::size_t kHistoryLength = 256;

// Moves a play position on; false once a clip that does not loop has run out.
bool advancePosition(float& position, const AudioClipPtr& clip, float step, bool loop) {
    // A missing or empty clip has length 0 and so counts as run out even when looping, which also
    // keeps fmod() from a zero divisor.
    const float length = clip ? clip->length() : 0.0f;
    position += step;
    if (position < length) return true;
    if (!loop || length <= 0.0f) {
        position = 0.0f;
        return false;
    }
    // The overshoot carries over, so loops keep time: 1.9 s into a 2 s clip, a step of 0.3 goes on
    // at 0.2.
    position = std::fmod(position, length);
    return true;
}

}  // namespace

TimelineAudio::Voice* TimelineAudio::find(VoiceId voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

const TimelineAudio::Voice* TimelineAudio::find(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

VoiceId TimelineAudio::createVoice() {
    // Ids count up from 1, and a released one is not handed out again.
    VoiceId id = nextVoice_++;
    voices_[id] = Voice{};
    return id;
}

void TimelineAudio::releaseVoice(VoiceId voice) {
    voices_.erase(voice);
}

void TimelineAudio::setClip(VoiceId voice, AudioClipPtr clip) {
    if (Voice* v = find(voice)) {
        // A new clip stops the voice at position 0, but one-shots already under way go on.
        v->clip = std::move(clip);
        v->state = State::Stopped;
        v->position = 0.0f;
    }
}

void TimelineAudio::setGain(VoiceId voice, float gain) {
    if (Voice* v = find(voice)) v->gain = gain;
}

void TimelineAudio::setPitch(VoiceId voice, float pitch) {
    if (Voice* v = find(voice)) v->pitch = pitch;
}

void TimelineAudio::setLooping(VoiceId voice, bool loop) {
    if (Voice* v = find(voice)) v->loop = loop;
}

void TimelineAudio::play(VoiceId voice) {
    Voice* v = find(voice);
    if (!v || !v->clip) return;
    // Only a playing voice restarts. A paused one resumes where it was, and a stopped one begins
    // where setPosition() put it.
    if (v->state == State::Playing) v->position = 0.0f;
    v->state = State::Playing;
}

void TimelineAudio::pause(VoiceId voice) {
    Voice* v = find(voice);
    if (v && v->state == State::Playing) v->state = State::Paused;
}

void TimelineAudio::stop(VoiceId voice) {
    if (Voice* v = find(voice)) {
        v->state = State::Stopped;
        v->position = 0.0f;
        v->oneShots.clear();
    }
}

bool TimelineAudio::isPlaying(VoiceId voice) const {
    const Voice* v = find(voice);
    return v && v->state == State::Playing;
}

float TimelineAudio::position(VoiceId voice) const {
    const Voice* v = find(voice);
    return v ? v->position : 0.0f;
}

void TimelineAudio::setPosition(VoiceId voice, float seconds) {
    if (Voice* v = find(voice)) v->position = seconds;
}

void TimelineAudio::playOneShot(VoiceId voice, AudioClipPtr clip, float volumeScale) {
    Voice* v = find(voice);
    if (!v || !clip) return;
    // Recorded before the clip is moved away below. The gain is fixed at this moment: voice gain
    // 0.5, scale 0.8 and master 0.5 give 0.2, whatever is set later.
    history_.push_back({voice, clip->name(), volumeScale, v->gain * volumeScale * master_});
    if (history_.size() > kHistoryLength) history_.erase(history_.begin());
    v->oneShots.push_back({std::move(clip)});
}

void TimelineAudio::update(float unscaledSeconds) {
    for (auto& [id, voice] : voices_)
        advance(voice, unscaledSeconds);
}

void TimelineAudio::advance(Voice& voice, float seconds) {
    // Pausing holds the one-shots too, while those of a stopped or finished voice still run to
    // their end.
    if (voice.state == State::Paused) return;
    const float step = seconds * voice.pitch;
    if (voice.state == State::Playing && !advancePosition(voice.position, voice.clip, step, voice.loop))
        voice.state = State::Stopped;
    std::erase_if(voice.oneShots,
                  [&](OneShot& shot) { return !advancePosition(shot.position, shot.clip, step, false); });
}

float TimelineAudio::gain(VoiceId voice) const {
    const Voice* v = find(voice);
    return v ? v->gain : 0.0f;
}

float TimelineAudio::pitch(VoiceId voice) const {
    const Voice* v = find(voice);
    return v ? v->pitch : 0.0f;
}

std::size_t TimelineAudio::activeOneShots(VoiceId voice) const {
    const Voice* v = find(voice);
    return v ? v->oneShots.size() : 0;
}

}  // namespace engine
