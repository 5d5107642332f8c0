#pragma once

#include <memory>

#include "platform/audio/AudioBackend.hpp"
#include "platform/audio/AudioClipLibrary.hpp"

// The audio service: the backend sources play through and the game's clip library. Like the other
// services, anything not installed falls back (here to the silent timeline), so game code can always
// play sounds. Main thread only.
namespace engine {

AudioBackend& audio();
// Replaces (and destroys) the backend in use; nullptr brings back the fallback. Sources move over to
// the new backend on their next call, stopped.
void installAudio(std::unique_ptr<AudioBackend> backend);
// The backend in use, or none when nothing has asked for one yet.
AudioBackend* installedAudio();
AudioClipLibrary& audioClips();
// Drops the backend and the clips (tests).
void resetAudio();

// Has the running engine advance the backend once a frame; safe to call often, registers once per
// engine. Audio sources call it when they wake.
void attachAudioToEngine();

// Headless: the timeline, unless ALSOFT_DRIVERS names a driver. Otherwise OpenAL on the default device,
// or the timeline with a log line when no device opens.
std::unique_ptr<AudioBackend> openAudioBackend(bool headless);

// The ear of the game: one volume over every sound.
class AudioListener {
  public:
    AudioListener() = delete;
    static float volume();
    // Clamped to 0..1; kept when the backend is replaced.
    static void setVolume(float volume);
};

}  // namespace engine
