/*
 * Holds one process-wide service, built on first use, with the current backend, the clips and the
 * listener volume. audio() fills an empty slot with the timeline, while installedAudio() only
 * looks. The volume is kept here so that each newly installed backend can be given it.
 */
#include "platform/audio/AudioSystem.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/audio/OpenALAudio.hpp"
#include "platform/audio/TimelineAudio.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"

namespace engine {
namespace {

struct AudioService {
    std::unique_ptr<AudioBackend> backend;
    AudioClipLibrary clips;
    float listenerVolume = 1.0f;
    // Lives inside the system registered with an engine, so it expires with that engine.
    std::weak_ptr<int> tickToken;
    // Only compared, never dereferenced. The token is checked as well, since a new engine could
    // sit at the address of an old one.
    const Engine* tickedEngine = nullptr;
};

AudioService& service() {
    static AudioService instance;
    return instance;
}

}  // namespace

AudioBackend& audio() {
    AudioService& s = service();
    if (!s.backend) installAudio(std::make_unique<TimelineAudio>());
    return *s.backend;
}

void installAudio(std::unique_ptr<AudioBackend> backend) {
    AudioService& s = service();
    if (backend) backend->setMasterVolume(s.listenerVolume);
    // Destroys the previous backend while the new one already exists, so a backend's destructor
    // must not disturb its successor.
    s.backend = std::move(backend);
}

AudioBackend* installedAudio() {
    return service().backend.get();
}

AudioClipLibrary& audioClips() {
    return service().clips;
}

void resetAudio() {
    AudioService& s = service();
    // The tick token stays as it is, so an engine that is already attached does not get a second
    // update system.
    s.backend.reset();
    s.clips.clear();
    s.listenerVolume = 1.0f;
}

void attachAudioToEngine() {
    if (!Engine::running()) return;
    AudioService& s = service();
    Engine& engine = Engine::current();
    if (!s.tickToken.expired() && s.tickedEngine == &engine) return;
    auto token = std::make_shared<int>(0);
    s.tickToken = token;
    s.tickedEngine = &engine;
    // Looks the backend up on each tick instead of capturing it, so a replacement needs no new
    // registration. Capturing the token ties its life to the registered system.
    engine.addSystem([token](float unscaledSeconds) { audio().update(unscaledSeconds); });
}

std::unique_ptr<AudioBackend> openAudioBackend(bool headless) {
    // A headless run keeps the fixed-clock timeline unless a driver is asked for (ALSOFT_DRIVERS=null
    // runs the real backend without a sound card).
    if (headless && !std::getenv("ALSOFT_DRIVERS")) {
        log::info("audio: headless, playing on the timeline");
        return std::make_unique<TimelineAudio>();
    }
    return OpenALAudio::openOrFallBack();
}

float AudioListener::volume() {
    return service().listenerVolume;
}

void AudioListener::setVolume(float volume) {
    AudioService& s = service();
    s.listenerVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    audio().setMasterVolume(s.listenerVolume);
}

}  // namespace engine
