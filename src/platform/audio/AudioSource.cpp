/*
 * Keeps the playback settings in the source and mirrors them onto a backend voice made on first
 * need. Setters store the value first and forward it only when a voice exists, while play,
 * one-shots and seeking create the voice through backend(). A voice id counts only together with
 * the serial of the backend that issued it, so replacing the backend leads to a new voice.
 */
#include "platform/audio/AudioSource.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.hpp"
#include "platform/log/Log.hpp"

namespace engine {
namespace {

constexpr float kMaxPitch = 3.0f;

// Non-finite input takes the fallback, because std::clamp would return a NaN unchanged.
float clamped(float value, float low, float high, float fallback) {
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

}  // namespace

// The voice and serial keep their zero defaults, so the copy can neither control nor release the
// original's voice.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      loop_(other.loop_),
      playOnAwake_(other.playOnAwake_),
      volume_(other.volume_),
      mute_(other.mute_),
      pitch_(other.pitch_) {}

AudioSource::~AudioSource() {
    releaseVoice();
}

AudioBackend& AudioSource::backend() {
    AudioBackend& in = audio();
    if (voice_ != 0 && backendSerial_ == in.serial()) return in;
    // First use, or the backend was replaced: a fresh voice with this source's settings.
    voice_ = in.createVoice();
    backendSerial_ = in.serial();
    in.setClip(voice_, clip_);
    in.setLooping(voice_, loop_);
    in.setPitch(voice_, pitch_);
    in.setGain(voice_, mute_ ? 0.0f : volume_);
    return in;
}

bool AudioSource::usable() const {
    if (isActiveAndEnabled()) return true;
    log::warning("audio: '" + name() + "' cannot play while its object is inactive or disabled");
    return false;
}

void AudioSource::releaseVoice() {
    // Looks without creating: audio() here would build a fallback backend during teardown just to
    // release nothing.
    AudioBackend* in = installedAudio();
    if (voice_ != 0 && in && in->serial() == backendSerial_) in->releaseVoice(voice_);
    // Makes a second call harmless, as onDestroy() and the destructor both come here.
    voice_ = 0;
}

void AudioSource::setClip(AudioClipPtr clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    if (voice_) backend().setClip(voice_, clip_);
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    if (voice_) backend().setLooping(voice_, loop_);
}

void AudioSource::setVolume(float volume) {
    volume_ = clamped(volume, 0.0f, 1.0f, 0.0f);
    applyGain();
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    applyGain();
}

void AudioSource::applyGain() {
    if (voice_) backend().setGain(voice_, mute_ ? 0.0f : volume_);
}

void AudioSource::setPitch(float pitch) {
    pitch_ = clamped(pitch, 0.0f, kMaxPitch, 1.0f);
    if (voice_) backend().setPitch(voice_, pitch_);
}

float AudioSource::time() const {
    AudioBackend* in = installedAudio();
    return voice_ && in && in->serial() == backendSerial_ ? in->position(voice_) : 0.0f;
}

void AudioSource::setTime(float seconds) {
    if (!clip_) return;
    backend().setPosition(voice_, clamped(seconds, 0.0f, clip_->length(), 0.0f));
}

bool AudioSource::isPlaying() const {
    AudioBackend* in = installedAudio();
    return voice_ && in && in->serial() == backendSerial_ && in->isPlaying(voice_);
}

void AudioSource::play() {
    if (!clip_ || !usable()) return;
    attachAudioToEngine();
    // The object expression is evaluated before the arguments, so voice_ is read after backend()
    // has set it, even on first use.
    backend().play(voice_);
}

void AudioSource::pause() {
    if (voice_) backend().pause(voice_);
}

void AudioSource::stop() {
    if (voice_) backend().stop(voice_);
}

void AudioSource::playOneShot(AudioClipPtr clip, float volumeScale) {
    if (!clip || !usable()) return;
    attachAudioToEngine();
    backend().playOneShot(voice_, std::move(clip), clamped(volumeScale, 0.0f, 1.0f, 0.0f));
}

void AudioSource::awake() {
    attachAudioToEngine();
}

void AudioSource::onEnable() {
    if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() {
    // The voice itself is kept, with its settings, for the next time the source is enabled.
    stop();
}

void AudioSource::onDestroy() {
    releaseVoice();
}

}  // namespace engine
